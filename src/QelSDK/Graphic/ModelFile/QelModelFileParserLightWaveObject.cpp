/*
 * Reads a LWO2 object in two stages. Load walks the chunks once and collects layers, tags,
 * surfaces and clips; a layer chunk sets current_, and the geometry chunks after it go to that
 * layer, so file order matters. Build then turns one layer into vertices, bone names and triangle
 * lists, and only there are tag names matched to surfaces and weight maps, since those may come
 * later in the file. The material number on each list is a surface index, the same one GetMaterial
 * takes.
 */
#include "QelSDK/Graphic/ModelFile/QelModelFileParserLightWaveObject.h"

#include <algorithm>
#include <cstring>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/QelCustomVertexTemplate.h"
#include "QelSDK/Graphic/QelD3DXMath.h"

namespace QelSDK {

namespace {

using ID4 = CModelFileParserLightWaveObject::ID4;

// The array length counts the closing NUL, so a literal that is not exactly four characters long
// does not compile.
constexpr ID4 MakeId(const char (&text)[5]) { return {text[0], text[1], text[2], text[3]}; }
// The specular sub-chunk of a surface.
constexpr ID4 kSpecularId = {'S', 'P', 'E', 'C'};

// 16-bit indices address at most this many vertices.
constexpr std::size_t kMaxVertices = 65536;
// This marks a triangle without a surface and also bounds the surface search in Build, so that no
// real surface index can equal it.
constexpr std::uint16_t kNoSurface = 65535;

}  // namespace

// Big-endian reads inside [pos, end) of the file. A read past the end
// gives 0 and marks the reader exhausted; sizes are compared in 64 bits so
// a size near 2^32 cannot wrap.
class CModelFileParserLightWaveObject::Reader {
public:
    // The caller must pass pos no greater than end, and end within the data; Left would wrap to a
    // huge value otherwise.
    Reader(const std::uint8_t* data, std::size_t pos, std::size_t end)
        : data_(data), pos_(pos), end_(end) {}

    std::size_t Left() const { return end_ - pos_; }
    std::size_t Pos() const { return pos_; }
    bool Has(std::size_t n) const { return Left() >= n; }

    std::uint16_t U2() {
        if (!Has(2)) return Exhaust(), 0;
        const std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] << 8 | data_[pos_ + 1]);
        pos_ += 2;
        return v;
    }
    std::uint32_t U4() {
        if (!Has(4)) return Exhaust(), 0;
        const std::uint32_t v = std::uint32_t{data_[pos_]} << 24 |
                                std::uint32_t{data_[pos_ + 1]} << 16 |
                                std::uint32_t{data_[pos_ + 2]} << 8 | data_[pos_ + 3];
        pos_ += 4;
        return v;
    }
    float F4() {
        const std::uint32_t bits = U4();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    ID4 Id() {
        ID4 id{};
        if (!Has(4)) return Exhaust(), id;
        std::memcpy(id.data(), data_ + pos_, 4);
        pos_ += 4;
        return id;
    }
    // An index: four bytes (24 bits used) after a 0xFF, else two.
    std::uint32_t VX() {
        // Two bytes must be present before the first can be inspected. 00 05 gives 5, while FF 01
        // 00 00 gives 65536; the mask removes the FF marker.
        if (!Has(2)) return Exhaust(), 0;
        if (data_[pos_] != 0xFF) return U2();
        return U4() & 0x00FFFFFFu;
    }
    // A NUL-terminated string padded to an even length; an unterminated
    // one runs to the end.
    std::string S0() {
        const std::uint8_t* begin = data_ + pos_;
        const void* nul = std::memchr(begin, 0, Left());
        const std::size_t length =
            nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - begin) : Left();
        std::string text(reinterpret_cast<const char*>(begin), length);
        // The NUL and any padding count as used: "ab" takes 4 bytes, "abc" takes 4 and an empty
        // string takes 2. At least one byte is consumed while any are left, which is what ends the
        // loop in ReadTags.
        std::size_t used = length + 1;
        used += used & 1;
        pos_ += std::min(used, Left());
        return text;
    }
    // A reader over the next n bytes, which this reader passes over; false
    // when fewer are left.
    bool Sub(std::size_t n, Reader& out) {
        // The parent moves past all n bytes however few the child reads, so a handler can return
        // early or ignore an unknown id without upsetting the chunks that follow.
        if (!Has(n)) return Exhaust(), false;
        out = Reader(data_, pos_, pos_ + n);
        pos_ += n;
        return true;
    }
    bool Exhausted() const { return exhausted_; }

