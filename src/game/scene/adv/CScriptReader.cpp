/*
 * Cuts a story script into items by moving one byte index through a buffer that ends in a NUL.
 * Loading swaps the buffer and puts the index and the line count back to zero; a read then skips
 * to the next item and copies it out. Text inside items and comments is stepped over through one
 * width test, so both paths agree on where a character ends.
 */
#include "scene/adv/CScriptReader.h"

#include <cstdint>
#include <limits>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"

CScriptReader::CScriptReader() : text_(1, '\0') {}

int CScriptReader::Load(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (QelSDK::ReadWholeFile(path, bytes) != 0) return 1;
    // Positions are ints (they are stored in resume data as such).
    if (bytes.size() >= static_cast<size_t>(std::numeric_limits<int>::max())) return 1;
    LoadFromMemory(std::string(bytes.begin(), bytes.end()), path);
    return 0;
}

void CScriptReader::LoadFromMemory(const std::string& bytes, const std::string& path) {
    text_.assign(bytes.begin(), bytes.end());
    text_.push_back('\0');
    position_ = 0;
    line_ = 0;
    path_ = path;
}

// For the text "ab" the buffer holds 3 bytes and last is 2: positions 0 to 2 are kept, while -1
// and 3 both become 2.
void CScriptReader::SetPosition(int position) {
    int last = static_cast<int>(text_.size()) - 1;
    position_ = position < 0 || position > last ? last : position;
}

// Reading the byte after is in bounds: a lead byte is not the end mark, so at least the end mark
// follows it.
int CScriptReader::CharWidth(int at) const {
    return QelSDK::IsSjisLeadByte(static_cast<unsigned char>(text_[at])) && text_[at + 1] != '\0'
               ? 2
               : 1;
}

void CScriptReader::SkipBlanksAndComments() {
    for (;;) {
        char c = text_[position_];
        if (c == ';') {
            while (text_[position_] != '\0') {
                char passed = text_[position_];
                position_ += CharWidth(position_);
                // The comment's own line feed is consumed here, so it is counted here and not by
                // the branch below.
                if (passed == '\n') {
                    ++line_;
                    break;
                }
            }
        } else if (c == '\n') {
            ++line_;
            ++position_;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++position_;
        } else {
            return;  // the end mark, a lead byte or any other byte
        }
    }
}

std::string CScriptReader::ReadNext() {
    SkipBlanksAndComments();
    std::string item;
    if (AtEnd()) return item;
    if (text_[position_] == '<') {
        // A "<" without its ">" runs to the end mark and is returned unclosed.
        while (text_[position_] != '\0') {
            int width = CharWidth(position_);
            item.append(&text_[position_], width);
            position_ += width;
            char last = item.back();
            if (width == 1 && last == '\n') ++line_;
            if (width == 1 && last == '>') break;
        }
        return item;
    }
    // Here ";" is plain text, and trailing blanks stay: "ab \n<x>" gives "ab \n", then "<x>".
    while (text_[position_] != '\0' && text_[position_] != '<') {
        int width = CharWidth(position_);
        if (width == 1 && text_[position_] == '\n') ++line_;
        item.append(&text_[position_], width);
        position_ += width;
    }
    return item;
}
