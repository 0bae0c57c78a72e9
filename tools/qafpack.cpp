// qafpack: packs a folder into a pack archive the game mounts.
//
//   qafpack DIR OUT.dat [--store|--deflate]
//
// Every regular file below DIR becomes an entry named by its path relative
// to DIR, with '\' between the parts, in lower case and in CP932 (the file
// system's UTF-8 names are converted; a name CP932 cannot hold is an error,
// and so are two files whose names differ only in case). With --deflate (the
// default) each entry and the directory are zlib-compressed where that makes
// them smaller; --store keeps everything as it is. The layout and the
// scrambling key are described in QafArchiveWriter.h. Files are taken in
// name order, so the same folder always gives the same archive.
//
// The game mounts "adv.dat" under \adv and so on: pack the folder "adv" of
// the game data into adv.dat to serve the paths adv\...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "QafArchiveWriter.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelText.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: qafpack DIR OUT.dat [--store|--deflate]\n");
    return 1;
}

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The entry name of a file: its relative path in CP932 with '\' separators.
bool EntryName(const fs::path& relative, std::string& name) {
    name.clear();
    for (const fs::path& part : relative) {
        std::string utf8 = part.string();
        std::string sjis = QelSDK::ToSjis(utf8);
        if (sjis.empty() || QelSDK::FromSjis(sjis) != utf8) return false;
        if (!name.empty()) name += '\\';
        name += sjis;
    }
    return !name.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) return Usage();
    qaf::Options options;
    if (argc == 4) {
        std::string mode = argv[3];
        if (mode == "--store") {
            options.deflateEntries = options.deflateDirectory = false;
        } else if (mode != "--deflate") {
            return Usage();
        }
    }
    fs::path root = argv[1];
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        std::fprintf(stderr, "qafpack: %s is not a folder\n", argv[1]);
        return 2;
    }

    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec));
    }
    if (ec) {
        std::fprintf(stderr, "qafpack: cannot read %s: %s\n", argv[1], ec.message().c_str());
        return 2;
    }
    std::sort(files.begin(), files.end());

    std::vector<qaf::Entry> entries;
    std::set<std::string> names;
    std::uintmax_t total = 0;
    for (const fs::path& relative : files) {
        qaf::Entry entry;
        if (!EntryName(relative, entry.name)) {
            std::fprintf(stderr, "qafpack: %s has no CP932 name\n", relative.c_str());
            return 2;
        }
        if (!names.insert(QelSDK::ToLower(entry.name)).second) {
            std::fprintf(stderr, "qafpack: %s differs from another name only in case\n",
                         relative.c_str());
            return 2;
        }
        if (!ReadFile(root / relative, entry.content)) {
            std::fprintf(stderr, "qafpack: cannot read %s\n", relative.c_str());
            return 2;
        }
        // Entry sizes are ints and data offsets 32-bit words.
        total += entry.content.size();
        if (entry.content.size() > 0x7fffffffu || total > 0xffffffffu) {
            std::fprintf(stderr, "qafpack: %s does not fit an archive\n", relative.c_str());
            return 2;
        }
        entries.push_back(std::move(entry));
    }

    std::string archive = qaf::BuildArchive(entries, options);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "qafpack: cannot write %s\n", argv[2]);
        return 2;
    }
    std::printf("qafpack: %zu entries, %zu bytes\n", entries.size(), archive.size());
    return 0;
}