private:
    void Exhaust() {
        // Moving to the end makes later Has tests fail, so the read loops stop after a short read.
        // The flag lets a caller tell a record cut short from real zeros.
        exhausted_ = true;
        pos_ = end_;
    }
    const std::uint8_t* data_;
    std::size_t pos_;
    std::size_t end_;
    bool exhausted_ = false;
};

int CModelFileParserLightWaveObject::Probe(const std::vector<std::uint8_t>& bytes) {
    // Twelve bytes cover "FORM", the four-byte size and the form type at byte 8, so both
    // comparisons stay inside the data.
    if (bytes.size() < 12) return 2;
    if (std::memcmp(bytes.data(), "FORM", 4) != 0) return 3;
    return std::memcmp(bytes.data() + 8, "LWO2", 4) == 0 ? 0 : 4;
}

CModelFileParserLightWaveObject::LAYER* CModelFileParserLightWaveObject::CurrentLayer() {
    if (current_ < 0 || static_cast<std::size_t>(current_) >= layers_.size()) return nullptr;
    return &layers_[static_cast<std::size_t>(current_)];
}

int CModelFileParserLightWaveObject::Load(const std::vector<std::uint8_t>& bytes) {
    tags_.clear();
    layers_.clear();
    surfaces_.clear();
    clips_.clear();
    current_ = -1;
    if (bytes.size() < 12) return 0;
    Reader head(bytes.data(), 4, 8);
    // The form size counts the form type; the chunks end where it says or
    // at the last byte, whichever comes first.
    const std::uint64_t formEnd = std::uint64_t{8} + head.U4();
    const std::size_t end =
        static_cast<std::size_t>(std::min<std::uint64_t>(formEnd, bytes.size()));
    // A form size below 4 would put the end before byte 12, and the unsigned Left would wrap; the
    // lower bound makes that an empty range instead.
    Reader file(bytes.data(), 12, std::max<std::size_t>(end, 12));
    while (file.Has(8)) {
        const ID4 id = file.Id();
        const std::uint32_t size = file.U4();
        Reader chunk(nullptr, 0, 0);
        // A chunk that claims more than remains ends the walk. The chunks read before it are kept
        // and Load still answers 0.
        if (!file.Sub(size, chunk)) {
            AssertReport(QEL_HERE, true, SJIS("チャンクのサイズが不正です %u"), size);
            break;
        }
        if (id == MakeId("LAYR"))
            ReadLayer(chunk);
        else if (id == MakeId("PNTS"))
            ReadPoints(chunk);
        else if (id == MakeId("BBOX"))
            ReadBoundingBox(chunk);
        else if (id == MakeId("POLS"))
            ReadPolygons(chunk);
        else if (id == MakeId("PTAG"))
            ReadPolygonTags(chunk);
        else if (id == MakeId("TAGS"))
            ReadTags(chunk);
        else if (id == MakeId("VMAP"))
            ReadVertexMap(chunk);
        else if (id == MakeId("VMAD"))
            ReadPolygonVertexMap(chunk);
        else if (id == MakeId("SURF"))
            ReadSurface(chunk);
        else if (id == MakeId("CLIP"))
            ReadClip(chunk);
    }
    return 0;
}

void CModelFileParserLightWaveObject::ReadLayer(Reader& r) {
    LAYER layer;
    layer.number = r.U2();
    layer.flags = r.U2();
    for (float& p : layer.pivot) p = r.F4();
    layer.name = r.S0();
    if (r.Has(2)) layer.parent = r.U2();
    // The layer number is used as the index, so gaps are filled with default layers: a first layer
    // numbered 3 makes four entries. The number has 16 bits, which limits the vector to 65536
    // entries. Growing it moves the layers, so a pointer from CurrentLayer must not be kept across
    // this call.
    if (layer.number >= layers_.size()) {
        layers_.resize(std::size_t{layer.number} + 1);
        layers_[layer.number] = std::move(layer);
    }
    current_ = layer.number;
}

