/*
 * Turns the text of system description files into fields, and reads such files into memory. Both
 * parsers take one line at a time through NextLine, which shortens the view they loop on until it
 * is empty. Lines they cannot use are skipped rather than reported, so a damaged file yields fewer
 * fields, not an error. The helpers pass views into the caller's text, which must outlive them;
 * the results own their strings.
 */
#include "platform/system/SystemFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace platform {
namespace {

std::string_view Trim(std::string_view s) {
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

std::optional<int> ToInt(std::string_view s) {
    int value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be a number: "6" gives 6, while "6x", an empty text or an overflowing
    // number gives no value.
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<double> ToDouble(std::string_view s) {
    double value = 0;
    // from_chars ignores the locale, so "2400.5" reads the same where the decimal sign is a comma.
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Splits off the next line (without its line feed).
std::string_view NextLine(std::string_view& text) {
    size_t end = text.find('\n');
    // Without a line feed end is npos and substr takes all the rest; the text then becomes empty,
    // which ends the callers' loops.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return line;
}

bool IsKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A value as a shell would read it: quoted parts lose their quotes, and a
// backslash keeps the next character (inside single quotes it is literal).
// An unclosed quote makes the line malformed.
std::optional<std::string> Unquote(std::string_view raw) {
    std::string out;
    char quote = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        // The order of these tests matters. Inside single quotes a backslash is literal, so they
        // come first; the backslash comes before the double quote, so an escaped quote does not
        // close the string. 'it'\''s' gives it's. A backslash at the very end has nothing to keep
        // and is stored itself.
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                out.push_back(c);
        } else if (c == '\\' && i + 1 < raw.size()) {
            out.push_back(raw[++i]);
        } else if (quote == '"') {
            if (c == '"')
                quote = 0;
            else
                out.push_back(c);
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else {
            out.push_back(c);
        }
    }
    if (quote) return std::nullopt;
    return out;
}

}  // namespace

CpuInfo ParseCpuInfo(std::string_view text) {
    CpuInfo info;
    bool seen = false;
    while (!text.empty()) {
        std::string_view line = NextLine(text);
        if (Trim(line).empty()) {
            if (seen) break;  // the first processor's block has ended
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        // Set only by a line with a colon, so blank lines at the start do not end the search.
        seen = true;
        std::string_view key = Trim(line.substr(0, colon));
        std::string_view value = Trim(line.substr(colon + 1));
        // Keys are matched whole, so "model" does not catch "model name". A number that does not
        // parse leaves its field empty.
        if (key == "vendor_id")
            info.vendorId = value;
        else if (key == "model name")
            info.modelName = value;
        else if (key == "cpu family")
            info.family = ToInt(value);
        else if (key == "model")
            info.model = ToInt(value);
        else if (key == "stepping")
            info.stepping = ToInt(value);
        else if (key == "cpu MHz")
            info.megahertz = ToDouble(value);
    }
    return info;
}

std::map<std::string, std::string> ParseOsRelease(std::string_view text) {
    std::map<std::string, std::string> fields;
    while (!text.empty()) {
        std::string_view line = Trim(NextLine(text));
        if (line.empty() || line[0] == '#') continue;
        size_t equals = line.find('=');
        if (equals == 0 || equals == std::string_view::npos) continue;
        std::string_view key = line.substr(0, equals);
        bool validKey = true;
        // A space before the equals sign also makes the key invalid, since only the outer ends of
        // the line were trimmed.
        for (char c : key) validKey = validKey && IsKeyCharacter(c);
        if (!validKey) continue;
        std::optional<std::string> value = Unquote(line.substr(equals + 1));
        // A repeated key takes its last well-formed value; a malformed repeat leaves the earlier
        // one.
        if (value) fields[std::string(key)] = std::move(*value);
    }
    return fields;
}

std::string ReadSystemFile(const char* path, std::size_t limit) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string bytes;
    char buffer[4096];
    while (bytes.size() < limit) {
        ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        // End of file or a read error stops here, and bytes read before an error are still
        // returned.
        if (n <= 0) break;
        // With a limit of 5000, the first full read adds 4096 bytes and the next adds at most 904.
        bytes.append(buffer, std::min(static_cast<size_t>(n), limit - bytes.size()));
    }
    ::close(fd);
    return bytes;
}

}  // namespace platform
