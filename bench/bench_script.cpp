// Statements per second of the script engine over 10000 Calc, If, EndIf,
// Jump and Label statements, against a bare loop that splits the same text
// into items and looks each keyword up in a std::map. "ratio" is the engine's
// time over the bare loop's (how many times slower the engine is);
// "statements_per_second" is the engine's rate on one core (goal: at least
// one million).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

#include "CSystemData.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CTextWindowRecorder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBlocks = 2000;  // five statements each

std::string MakeScript() {
    std::string script = "<Calc 1, 0>\n";
    for (int i = 0; i < kBlocks; ++i) {
        const std::string label = std::to_string(i);
        script += "<Calc 1, [1]+1>\n<If [1]ge0>\n<EndIf>\n<Jump l";
        script += label;
        script += ">\n<Label l";
        script += label;
        script += ">\n";
    }
    return script;
}

// The bare loop: items between "<" and ">", keywords up to the first blank.
int SplitAndLookUp(const std::string& text, const std::map<std::string, int>& keywords) {
    int found = 0;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        size_t end = text.find('>', i);
        if (end == std::string::npos) break;
        std::string item = text.substr(i, end + 1 - i);
        size_t blank = item.find(' ');
        std::string keyword = item.substr(0, blank);
        if (blank != std::string::npos) keyword.push_back('>');
        for (char& c : keyword)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        auto hit = keywords.find(keyword);
        found += hit != keywords.end() ? hit->second : 0;
        i = end + 1;
    }
    return found;
}

void ScriptStatements(benchmark::State& state) {
    const std::string script = MakeScript();
    const int statements = 1 + kBlocks * 5;
    CSystemData systemData;
    CTextWindowRecorder window;
    CSceneAdvImpl adv;
    adv.SetSystemData(&systemData);
    adv.SetTextWindow(&window);
    std::map<std::string, int> keywords;
    for (const StatementRow& row : StatementTable()) {
        std::string k = row.keyword;
        for (char& c : k)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        keywords[k] = row.number;
    }

    double oursSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        adv.GetReader().LoadFromMemory(script, "bench");
        adv.SetItemIndex(0);
        auto t0 = Clock::now();
        while (adv.RunScript()) {
        }
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(SplitAndLookUp(script, keywords));
        auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = bareSeconds > 0 ? oursSeconds / bareSeconds : 0;
    state.counters["statements_per_second"] =
        oursSeconds > 0 ? static_cast<double>(state.iterations()) * statements / oursSeconds : 0;
    state.SetItemsProcessed(state.iterations() * statements);
}
BENCHMARK(ScriptStatements)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