void CModelFileParserLightWaveObject::ReadPoints(Reader& r) {
    LAYER* layer = CurrentLayer();
    if (!layer) return;
    // The count comes from the bytes present, 12 for each point, so a claimed size cannot cause a
    // larger allocation. A second point chunk for the same layer replaces the first.
    layer->points.assign(r.Left() / 12, {});
    for (auto& point : layer->points)
        for (float& c : point) c = r.F4();
}

void CModelFileParserLightWaveObject::ReadBoundingBox(Reader& r) {
    LAYER* layer = CurrentLayer();
    if (!layer || !r.Has(24)) return;
    // File order min x, y, z, max x, y, z; kept as min x, min y, max x,
    // max y, min z, max z.
    constexpr int kSlot[6] = {0, 1, 4, 2, 3, 5};
    for (int slot : kSlot) layer->boundingBox[slot] = r.F4();
}

void CModelFileParserLightWaveObject::ReadPolygons(Reader& r) {
    LAYER* layer = CurrentLayer();
    if (!layer) return;
    // The group is added before its type is known. A group of an unknown type therefore stays in
    // the list without polygons, and the tags that follow attach to it instead of to the group
    // before.
    POLYGONGROUP& group = layer->groups.emplace_back();
    const ID4 type = r.Id();
    constexpr ID4 kTypes[5] = {MakeId("FACE"), MakeId("CURV"), MakeId("PTCH"), MakeId("MBAL"),
                               MakeId("BONE")};
    // The position in kTypes becomes the group type, and Build depends on it: 0 selects the faces
    // and 4 the bones.
    for (int t = 0; t < 5; ++t)
        if (type == kTypes[t]) group.type = t;
    if (group.type < 0) {
        const std::string text(type.data(), 4);
        AssertReport(QEL_HERE, true, SJIS("識別できないタイプです %s"), text.c_str());
        return;
    }
    while (r.Has(2)) {
        // The low ten bits are the corner count and the upper six are flags, so 0x0403 means three
        // corners.
        const int count = r.U2() & 0x03FF;
        std::vector<std::uint32_t> polygon;
        polygon.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count && !r.Exhausted(); ++i) polygon.push_back(r.VX());
        if (r.Exhausted()) break;  // a polygon cut short by the chunk's end
        group.polygons.push_back(std::move(polygon));
    }
}

void CModelFileParserLightWaveObject::ReadPolygonTags(Reader& r) {
    LAYER* layer = CurrentLayer();
    if (!layer || layer->groups.empty()) return;
    // Tags belong to the latest polygon group, and the polygon numbers in their entries count from
    // the start of that group.
    TAGLIST& list = layer->groups.back().tags.emplace_back();
    list.type = r.Id();
    // Four bytes are the shortest entry, a two-byte index and a tag. An entry with a four-byte
    // index needs six, so the loop checks again for exhaustion before storing it.
    while (r.Has(4)) {
        TAGENTRY entry;
        entry.polygon = static_cast<int>(r.VX());
        entry.tag = r.U2();
        if (r.Exhausted()) break;
        list.entries.push_back(entry);
    }
}

void CModelFileParserLightWaveObject::ReadTags(Reader& r) {
    while (r.Left() > 0) tags_.push_back(r.S0());
}

void CModelFileParserLightWaveObject::ReadVertexMap(Reader& r) {
    LAYER* layer = CurrentLayer();
    if (!layer) return;
    const ID4 type = r.Id();
    // The dimension is read past, because the map type already fixes the entry: two floats for
    // TXUV and one for WGHT.
    r.U2();
    const std::string name = r.S0();
    if (type == MakeId("TXUV")) {
        UVMAP& map = layer->uvMaps.emplace_back();
        map.name = name;
        while (r.Has(10)) {
            UVENTRY entry;
            entry.point = static_cast<int>(r.VX());
            entry.u = r.F4();
            entry.v = r.F4();
            if (r.Exhausted()) break;
            map.entries.push_back(entry);
        }
    } else if (type == MakeId("WGHT")) {
        WEIGHTMAP& map = layer->weightMaps.emplace_back();
        map.name = name;
        while (r.Has(6)) {
            WEIGHTENTRY entry;
            entry.point = static_cast<int>(r.VX());
            entry.weight = r.F4();
            if (r.Exhausted()) break;
            // Zero weights are dropped so that they do not count towards the limit of four
            // influences per point in Build, which also takes a stored weight of zero as a free
            // slot.
            if (entry.weight != 0.0f) map.entries.push_back(entry);
        }
    }
}

