/*
 * Rebuilds one command line from the NUL-separated arguments the kernel keeps for the process.
 * Each call reads them afresh, converts, quotes and joins them; the two public functions differ
 * only in the index they start from.
 */
#include "platform/system/CommandLine.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/text/Text.h"

namespace platform {
namespace {

std::vector<std::string> ProcessArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        // The last argument may lack its NUL. Two NULs in a row yield an empty argument, which is
        // kept.
        if (end == std::string::npos) end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

std::string Quoted(const std::string& arg) {
    // Searching bytes works on CP932 text because the second byte of a double-byte character is
    // never a blank or a quote.
    if (!arg.empty() && arg.find_first_of(" \"") == std::string::npos) return arg;
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Join(const std::vector<std::string>& args, size_t first) {
    std::string line;
    for (size_t i = first; i < args.size(); ++i) {
        if (i > first) line += ' ';
        line += Quoted(Utf8ToCp932(args[i]));
    }
    return line;
}

}  // namespace

std::string GetCommandLine() { return Join(ProcessArguments(), 0); }

std::string GetCommandArguments() { return Join(ProcessArguments(), 1); }

}  // namespace platform
