/*
 * Parses a tagged sprite file into vertex lists and step lists, and shares the result between
 * holders. Load looks in the cache first; on a miss it reads the tags in file order into a new
 * SPRITEFILE and caches it only once the whole file has been read. Order matters inside the file,
 * because a sprite needs the image's size and its rectangles to be there already. Release drops
 * the cache entry along with the last holder, and the getters answer shared empty lists when there
 * is nothing to give.
 */
#include "QelSDK/Graphic/QelSpriteFile.h"

#include <map>

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

namespace {

// The map is never destroyed, so a CSpriteFile with static lifetime can still release itself while
// the program exits.
std::map<std::string, std::shared_ptr<SPRITEFILE>>& GetSpriteCache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<SPRITEFILE>>;
    return *cache;
}

// A static list, so that callers can be handed a reference that stays valid.
const SPRITESTEPLIST& EmptySteps() {
    static const SPRITESTEPLIST empty;
    return empty;
}

const SPRITEVERTEXLIST& EmptyVertices() {
    static const SPRITEVERTEXLIST empty;
    return empty;
}

// An index a tag may grow a vector to; reported otherwise.
bool CheckIndex(int index) {
    // The index decides how large a vector becomes, so this bound must be checked before GrowTo.
    bool ok = index >= 0 && index <= kSpriteMaxIndex;
    AssertReport(QEL_HERE, !ok, SJIS("範囲外です %d"), index);
    return ok;
}

// Grows but never shrinks: index 5 in an empty vector makes 6 elements, the first five being
// empty. A negative index would turn into a huge size.
template <class V>
void GrowTo(V& vector, int index) {
    if (vector.size() <= static_cast<std::size_t>(index))
        vector.resize(static_cast<std::size_t>(index) + 1);
}

void ReadRect(SPRITEFILE& file, const CDataTag& tag) {
    int index = tag.GetInt(0, 0);
    if (!CheckIndex(index)) return;
    GrowTo(file.rects, index);
    file.rects[index] =
        RECT{tag.GetInt(1, 0), tag.GetInt(2, 0), tag.GetInt(3, 0), tag.GetInt(4, 0)};
}

// Six vertices per part: top-left, top-right, bottom-left, then
// top-right, bottom-left, bottom-right.
void AppendPart(SPRITEVERTEXLIST& out, int x, int y, const RECT& r, int ox, int oy, float W,
                float H) {
    // Takes the origin off and flips y: a 16 x 16 part at (0, 0) with origin (8, 8) spans left -8,
    // right 8, top 8, bottom -8.
    const float left = static_cast<float>(x - ox);
    const float right = static_cast<float>(x + (r.right - r.left) - ox);
    const float top = -static_cast<float>(y - oy);
    const float bottom = -static_cast<float>(y + (r.bottom - r.top) - oy);
    // Edges become fractions of the image size, so right 16 in an image 64 wide gives 0.25; a zero
    // size gives 0.
    const float uL = W > 0 ? r.left / W : 0.0f, uR = W > 0 ? r.right / W : 0.0f;
    const float vT = H > 0 ? r.top / H : 0.0f, vB = H > 0 ? r.bottom / H : 0.0f;
    const std::uint32_t white = 0xFFFFFFFFu;
    const SPRITEVERTEX tl{left, top, 0.0f, white, uL, vT};
    const SPRITEVERTEX tr{right, top, 0.0f, white, uR, vT};
    const SPRITEVERTEX bl{left, bottom, 0.0f, white, uL, vB};
    const SPRITEVERTEX br{right, bottom, 0.0f, white, uR, vB};
    // The two triangles share the edge from top-right to bottom-left but wind in opposite
    // directions, so back-face culling would remove one of them.
    out.insert(out.end(), {tl, tr, bl, tr, bl, br});
}

void ReadSprite(SPRITEFILE& file, const CDataTag& tag) {
    // The texture's size is needed for u and v, so the filename tag has to come before any sprite
    // tag.
    const bool hasImage = file.image.IsLoaded() && file.image.HasTextuerBuffer();
    AssertReport(QEL_HERE, !hasImage, SJIS("まだ読み込んでいません"));
    if (!hasImage) return;
    int index = tag.GetInt(0, 0);
    if (!CheckIndex(index)) return;
    const int ox = tag.GetInt(1, 0), oy = tag.GetInt(2, 0);
    const float W = static_cast<float>(file.image.GetTextuerBuffer()->GetWidth());
    const float H = static_cast<float>(file.image.GetTextuerBuffer()->GetHeight());
    SPRITEVERTEXLIST vertices;
    // Parts are triples of x, y and rectangle index from value 3 on. Six values therefore make one
    // part and six vertices.
    for (unsigned int i = 3; i < tag.GetValueCount(); i += 3) {
        const int rect = tag.GetInt(i + 2, 0);
        const bool known = rect >= 0 && static_cast<std::size_t>(rect) < file.rects.size();
        AssertReport(QEL_HERE, !known, SJIS("範囲外の矩形です %d"), rect);
        // Only this part is dropped; the sprite keeps the others, and may end up empty.
        if (!known) continue;
        AppendPart(vertices, tag.GetInt(i, 0), tag.GetInt(i + 1, 0), file.rects[rect], ox, oy, W,
                   H);
    }
    GrowTo(file.sprites, index);
    // A repeated index replaces the earlier sprite. Positions are fixed here, so later changes to
    // a rectangle do not reach it.
    file.sprites[index] = std::move(vertices);
}

