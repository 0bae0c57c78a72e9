#pragma once
// Splits the text form of a tagged data file into tokens. A lead byte always
// takes the byte after it along, so a trail byte is never a separator, quote
// or ';'; a lead byte that ends the text stands alone.

#include <cstddef>
#include <string>

namespace QelSDK {

class CDataFileTokenizer {
public:
    CDataFileTokenizer(const char* text, std::size_t size) : text_(text), size_(size) {}

    // The next token after any separators (blank, tab, ',', CR, LF): a
    // quoted token runs through its closing quote (or to the end); any other
    // runs up to the next separator, or through the next ';'. False when
    // only separators were left.
    bool Next(std::string& token);
    // Skips through the next line feed (or to the end).
    void SkipLine();

private:
    std::size_t Width(std::size_t at) const;

    const char* text_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace QelSDK
