/*
 * Cuts the text into tokens by moving one shared position forward: Next leaves it just past the
 * token, and SkipLine goes on from there to the start of the following line.
 */
#include "QelSDK/Auxiliary/QelDataFileTokenizer.h"

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"

namespace QelSDK {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }

}  // namespace

std::size_t CDataFileTokenizer::Width(std::size_t at) const {
    // A lead byte that is the very last byte counts as one, so the position never passes size_.
    return IsSjisLeadByte(static_cast<unsigned char>(text_[at])) && at + 1 < size_ ? 2 : 1;
}

bool CDataFileTokenizer::Next(std::string& token) {
    while (at_ < size_ && IsSeparator(text_[at_])) ++at_;
    if (at_ >= size_) return false;
    std::size_t start = at_;
    if (text_[at_] == '"') {
        ++at_;
        while (at_ < size_) {
            std::size_t width = Width(at_);
            bool closing = width == 1 && text_[at_] == '"';
            at_ += width;
            if (closing) break;
        }
    } else {
        while (at_ < size_) {
            std::size_t width = Width(at_);
            if (width == 1 && IsSeparator(text_[at_])) break;
            // The ';' stays in the token: 12;rest gives the token 12; and leaves rest for SkipLine
            // or Next.
            bool semicolon = width == 1 && text_[at_] == ';';
            at_ += width;
            if (semicolon) break;
        }
    }
    token.assign(text_ + start, at_ - start);
    return true;
}

void CDataFileTokenizer::SkipLine() {
    while (at_ < size_) {
        std::size_t width = Width(at_);
        bool lineFeed = width == 1 && text_[at_] == '\n';
        at_ += width;
        if (lineFeed) break;
    }
}

}  // namespace QelSDK