void CModelFileParserLightWaveObject::ReadPolygonVertexMap(Reader& r) {
    LAYER* layer = CurrentLayer();
    if (!layer) return;
    const ID4 type = r.Id();
    r.U2();
    const std::string name = r.S0();
    if (type != MakeId("TXUV")) return;
    POLYUVMAP& map = layer->polygonUvMaps.emplace_back();
    map.name = name;
    // The map is tied to the last group read so far. Before any group this gives -1, which matches
    // no group in Build.
    map.group = static_cast<int>(layer->groups.size()) - 1;
    while (r.Has(12)) {
        POLYUVENTRY entry;
        entry.point = static_cast<int>(r.VX());
        entry.polygon = static_cast<int>(r.VX());
        entry.u = r.F4();
        entry.v = r.F4();
        if (r.Exhausted()) break;
        map.entries.push_back(entry);
    }
}

void CModelFileParserLightWaveObject::ReadSurface(Reader& r) {
    SURFACE& surface = surfaces_.emplace_back();
    surface.name = r.S0();
    surface.source = r.S0();
    while (r.Has(6)) {
        const ID4 id = r.Id();
        Reader sub(nullptr, 0, 0);
        // A sub-chunk has a 16-bit size, unlike the 32-bit size of a top-level chunk, so id and
        // size take the 6 bytes tested above.
        if (!r.Sub(r.U2(), sub)) break;
        if (id == MakeId("COLR")) {
            if (!sub.Has(12)) continue;
            surface.color[0] = 1.0f;
            for (int i = 1; i < 4; ++i) surface.color[i] = sub.F4();
        } else if (id == MakeId("DIFF") && sub.Has(4)) {
            surface.diffuse = sub.F4();
        } else if (id == MakeId("LUMI") && sub.Has(4)) {
            surface.luminosity = sub.F4();
        } else if (id == kSpecularId && sub.Has(4)) {
            surface.specular = sub.F4();
        } else if (id == MakeId("GLOS") && sub.Has(4)) {
            surface.glossiness = sub.F4();
        } else if (id == MakeId("BLOK")) {
            ReadBlock(sub, surface);
        }
    }
}

// The channel sits one level deeper, inside IMAP after its ordinal string, while the image number
// is a sibling of IMAP. The block is stored even when either is absent; GetMaterial then decides
// by the channel.
void CModelFileParserLightWaveObject::ReadBlock(Reader& r, SURFACE& surface) {
    TEXTUREBLOCK block;
    while (r.Has(6)) {
        const ID4 id = r.Id();
        Reader sub(nullptr, 0, 0);
        if (!r.Sub(r.U2(), sub)) break;
        if (id == MakeId("IMAP")) {
            block.ordinal = sub.S0();
            while (sub.Has(6)) {
                const ID4 inner = sub.Id();
                Reader field(nullptr, 0, 0);
                if (!sub.Sub(sub.U2(), field)) break;
                if (inner == MakeId("CHAN") && field.Has(4)) block.channel = field.Id();
            }
        } else if (id == MakeId("IMAG") && sub.Has(2)) {
            block.image = static_cast<int>(sub.VX());
        }
    }
    surface.blocks.push_back(std::move(block));
}

void CModelFileParserLightWaveObject::ReadClip(Reader& r) {
    CLIP clip;
    // This number is what a texture block's image refers to; it is not the position in clips_.
    clip.index = static_cast<int>(r.U4());
    while (r.Has(6)) {
        const ID4 id = r.Id();
        Reader sub(nullptr, 0, 0);
        if (!r.Sub(r.U2(), sub)) break;
        if (id == MakeId("STIL")) clip.fileName = sub.S0();
    }
    clips_.push_back(std::move(clip));
}

