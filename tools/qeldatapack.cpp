// qeldatapack: converts a tagged data file between its text form and its
// compressed form (the 128-byte "DFPFile" header and a zlib body).
//
//   qeldatapack IN OUT [--compress|--text]
//
// The input may be in either form. --compress (the default) writes the
// compressed form, or the text itself when compressing would not make it
// smaller, as the game's own saves do; --text writes the text form.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: qeldatapack IN OUT [--compress|--text]\n");
        return 1;
    }
    // The parser's log lines go to the terminal.
    QelSDK::SetLogHandler(0, [](const char*, int, int, const char* message) {
        std::fprintf(stderr, "qeldatapack: %s\n", QelSDK::FromSjis(message).c_str());
    });
    bool compress = true;
    if (argc == 4) {
        std::string mode = argv[3];
        if (mode == "--text") {
            compress = false;
        } else if (mode != "--compress") {
            std::fprintf(stderr, "usage: qeldatapack IN OUT [--compress|--text]\n");
            return 1;
        }
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "qeldatapack: cannot read %s\n", argv[1]);
        return 2;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    QelSDK::CDataFileParser parser;
    int result = parser.LoadFromMemory(bytes);
    if (result != 0) {
        std::fprintf(stderr, "qeldatapack: %s does not load (%d)\n", argv[1], result);
        return 2;
    }
    std::vector<std::uint8_t> out;
    parser.Serialize(out, compress);
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "qeldatapack: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
