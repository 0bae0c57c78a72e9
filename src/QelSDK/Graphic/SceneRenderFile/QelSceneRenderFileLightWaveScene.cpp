/*
 * Reads a LightWave scene in two passes. The text first becomes a tree of lines, with braces
 * opening nested blocks; then the top-level lines are walked in file order, each item line
 * starting a new current item that receives the lines after it. Items begin in the root list and
 * move under a parent when a "ParentItem" line names one. Parents are looked up among the items
 * read so far, so the order of the file matters.
 */
#include "QelSDK/Graphic/SceneRenderFile/QelSceneRenderFileLightWaveScene.h"

#include <algorithm>
#include <cstring>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/ModelFile/QelDecimalText.h"

namespace QelSDK {

namespace {

// Bounds the recursion of ParseLines; a '{' at this depth is read as an ordinary line.
constexpr int kMaxBlockDepth = 64;
// Deeper item trees are refused, so walks up and down the tree stay short.
constexpr int kMaxItemDepth = 256;

// The lead bytes of two-byte Shift-JIS characters. Callers cast to unsigned char first, since a
// signed char would never fall in these ranges.
bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// A cursor over the text, which ends at the first NUL.
class Text {
public:
    explicit Text(const std::vector<std::uint8_t>& bytes) {
        const auto* begin = reinterpret_cast<const char*>(bytes.data());
        // An empty vector may have a null data(), so it is not searched.
        const void* nul = bytes.empty() ? nullptr : std::memchr(begin, 0, bytes.size());
        text_.assign(begin, nul ? static_cast<const char*>(nul) - begin
                                : static_cast<std::ptrdiff_t>(bytes.size()));
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The text holds no NUL, so '\0' can only mean the end; loops that wait for a given character
    // stop there by themselves.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    void Advance() { ++pos_; }
    void SkipSpaces() {
        while (Peek() == ' ') ++pos_;
    }
    // Up to a space, CR or LF; a double-byte character stays whole.
    std::string Token() {
        SkipSpaces();
        const std::size_t start = pos_;
        while (!AtEnd() && Peek() != ' ' && Peek() != '\r' && Peek() != '\n') {
            // The bound keeps the cursor inside the text when a lead byte is the very last byte.
            if (IsLead(static_cast<unsigned char>(Peek())) && pos_ + 1 < text_.size()) ++pos_;
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }
    // The line break is left in place for SkipLine, which would otherwise swallow the next line.
    std::string RestOfLine() {
        SkipSpaces();
        const std::size_t start = pos_;
        while (!AtEnd() && Peek() != '\r' && Peek() != '\n') ++pos_;
        return text_.substr(start, pos_ - start);
    }
    void SkipLine() {
        while (!AtEnd() && Peek() != '\r' && Peek() != '\n') ++pos_;
        // CR, LF and the pair CR LF each count as one break, so blank lines are not merged.
        if (Peek() == '\r') ++pos_;
        if (Peek() == '\n') ++pos_;
    }

private:
    std::string text_;
    std::size_t pos_ = 0;
};

void ParseLines(Text& text, LWSLINE& into, int depth) {
    while (!text.AtEnd()) {
        // Braces count only in the first column, as spaces are not skipped here. The spaces of an
        // indented line such as "  Key 1 0 3" are dropped by Token, leaving the keyword "Key". A
        // '}' at the top level closes nothing and is skipped.
        const char first = text.Peek();
        if (first == '}' && depth > 0) return;  // the caller skips the line
        if (first == '{' && depth < kMaxBlockDepth) {
            text.Advance();
            LWSLINE block;
            block.keyword = text.Token();
            text.SkipLine();
            // Comes back with the cursor on the block's '}' or at the end of the text, so an
            // unclosed block keeps the lines it has.
            ParseLines(text, block, depth + 1);
            into.children.push_back(std::move(block));
        } else if (first != '}') {
            AssertReport(QEL_HERE, IsLead(static_cast<unsigned char>(first)),
                         SJIS("最初はローマ字のみです"));
            LWSLINE line;
            line.keyword = text.Token();
            line.text = text.RestOfLine();
            // Blank lines have no keyword and are left out.
            if (!line.keyword.empty()) into.children.push_back(std::move(line));
        }
        // Past the line (a block's closing one included).
        text.SkipLine();
    }
}

// Up to eight hexadecimal digits.
std::uint32_t ParseItemId(const std::string& text) {
    // Reading stops at the first other character, and text without leading digits gives 0, an id
    // that names no parent.
    std::uint32_t id = 0;
    for (std::size_t i = 0; i < text.size() && i < 8; ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            break;
        id = id << 4 | static_cast<std::uint32_t>(digit);
    }
    return id;
}

int FirstInt(const std::string& text) {
    // Without a space find gives npos, and substr then takes the whole text.
    return ParseDecimalInt(std::string_view(text).substr(0, text.find(' ')));
}

}  // namespace

int CSceneRenderFileLightWaveScene::Probe(const std::vector<std::uint8_t>& bytes) {
    // The comparison reads 7 bytes, so shorter input is turned away first. The answers are 0 for a
    // match, 1 for too short and 2 for a different start.
    if (bytes.size() < 7) return 1;
    return std::memcmp(bytes.data(), "LWSC\r\n3", 7) == 0 ? 0 : 2;
}

LWSLINE CSceneRenderFileLightWaveScene::ParseText(const std::vector<std::uint8_t>& bytes) {
    Text text(bytes);
    LWSLINE root;
    ParseLines(text, root, 0);
    return root;
}

int CSceneRenderFileLightWaveScene::Load(const std::vector<std::uint8_t>& bytes) {
    // The lists are emptied so that a reader can load again; the frame rate keeps its earlier
    // value if the new text has no "FramesPerSecond".
    roots_.clear();
    objects_.clear();
    cameras_.clear();
    lights_.clear();
    nulls_.clear();
    const LWSLINE root = ParseText(bytes);

    std::shared_ptr<ISceneItem> current;
    ISceneItemReader* reader = nullptr;
    int channel = 0;  // carried over to the next item
    // Objects and null objects in file order, sharing one numbering that parent ids index. It is
    // needed only while loading.
    std::vector<OBJECTENTRY> entries;
    // Every item enters as a root and becomes the target of the following lines. The reader is a
    // plain pointer, kept valid by current.
    const auto begin = [&](auto item) {
        current = item;
        reader = item.get();
        roots_.push_back(item);
    };
    for (const LWSLINE& line : root.children) {
        const std::string& k = line.keyword;
        if (k == "FramesPerSecond") {
            framesPerSecond_ = ParseDecimalFloat(line.text);
        } else if (k == "NumChannels") {
            // Has to come before the item's envelopes: a new item has no channels, and
            // ParseEnvelope ignores numbers outside the count.
            if (current) current->motion->SetChannelCount(FirstInt(line.text));
        } else if (k == "Channel") {
            channel = FirstInt(line.text);
        } else if (k == "Envelope") {
            if (current) current->motion->ParseEnvelope(channel, line);
        } else if (k == "LoadObjectLayer") {
            auto item = std::make_shared<CSceneItemModelLW>();
            begin(item);
            // The load's result does not stop the item from being listed, so the numbers of later
            // entries stay in step with the file.
            item->ReadLine(line);
            objects_.push_back(item);
            entries.push_back({item, {}});
        } else if (k == "AddLight") {
            auto item = std::make_shared<CSceneItemLightLW>();
            begin(item);
            lights_.push_back(item);
        } else if (k == "AddCamera") {
            auto item = std::make_shared<CSceneItemCameraLW>();
            begin(item);
            cameras_.push_back(item);
        } else if (k == "AddBone") {
            // A bone joins no list of its own; it gets its number in SetParent, when it is
            // attached.
            begin(std::make_shared<CSceneItemBoneLW>());
        } else if (k == "AddNullObject") {
            auto item = std::make_shared<CSceneItemNullLW>();
            begin(item);
            item->ReadLine(line);
            nulls_.push_back(item);
            entries.push_back({item, {}});
        } else if (k == "ParentItem") {
            if (current) SetParent(current, line.text, entries);
        } else if (reader) {
            // Lines ahead of the first item that are not handled above have no reader and are
            // dropped.
            reader->ReadLine(line);
        }
    }
    return 0;
}

void CSceneRenderFileLightWaveScene::SetParent(const std::shared_ptr<ISceneItem>& item,
                                               const std::string& text,
                                               std::vector<OBJECTENTRY>& entries) {
    const std::uint32_t id = ParseItemId(text);
    // The top hex digit is the kind of parent and the low four are its index; for kind 4 the three
    // between are the bone's number. 40020001 means kind 4, bone 2 of entry 1, both counted from
    // 0.
    const int type = static_cast<int>(id >> 28);
    const std::size_t index = id & 0xFFFF;
    ISceneItem* parent = nullptr;
    switch (type) {
        case 1:
            if (index >= entries.size()) {
                AssertReport(QEL_HERE, true, SJIS("オブジェクトが存在していません %d"),
                             static_cast<int>(index));
                break;
            }
            // Bones are numbered per entry in the order their "ParentItem" lines arrive, which is
            // what kind 4 ids refer to.
            if (item->kind == ISceneItem::kBone) entries[index].bones.push_back(item);
            parent = entries[index].item.get();
            break;
        case 2:
            if (index >= lights_.size()) {
                AssertReport(QEL_HERE, true, SJIS("ライトが存在していません %d"),
                             static_cast<int>(index));
                break;
            }
            parent = lights_[index].get();
            break;
        case 3:
            if (index >= cameras_.size()) {
                AssertReport(QEL_HERE, true, SJIS("カメラが存在していません %d"),
                             static_cast<int>(index));
                break;
            }
            parent = cameras_[index].get();
            break;
        case 4: {
            const std::size_t bone = (id >> 16) & 0x0FFF;
            if (index >= entries.size()) {
                AssertReport(QEL_HERE, true, SJIS("オブジェクトが存在していません %d"),
                             static_cast<int>(index));
                break;
            }
            if (bone >= entries[index].bones.size()) {
                AssertReport(QEL_HERE, true, SJIS("ボーンが存在していません %d"),
                             static_cast<int>(bone));
                break;
            }
            parent = entries[index].bones[bone].get();
            entries[index].bones.push_back(item);
            break;
        }
        default:
            break;
    }
    // An item never becomes its own ancestor, and the tree stays shallow.
    if (parent &&
        (parent->IsSelfOrAncestor(item.get()) || parent->GetDepth() + 1 >= kMaxItemDepth)) {
        // A parent at depth 254 is accepted and one at 255 refused. A loop in the tree would make
        // the walks along the parents endless. The refused item stays where it was.
        AssertReport(QEL_HERE, true, SJIS("親にできない項目です %08X"), id);
        return;
    }
    AssertReport(QEL_HERE, !parent, SJIS("親が見つかりませんでした "));
    if (!parent) return;
    // The item leaves where it was (the root list, or an earlier parent).
    SCENEITEMLIST& from = item->parent ? item->parent->children : roots_;
    // The caller's shared_ptr keeps the item alive while it is in no list. It must not be an
    // element of this list itself, as remove shifts the elements.
    from.erase(std::remove(from.begin(), from.end(), item), from.end());
    parent->children.push_back(item);
    // Set last, because the old parent was needed above to find the list to leave.
    item->parent = parent;
}

}  // namespace QelSDK