MODELMATERIAL CModelFileParserLightWaveObject::GetMaterial(unsigned int n) {
    MODELMATERIAL result;
    result.material = std::make_shared<POLYGONMATERIAL>();
    const bool outside = n >= surfaces_.size();
    AssertReport(QEL_HERE, outside, SJIS("範囲外のマテリアルが参照されています %d"),
                 static_cast<int>(n));
    // An index out of range still gets a material object with its default values, so the caller
    // can use the pointer.
    if (outside) return result;
    const SURFACE& s = surfaces_[n];
    POLYGONMATERIAL& m = *result.material;
    // The first component stays 1 and the surface level fills the other three: a diffuse level of
    // 0.8 gives {1, 0.8, 0.8, 0.8}.
    m.diffuse = {1.0f, s.diffuse, s.diffuse, s.diffuse};
    m.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    m.specular = {1.0f, s.specular, s.specular, s.specular};
    m.emissive = {1.0f, s.luminosity, s.luminosity, s.luminosity};
    m.power = 10.0f;
    for (const TEXTUREBLOCK& block : s.blocks) {
        // Only the first block on the colour channel decides. If no clip has its image number, the
        // texture name stays empty and later blocks are not tried.
        if (block.channel != MakeId("COLR")) continue;
        for (const CLIP& clip : clips_) {
            if (clip.index != block.image) continue;
            result.textureName = clip.fileName;
            break;
        }
        break;
    }
    return result;
}

namespace {

struct BONE {
    std::string name;
    std::string weightMap;
};

// One entry exists per polygon of the group, including those that cannot be used, so that polygon
// numbers in tags and UV maps index it directly.
struct TRIANGLE {
    std::uint16_t point[3] = {};
    std::uint16_t surface = kNoSurface;
    bool valid = false;
    // Where its three indices sit among the pending lists.
    std::size_t list = 0;
    // Together with the list number this lets a per-polygon UV entry change the indices of one
    // triangle after the lists are built.
    std::size_t offset = 0;
};

struct PENDINGLIST {
    int material = 0;
    std::vector<std::uint16_t> indices;
};

// Vertex bytes with the layout's accessors.
struct VERTICES {
    CUSTOMVERTEXDESC desc;
    std::vector<std::uint8_t> bytes;

    std::uint8_t* At(std::size_t vertex, int offset) {
        return bytes.data() + vertex * static_cast<std::size_t>(desc.stride) +
               static_cast<std::size_t>(offset);
    }
    void PutFloats(std::size_t vertex, int offset, std::initializer_list<float> values) {
        std::memcpy(At(vertex, offset), values.begin(), values.size() * sizeof(float));
    }
    float GetFloat(std::size_t vertex, int offset) {
        float v;
        std::memcpy(&v, At(vertex, offset), sizeof v);
        return v;
    }
    std::size_t Count() const { return bytes.size() / static_cast<std::size_t>(desc.stride); }
    void Append(std::size_t copyOf) {
        const std::size_t stride = static_cast<std::size_t>(desc.stride);
        const std::size_t at = bytes.size();
        // Growing may move the storage, so the source address is taken from bytes again
        // afterwards. A pointer obtained from At earlier is no longer valid.
        bytes.resize(at + stride);
        std::memcpy(bytes.data() + at, bytes.data() + copyOf * stride, stride);
    }
};

const std::string& TagOrEmpty(const std::vector<std::string>& tags, int tag) {
    static const std::string empty;
    return tag >= 0 && static_cast<std::size_t>(tag) < tags.size()
               ? tags[static_cast<std::size_t>(tag)]
               : empty;
}

}  // namespace

