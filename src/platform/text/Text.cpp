#include "platform/text/Text.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

// One converter per thread and direction: iconv descriptors carry state and
// must not be shared between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string Run(std::string_view in, bool* complete) {
        std::string out;
        bool whole = true;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            if (complete) *complete = in.empty();
            return out;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[256];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof(buffer);
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, dst - buffer);
            if (r != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            // EILSEQ: a character the target cannot hold or a bad sequence;
            // EINVAL: a sequence cut off at the end. Skip one input byte, then
            // the rest of a UTF-8 sequence, and go on.
            whole = false;
            if (errno == EINVAL) break;
            ++src;
            --srcLeft;
            while (srcLeft > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80 &&
                   skipContinuation_) {
                ++src;
                --srcLeft;
            }
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        char* dst = buffer;
        size_t dstLeft = sizeof(buffer);
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (complete) *complete = whole;
        return out;
    }

    bool skipContinuation_ = false;

private:
    iconv_t cd_;
};

Converter& ToCp932() {
    thread_local Converter c("CP932", "UTF-8");
    c.skipContinuation_ = true;
    return c;
}

Converter& FromCp932() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8, bool* complete) {
    return ToCp932().Run(utf8, complete);
}

std::string Cp932ToUtf8(std::string_view cp932, bool* complete) {
    return FromCp932().Run(cp932, complete);
}

}  // namespace platform