void ReadAnimation(SPRITEFILE& file, const CDataTag& tag) {
    int index = tag.GetInt(0, 0);
    if (!CheckIndex(index)) return;
    GrowTo(file.animations, index);
    // Unlike sprites, a repeated index adds its steps to those already there.
    SPRITESTEPLIST& steps = file.animations[index];
    for (unsigned int i = 1; i < tag.GetValueCount(); i += 2) {
        const int second = tag.GetInt(i + 1, 0);
        // Pairs follow the index. Whatever the text, a first value that is not a number makes a
        // jump: 0, 10, 1, 10, "jump", 0 becomes {0,10}, {1,10}, {-1,0}. The target is checked only
        // during play, and it counts stored steps, not dropped ones.
        if (tag.GetValue(i).IsNumber()) {
            // A step of no frames (or fewer) would never show.
            if (second > 0) steps.push_back(SPRITESTEP{tag.GetInt(i, 0), second});
        } else {
            steps.push_back(SPRITESTEP{-1, second});
        }
    }
}

}  // namespace

std::size_t GetSpriteCacheCount() { return GetSpriteCache().size(); }

int CSpriteFile::Load(const std::string& path) {
    // The earlier file is let go first, so a failed load leaves this object empty.
    Release();
    const std::string key = ToLower(path);
    auto& cache = GetSpriteCache();
    if (auto it = cache.find(key); it != cache.end()) {
        fileName_ = path;
        data_ = it->second;
        return 0;
    }
    CDataFileParser parser;
    if (parser.Load(path) != 0) return 1;
    auto file = std::make_shared<SPRITEFILE>();
    std::string folder = GetPathDirectory(path);
    // Without a folder no separator is added, as a leading backslash would point at the drive's
    // root.
    if (!folder.empty()) folder += '\\';
    // Tags with other names are ignored.
    while (std::shared_ptr<CDataTag> tag = parser.GetNextTag()) {
        const std::string& name = tag->GetName();
        if (name == "filename") {
            std::string image;
            tag->GetString(image, 0, std::string());
            if (image.empty()) return 2;
            if (file->image.Load(folder + image) != 0) return 3;
        } else if (name == "rect") {
            ReadRect(*file, *tag);
        } else if (name == "sprite") {
            ReadSprite(*file, *tag);
        } else if (name == "animation") {
            ReadAnimation(*file, *tag);
        }
    }
    cache[key] = file;
    fileName_ = path;
    data_ = file;
    return 0;
}

void CSpriteFile::Release() {
    if (!IsLoaded()) return;
    auto& cache = GetSpriteCache();
    auto it = cache.find(ToLower(fileName_));
    // A count of 2 is the cache plus this object, so nobody else holds the data. Pointers taken
    // through GetData count as holders too. The test must come before the reset below, which would
    // change the count.
    if (it != cache.end() && (!data_ || (it->second == data_ && data_.use_count() <= 2)))
        cache.erase(it);
    data_.reset();
    fileName_.clear();
}

const SPRITESTEPLIST& CSpriteFile::GetAnimation(unsigned int n) const {
    AssertReport(QEL_HERE, !IsLoaded(), SJIS("まだ読み込んでいません"));
    if (!data_) return EmptySteps();
    // A negative number cast to unsigned by a caller becomes very large and fails here as well.
    const bool inside = n < data_->animations.size();
    AssertReport(QEL_HERE, !inside, SJIS("範囲外です %d"), static_cast<int>(n));
    return inside ? data_->animations[n] : EmptySteps();
}

const SPRITEVERTEXLIST& CSpriteFile::GetSprite(unsigned int n) const {
    AssertReport(QEL_HERE, !IsLoaded(), SJIS("まだ読み込んでいません"));
    if (!data_) return EmptyVertices();
    const bool inside = n < data_->sprites.size();
    AssertReport(QEL_HERE, !inside, SJIS("範囲外です %d"), static_cast<int>(n));
    return inside ? data_->sprites[n] : EmptyVertices();
}

SPRITEFRAME CSpriteFile::GetFrame(unsigned int n) const {
    AssertReport(QEL_HERE, !IsLoaded(), SJIS("まだ読み込んでいません"));
    if (!data_) return SPRITEFRAME{nullptr, &EmptyVertices()};
    // Both pointers are borrowed, so the frame must not be used after the last holder has released
    // the file.
    return SPRITEFRAME{data_.get(), &GetSprite(n)};
}

}  // namespace QelSDK