int CModelFileParserLightWaveObject::Build(int layerNumber, MODELDATA& out) {
    if (layerNumber < 0 || layerNumber >= GetLayerCount()) return 1;
    const LAYER& layer = layers_[static_cast<std::size_t>(layerNumber)];
    const std::size_t pointCount = layer.points.size();
    // From here on a point number fits 16 bits, so the narrowing of triangle corners loses
    // nothing.
    if (pointCount > kMaxVertices) {
        AssertReport(QEL_HERE, true, SJIS("頂点数が多すぎます %d"), static_cast<int>(pointCount));
        return 1;
    }

    // Bone influences per point.
    std::map<int, BONE> bones;
    std::vector<int> influenceCount(pointCount, 0);
    std::vector<float> influenceSum(pointCount, 0.0f);
    if (!layer.weightMaps.empty()) {
        const TAGLIST* boneTags = nullptr;
        const TAGLIST* weightTags = nullptr;
        for (const POLYGONGROUP& group : layer.groups) {
            // Bones are polygons of the BONE group. One tag list gives each its name and another
            // the name of its weight map.
            if (group.type != 4) continue;
            for (const TAGLIST& list : group.tags) {
                if (list.type == MakeId("BONE")) boneTags = &list;
                if (list.type == MakeId("BNWT")) weightTags = &list;
            }
        }
        const bool missing = !boneTags || !weightTags;
        AssertReport(QEL_HERE, missing, SJIS("ウェイトマップが不正です"));
        if (!missing) {
            // Bone numbers start at 1, so polygon 0 becomes bone 1. That leaves 0 free to mean an
            // unused index byte when the last influence is placed below.
            for (const TAGENTRY& e : boneTags->entries)
                bones[e.polygon + 1].name = TagOrEmpty(tags_, e.tag);
            for (const TAGENTRY& e : weightTags->entries)
                bones[e.polygon + 1].weightMap = TagOrEmpty(tags_, e.tag);
        }
        const bool complete = std::all_of(bones.begin(), bones.end(), [](const auto& b) {
            return !b.second.name.empty() && !b.second.weightMap.empty();
        });
        // One bone lacking a name or a weight map drops them all. No influences are then counted,
        // and the layer is built in a format without blending.
        if (!complete) bones.clear();
        for (const auto& [number, bone] : bones)
            for (const WEIGHTMAP& map : layer.weightMaps) {
                if (map.name != bone.weightMap) continue;
                for (const WEIGHTENTRY& e : map.entries) {
                    if (e.point < 0 || static_cast<std::size_t>(e.point) >= pointCount) continue;
                    // Counts and sums need a pass of their own: the largest count picks the vertex
                    // format, and the sums must be complete before any weight is normalised.
                    ++influenceCount[static_cast<std::size_t>(e.point)];
                    influenceSum[static_cast<std::size_t>(e.point)] += e.weight;
                }
            }
    }

    // The vertex format.
    const int most = influenceCount.empty()
                         ? 0
                         : *std::max_element(influenceCount.begin(), influenceCount.end());
    constexpr int kWithUv[5] = {11, 17, 18, 19, 20};
    constexpr int kWithoutUv[5] = {10, 13, 14, 15, 16};
    // The largest influence count selects the column: 2 gives format 18 with UV maps and 14
    // without. More than four gives -1 instead of reading past the table.
    const int format = most > 4 ? -1 : (layer.uvMaps.empty() ? kWithoutUv : kWithUv)[most];
    VERTICES v;
    v.desc = GetCustomVertexDesc(format);
    if (v.desc.position < 0 || v.desc.diffuse < 0) {
        AssertReport(QEL_HERE, true, SJIS("Color と Pos は最低限必要です"));
        return 1;
    }

    v.bytes.assign(pointCount * static_cast<std::size_t>(v.desc.stride), 0);
    for (std::size_t p = 0; p < pointCount; ++p) {
        v.PutFloats(p, v.desc.position,
                    {layer.points[p][0], layer.points[p][1], layer.points[p][2]});
        std::memset(v.At(p, v.desc.diffuse), 0xFF, 4);
    }

    if (v.desc.indices >= 0) {
        AssertReport(QEL_HERE, layer.weightMaps.size() > 255, SJIS("ボーンは最大 255個までです"));
        auto list = std::make_shared<BONELIST_NORMAL>();
        const int n = v.desc.blendCount;
        for (const auto& [number, bone] : bones)
            for (const WEIGHTMAP& map : layer.weightMaps) {
                if (map.name != bone.weightMap) continue;
                list->SetBone(bone.name, number);
                for (const WEIGHTENTRY& e : map.entries) {
                    if (e.point < 0 || static_cast<std::size_t>(e.point) >= pointCount) continue;
                    const std::size_t p = static_cast<std::size_t>(e.point);
                    const float sum = influenceSum[p];
                    // Dividing by the point's total makes its weights add up to 1, whatever scale
                    // the file uses.
                    const float w = sum != 0.0f ? e.weight / sum : 0.0f;
                    std::uint8_t* index = v.At(p, v.desc.indices);
                    const auto boneByte = static_cast<std::uint8_t>(number);
                    // Only n - 1 weights are stored and the last is what remains up to 1. With n =
                    // 2 and file weights 1 and 3, the first bone gets slot 0 with 0.25; the second
                    // finds no free slot, so only its index is written and its 0.75 is implied.
                    int slot = n - 1;  // the implicit last weight
                    for (int k = 0; k < n - 1; ++k)
                        if (v.GetFloat(p, v.desc.weights + 4 * k) == 0.0f) {
                            slot = k;
                            break;
                        }
                    if (slot < n - 1) {
                        index[slot] = boneByte;
                        v.PutFloats(p, v.desc.weights + 4 * slot, {w});
                    } else if (n < 4 || index[3] == 0) {
                        index[n - 1] = boneByte;
                    }
                }
            }
        out.bones = list;
    }

    if (v.desc.texture >= 0)
        for (const UVMAP& map : layer.uvMaps)
            for (const UVENTRY& e : map.entries) {
                if (e.point < 0 || static_cast<std::size_t>(e.point) >= pointCount) continue;
                // The vertical coordinate is flipped, so 0.25 becomes 0.75. When several maps
                // cover a point, the last one read stays.
                v.PutFloats(static_cast<std::size_t>(e.point), v.desc.texture, {e.u, 1.0f - e.v});
            }

    // The sums run across all face groups, so a point shared between groups gets a normal blended
    // from both.
    std::vector<D3DXVECTOR3> normalSum(pointCount);
    std::vector<int> normalCount(pointCount, 0);
    std::vector<PENDINGLIST> lists;
    for (std::size_t g = 0; g < layer.groups.size(); ++g) {
        const POLYGONGROUP& group = layer.groups[g];
        if (group.type != 0) continue;
        std::vector<TRIANGLE> triangles(group.polygons.size());
        for (std::size_t t = 0; t < group.polygons.size(); ++t) {
            const std::vector<std::uint32_t>& polygon = group.polygons[t];
            AssertReport(QEL_HERE, polygon.size() != 3,
                         SJIS("３角形以外のポリゴンが見つかりました"));
            // A polygon with more than three corners is reported but goes on with its first three.
            // One with fewer keeps valid false and is left out of the lists.
            if (polygon.size() < 3) continue;
            const bool inside = std::all_of(polygon.begin(), polygon.begin() + 3,
                                            [&](std::uint32_t p) { return p < pointCount; });
            AssertReport(QEL_HERE, !inside, SJIS("範囲外の頂点が参照されています"));
            if (!inside) continue;
            TRIANGLE& tri = triangles[t];
            tri.valid = true;
            D3DXVECTOR3 corner[3];
            for (int k = 0; k < 3; ++k) {
                tri.point[k] = static_cast<std::uint16_t>(polygon[static_cast<std::size_t>(k)]);
                corner[k] = {v.GetFloat(tri.point[k], v.desc.position),
                             v.GetFloat(tri.point[k], v.desc.position + 4),
                             v.GetFloat(tri.point[k], v.desc.position + 8)};
            }
            const D3DXVECTOR3 ca{corner[2].x - corner[0].x, corner[2].y - corner[0].y,
                                 corner[2].z - corner[0].z};
            const D3DXVECTOR3 ba{corner[1].x - corner[0].x, corner[1].y - corner[0].y,
                                 corner[1].z - corner[0].z};
            D3DXVECTOR3 normal;
            // The operand order sets the side the normal points to: corners (0,0,0), (1,0,0),
            // (0,1,0) give (0,0,-1), and swapping the operands would flip it. Normalising before
            // the sum gives each triangle equal weight whatever its area.
            D3DXVec3Cross(&normal, &ca, &ba);
            D3DXVec3Normalize(&normal, &normal);
            for (std::uint16_t p : tri.point) {
                normalSum[p].x += normal.x;
                normalSum[p].y += normal.y;
                normalSum[p].z += normal.z;
                ++normalCount[p];
            }
        }
        // Normals have to be written before the UV step below, because Append copies the whole
        // vertex. Points that no triangle uses keep a zero normal.
        if (v.desc.normal >= 0)
            for (std::size_t p = 0; p < pointCount; ++p) {
                if (normalCount[p] == 0) continue;
                D3DXVECTOR3 n;
                D3DXVec3Normalize(&n, &normalSum[p]);
                v.PutFloats(p, v.desc.normal, {n.x, n.y, n.z});
            }
        for (const TAGLIST& list : group.tags) {
            if (list.type != MakeId("SURF")) continue;
            for (const TAGENTRY& e : list.entries) {
                if (e.polygon < 0 || static_cast<std::size_t>(e.polygon) >= triangles.size())
                    continue;
                const std::string& name = TagOrEmpty(tags_, e.tag);
                std::uint16_t surface = kNoSurface;
                // The first surface with the tag's name is taken. When none matches, 65535 remains
                // and the model loader leaves that part without a material.
                for (std::size_t s = 0; s < surfaces_.size() && s < kNoSurface; ++s)
                    if (surfaces_[s].name == name) {
                        surface = static_cast<std::uint16_t>(s);
                        break;
                    }
                triangles[static_cast<std::size_t>(e.polygon)].surface = surface;
            }
        }
        // Runs of one surface in polygon order; a surface that returns
        // later starts another list.
        bool first = true;
        std::uint16_t runSurface = kNoSurface;
        for (TRIANGLE& tri : triangles) {
            if (!tri.valid) continue;
            // Surfaces 0, 0, 1, 0 give three lists. The flag is needed because a first triangle
            // without a surface equals the initial runSurface and would otherwise get no list of
            // its own; it also keeps two groups from sharing one.
            if (first || tri.surface != runSurface) {
                lists.push_back({tri.surface, {}});
                runSurface = tri.surface;
                first = false;
            }
            tri.list = lists.size() - 1;
            tri.offset = lists.back().indices.size();
            lists.back().indices.insert(lists.back().indices.end(), tri.point, tri.point + 3);
        }
        if (lists.empty() || v.desc.texture < 0) continue;
        // The per-polygon UV maps that follow this group give points of its
        // polygons their own vertices.
        for (const POLYUVMAP& map : layer.polygonUvMaps) {
            if (map.group != static_cast<int>(g)) continue;
            for (const POLYUVENTRY& e : map.entries) {
                if (e.point < 0 || static_cast<std::size_t>(e.point) >= pointCount) continue;
                if (e.polygon < 0 || static_cast<std::size_t>(e.polygon) >= triangles.size())
                    continue;
                const TRIANGLE& tri = triangles[static_cast<std::size_t>(e.polygon)];
                if (!tri.valid) continue;
                // The test comes before the copy so that the new vertex number is at most 65535
                // and fits an index.
                if (v.Count() >= kMaxVertices) {
                    AssertReport(QEL_HERE, true, SJIS("頂点数が多すぎます %d"),
                                 static_cast<int>(v.Count()) + 1);
                    return 1;
                }
                const std::size_t added = v.Count();
                v.Append(static_cast<std::size_t>(e.point));
                v.PutFloats(added, v.desc.texture, {e.u, 1.0f - e.v});
                std::uint16_t* index = lists[tri.list].indices.data() + tri.offset;
                // Only this triangle is redirected; its neighbours keep the original point. With
                // 100 vertices so far, an entry for point 7 turns 5, 7, 9 into 5, 100, 9. Copies
                // are numbered from pointCount upwards, so they cannot be mistaken for a point
                // named by a later entry.
                for (int k = 0; k < 3; ++k)
                    if (index[k] == e.point) index[k] = static_cast<std::uint16_t>(added);
            }
        }
    }

    // std::move is only a cast here and the bytes leave v inside the constructor, so Count still
    // sees the full buffer whichever argument is evaluated first.
    out.vertices = std::make_shared<VERTEXLIST_NORMAL>(format, static_cast<int>(v.Count()),
                                                       std::move(v.bytes));
    // The lists are appended to whatever out already holds, so the caller should pass a fresh
    // MODELDATA for each layer.
    for (PENDINGLIST& list : lists)
        out.indices.push_back(
            std::make_shared<INDEXLIST_NORMAL>(std::move(list.indices), list.material));
    return 0;
}

}  // namespace QelSDK
