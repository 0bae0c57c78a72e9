#pragma once
// Tagged data files: a sequence of tags, each '#' and a name, owning the
// values that follow it up to the next tag. Values are separated by blanks,
// tabs, commas and line ends; "..." is a string that may hold them; ';' at
// the start of a token comments out the rest of the line. The compressed
// form is a 128-byte header ("DFPFile", the text size) and a zlib body.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelDataTag.h"

namespace QelSDK {

class CDataFileParser {
public:
    CDataFileParser() = default;
    virtual ~CDataFileParser() = default;

    // Reads the file (loose, else from the archives) and loads it. 1 when
    // it cannot be read (logged), else as LoadFromMemory.
    int Load(const std::string& path);
    // Plain or compressed bytes. 0 success; 1 the compressed body does not
    // inflate (logged); 2 it inflates to another size than the header says
    // (logged); else the result of Parse.
    int LoadFromMemory(const std::vector<std::uint8_t>& bytes);
    // Replaces the tags with those of the text and puts the cursor on the
    // first. 0 success; 2 a value beginning with a double-byte character
    // came before the first tag; 3 any other value did. On 2 or 3 the tags
    // made so far are kept.
    int Parse(const std::vector<std::uint8_t>& text);

    // The tag at the cursor, moving it on; empty after the last. Asserts
    // when the parser holds no tags at all.
    std::shared_ptr<CDataTag> GetNextTag();
    // Appends a tag (it must exist and have a name); the cursor stays.
    void AddTag(const std::shared_ptr<CDataTag>& tag);

    // Writes every tag as text, compressed behind the header when asked and
    // when that makes it smaller. out is untouched when there are no tags.
    // Answers 0.
    int Serialize(std::vector<std::uint8_t>& out, bool compress);
    // Serialises and writes the file (replacing it whole); with no tags the
    // file is not touched and 0 is answered. Else CFileWrite::WriteFile's
    // result.
    int Save(const std::string& path, bool compress);

private:
    std::vector<std::shared_ptr<CDataTag>> tags_;
    std::size_t cursor_ = 0;  // a new parser's cursor is at the (empty) end
};

}  // namespace QelSDK
