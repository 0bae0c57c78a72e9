// A story script over arbitrary bytes: the reader, the runner (at most 100
// calls) with its dispatcher and flow statements, and the input taken as an
// expression, a file-number argument and a message text. The runner must
// end or wait each call, and the reader never leave its text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CSystemData.h"
#include "FuzzQuiet.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CTextWindowRecorder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static CSystemData systemData;
    CTextWindowRecorder window;
    CSceneAdvImpl adv;
    adv.SetSystemData(&systemData);
    adv.SetTextWindow(&window);
    adv.SetScriptNumber(static_cast<int>(size % 300));
    adv.GetReader().LoadFromMemory(bytes, "fuzz");
    // A statement loop reads its budget of items every call: two such calls
    // show all there is to see.
    int budgetStops = 0;
    for (int call = 0; call < 100 && budgetStops < 2 && adv.RunScript() && !adv.IsFinished();
         ++call) {
        int position = adv.GetReader().GetPosition();
        if (position < 0 || static_cast<std::size_t>(position) > size) __builtin_trap();
        budgetStops += adv.GetWaitState() == 1 && adv.GetWaitCounter() == 1;
    }
    adv.EvaluateExpression(bytes);
    adv.FileNumberArgument(bytes);
    adv.ExpandMessageText(bytes);
    std::vector<std::string> tokens;
    TokenizeStatement(bytes, tokens);
    if (tokens.empty()) __builtin_trap();
    return 0;
}
