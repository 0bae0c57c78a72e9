/*
 * Turns a data file, either plain text or zlib data behind a 128-byte header, into a list of tags
 * and back. Load reads the bytes, LoadFromMemory inflates them if needed, and Parse rebuilds tags_
 * from the tokens. GetNextTag moves through that list with cursor_, while Serialize and Save write
 * the whole list whatever the cursor. Tags are shared pointers, so a change made through one
 * already handed out appears in the next Save.
 */
#include "QelSDK/Auxiliary/QelDataFileParser.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "QelSDK/Auxiliary/Compress/QelCompressZlib.h"
#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/FileIO/QelFileWrite.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDataFileTokenizer.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelLittleEndian.h"

namespace QelSDK {
namespace {

// The compressed form's header.
constexpr std::size_t kHeaderSize = 128;
constexpr char kMagic1[4] = {'D', 'F', 'P', 'F'};
constexpr char kMagic2[4] = {'i', 'l', 'e', '\0'};
constexpr std::size_t kTextSizeAt = 8;
// A header claiming more than zlib can inflate from the body, or more than
// any data file needs, is refused before the buffer is made.
constexpr std::uint64_t kMaxTextSize = 256u << 20;

}  // namespace

int CDataFileParser::Load(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (ReadWholeFile(path, bytes) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("%s ファイルのオープンに失敗"), path.c_str());
        return 1;
    }
    return LoadFromMemory(bytes);
}

int CDataFileParser::LoadFromMemory(const std::vector<std::uint8_t>& bytes) {
    // Either magic is enough. Input of 128 bytes or fewer counts as plain text, so the compressed
    // path has at least one body byte.
    bool compressed =
        bytes.size() > kHeaderSize && (std::memcmp(bytes.data(), kMagic1, 4) == 0 ||
                                       std::memcmp(bytes.data() + 4, kMagic2, 4) == 0);
    if (!compressed) return Parse(bytes);

    std::uint32_t size = LoadLE32(bytes.data() + kTextSizeAt);
    std::uint64_t body = bytes.size() - kHeaderSize;
    // The body must also fit 32 bits because it is narrowed for Decompress. A refusal here leaves
    // the tags of an earlier load in place, as only Parse clears them.
    if (size > kMaxTextSize || size > body * CCompressZlib::kMaxInflateRatio || body > UINT32_MAX) {
        LogMessage(QEL_HERE, 0, SJIS("展開に失敗しました"));
        return 1;
    }
    std::vector<std::uint8_t> text(size, 0);
    int produced = 0;
    CCompressZlib zlib;
    if (zlib.Decompress(bytes.data() + kHeaderSize, static_cast<std::uint32_t>(body), text.data(),
                        size, produced) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("展開に失敗しました"));
        return 1;
    }
    // A stream that ends early leaves zero bytes at the end of the buffer, which must not reach
    // the tokenizer as text.
    if (produced != static_cast<int>(size)) {
        LogMessage(QEL_HERE, 0, SJIS("展開後のサイズが合いません %d %d"), produced,
                   static_cast<int>(size));
        return 2;
    }
    return Parse(text);
}

int CDataFileParser::Parse(const std::vector<std::uint8_t>& text) {
    tags_.clear();
    cursor_ = 0;
    CDataFileTokenizer tokens(reinterpret_cast<const char*>(text.data()), text.size());
    std::shared_ptr<CDataTag> current;
    std::string token;
    while (tokens.Next(token)) {
        unsigned char first = static_cast<unsigned char>(token[0]);
        if (first == ';') {
            tokens.SkipLine();
        } else if (first == '#') {
            current = std::make_shared<CDataTag>();
            current->SetName(token.substr(1));
            // The list and current share one tag, so values read later still reach it, and a tag
            // without values is kept.
            tags_.push_back(current);
        } else if (!current) {
            // Content before the first '#' stops the parse with the list still empty: 2 for a
            // double-byte start, 3 for anything else.
            return IsSjisLeadByte(first) ? 2 : 3;
        } else if (IsSjisLeadByte(first)) {
            current->AddString(token);
        } else {
            CDataValue value;
            value.SetText(token);
            current->AddValue(value);
        }
    }
    return 0;
}

std::shared_ptr<CDataTag> CDataFileParser::GetNextTag() {
    AssertReport(QEL_HERE, tags_.empty(), SJIS("まだ読み込んでいません"));
    // The cursor does not move past the end, so further calls keep answering null.
    if (cursor_ >= tags_.size()) return nullptr;
    return tags_[cursor_++];
}

void CDataFileParser::AddTag(const std::shared_ptr<CDataTag>& tag) {
    AssertReport(QEL_HERE, !tag, SJIS("NULLです"));
    if (!tag) return;
    AssertReport(QEL_HERE, tag->GetName().empty(), SJIS("タグ名が不明です"));
    // Must be taken before the push. With 3 tags and the cursor at 3, the cursor moves to 4 and
    // the new tag is not handed out; with the cursor at 1 it is reached in its turn.
    bool atEnd = cursor_ >= tags_.size();
    tags_.push_back(tag);
    // A cursor at the end stays at the end.
    if (atEnd) cursor_ = tags_.size();
}

int CDataFileParser::Serialize(std::vector<std::uint8_t>& out, bool compress) {
    std::string text;
    for (const auto& tag : tags_) {
        text += '#';
        // An unpaired lead byte would pair with the space written next, and the name would lose
        // its separator.
        text += TrimLoneLeadByte(tag->GetName());
        text += ' ';
        for (unsigned int i = 0; i < tag->GetValueCount(); ++i) {
            if (i > 0) text += ',';
            text += tag->GetValue(i).ToText();
        }
        text += '\n';
    }
    if (text.empty()) return 0;

    if (compress && text.size() <= UINT32_MAX) {
        // The room offered for the body is the text's own length, so a body that would outgrow the
        // text ends in the fallback below.
        std::vector<std::uint8_t> packed(kHeaderSize + text.size(), 0);
        int produced = 0;
        CCompressZlib zlib;
        if (zlib.Compress(text.data(), static_cast<std::uint32_t>(text.size()),
                          packed.data() + kHeaderSize, static_cast<std::uint32_t>(text.size()),
                          produced) == 0) {
            packed.resize(kHeaderSize + static_cast<std::size_t>(produced));
            std::memcpy(packed.data(), kMagic1, 4);
            std::memcpy(packed.data() + 4, kMagic2, 4);
            // LoadFromMemory compares this size with what it inflates, so it must be the exact
            // text length. Header bytes 12 to 127 stay zero.
            StoreLE32(packed.data() + kTextSizeAt, static_cast<std::uint32_t>(text.size()));
            out = std::move(packed);
            return 0;
        }
        // Compression that does not pay falls back to the plain text.
    }
    out.assign(text.begin(), text.end());
    return 0;
}

int CDataFileParser::Save(const std::string& path, bool compress) {
    std::vector<std::uint8_t> bytes;
    Serialize(bytes, compress);
    // Without tags nothing is written, and a file already at the path stays as it is.
    if (bytes.empty()) return 0;
    // WriteFile takes its size as an int, so a larger block is refused before the cast.
    if (bytes.size() > INT_MAX) return 1;
    return CFileWrite::WriteFile(path, bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace QelSDK
