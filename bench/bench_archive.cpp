// Reading game files through the archives, measured against the bare
// libraries doing the same work:
// - every zlib entry of a 64 MiB archive, against zlib inflating the same
//   streams from memory ("ratio" = bare time / our time; the goal is 0.9 or
//   more);
// - every stored entry, against reading the same bytes from a plain file;
// - path normalisation and lookup, in lookups per second.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../tools/QafArchiveWriter.h"
#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/FileIO/QelPackFileManager2.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "platform/system/Directory.h"
#include "platform/system/FileSystem.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kEntrySize = 256 << 10;
constexpr int kEntries = 256;  // 64 MiB of content

// Text-like bytes that compress about as well as scripts and tables do.
std::string Content(int seed) {
    static const char* const kWords[] = {"layer ", "move ", "fade ",  "#sprite ", "0,0,",
                                         "640,",   "480\n", "voice ", "wait ",    "text "};
    std::mt19937 random(static_cast<unsigned>(seed));
    std::string s;
    while (s.size() < kEntrySize) {
        s += kWords[random() % 10];
        s += std::to_string(random() % 1000);
    }
    s.resize(kEntrySize);
    return s;
}

std::string EntryName(int i) { return "data\\entry" + std::to_string(i) + ".txt"; }

// The data, written once into a scratch folder that becomes the current
// directory: a deflated and a stored archive, a plain file of the same
// bytes, and the zlib streams in memory.
struct Data {
    fs::path folder;
    std::vector<std::string> streams;

    Data() {
        folder = fs::temp_directory_path() / ("qelbench-" + std::to_string(std::random_device()()));
        fs::create_directories(folder);
        platform::SetCurrentDirectory(folder.string());
        std::vector<qaf::Entry> entries;
        std::ofstream plain("plain.bin", std::ios::binary);
        for (int i = 0; i < kEntries; ++i) {
            entries.push_back({EntryName(i), Content(i)});
            plain.write(entries.back().content.data(), kEntrySize);
        }
        plain.close();
        std::ofstream("zlib.dat", std::ios::binary) << qaf::BuildArchive(entries, {true, true});
        std::ofstream("stored.dat", std::ios::binary) << qaf::BuildArchive(entries, {false, true});
        QelSDK::GetPackFileManager().AddArchive("zlib.dat", "");
        QelSDK::GetPackFileManager().AddArchive("stored.dat", "");
        for (const qaf::Entry& e : entries) {
            std::string stream;
            qaf::detail::Deflate(e.content, stream);
            streams.push_back(std::move(stream));
        }
    }
    ~Data() {
        std::error_code ec;
        platform::SetCurrentDirectory(folder.parent_path().string());
        fs::remove_all(folder, ec);
    }
};

Data& TheData() {
    static Data data;
    return data;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Reads every entry of the archive mounted under `mount` into `buffer`.
void ReadEntries(const std::string& mount, std::vector<char>& buffer) {
    for (int i = 0; i < kEntries; ++i) {
        QelSDK::CFileRead file;
        if (file.Open(mount + "\\" + EntryName(i)) != 0) std::abort();
        if (file.Read(buffer.data(), kEntrySize) != static_cast<int>(kEntrySize)) std::abort();
    }
}

// Times `ours` and `bare` in every iteration; the benchmark's time is ours,
// "ratio" is bare time / our time.
template <typename Ours, typename Bare>
void AgainstBare(benchmark::State& state, Ours ours, Bare bare) {
    double oursTotal = 0, bareTotal = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ours();
        auto middle = std::chrono::steady_clock::now();
        bare();
        auto end = std::chrono::steady_clock::now();
        oursTotal += Seconds(middle - start);
        bareTotal += Seconds(end - middle);
        state.SetIterationTime(Seconds(middle - start));
    }
    state.counters["ratio"] = bareTotal / oursTotal;
    state.SetBytesProcessed(state.iterations() * kEntries * kEntrySize);
}

void ZlibEntriesAgainstBareInflate(benchmark::State& state) {
    Data& data = TheData();
    std::vector<char> buffer(kEntrySize);
    AgainstBare(
        state, [&] { ReadEntries("zlib", buffer); },
        [&] {
            for (const std::string& stream : data.streams) {
                uLongf size = kEntrySize;
                if (uncompress(reinterpret_cast<Bytef*>(buffer.data()), &size,
                               reinterpret_cast<const Bytef*>(stream.data()),
                               stream.size()) != Z_OK)
                    std::abort();
            }
        });
}
BENCHMARK(ZlibEntriesAgainstBareInflate)->UseManualTime()->Unit(benchmark::kMillisecond);

void StoredEntriesAgainstPlainFile(benchmark::State& state) {
    TheData();
    std::vector<char> buffer(kEntrySize);
    AgainstBare(
        state, [&] { ReadEntries("stored", buffer); },
        [&] {
            std::FILE* plain = std::fopen("plain.bin", "rb");
            for (int i = 0; i < kEntries; ++i) {
                if (std::fread(buffer.data(), 1, kEntrySize, plain) != kEntrySize) std::abort();
            }
            std::fclose(plain);
        });
}
BENCHMARK(StoredEntriesAgainstPlainFile)->UseManualTime()->Unit(benchmark::kMillisecond);

// Paths as the game writes them: mixed case, either separator.
std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (int i = 0; i < kEntries; ++i) {
        std::string p = "ZLIB/Data/Entry" + std::to_string(i) + ".TXT";
        if (i % 2) p = QelSDK::ToBackslashes(p);
        paths.push_back(p);
    }
    return paths;
}

void NormalizePath(benchmark::State& state) {
    std::vector<std::string> paths = Paths();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            QelSDK::CPackFileManager2::NormalizePath(QelSDK::ToLower(paths[i++ % paths.size()])));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NormalizePath);

void ArchiveLookup(benchmark::State& state) {
    TheData();
    std::vector<std::string> paths = Paths();
    std::size_t i = 0;
    for (auto _ : state) {
        if (!QelSDK::GetPackFileManager().Exists(paths[i++ % paths.size()])) std::abort();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ArchiveLookup);

// The public existence test looks for a loose file first (matching each
// part without regard to case), then in the archives.
void FileExistsThroughLooseCheck(benchmark::State& state) {
    TheData();
    std::vector<std::string> paths = Paths();
    std::size_t i = 0;
    for (auto _ : state) {
        if (!QelSDK::CFileRead::Exists(paths[i++ % paths.size()])) std::abort();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FileExistsThroughLooseCheck);

// The loose-file search alone, for files that are only in the archives
// (the goal is 1 us or less).
void LooseFileMiss(benchmark::State& state) {
    TheData();
    std::vector<std::string> paths = Paths();
    std::size_t i = 0;
    for (auto _ : state) {
        if (platform::FileExists(paths[i++ % paths.size()])) std::abort();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LooseFileMiss);

}  // namespace

BENCHMARK_MAIN();
