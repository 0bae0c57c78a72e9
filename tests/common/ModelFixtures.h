/*
 * Builds the bytes of LightWave files and the text of Metasequoia files, so that a test can state
 * a model in a few nested calls. LwoBytes appends big-endian fields to a buffer; Chunk and
 * SubChunk put an id and a size before such a buffer, and the typed builders fill one payload
 * each. LwoForm joins finished chunks in the order given. The builders check nothing, so a caller
 * can describe broken files too.
 */
#pragma once
// Builders of small model files for the model readers' tests, fuzz seeds
// and the seed tool: LightWave objects chunk by chunk, Metasequoia
// documents from records.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace qeltest::model {

using Bytes = std::vector<std::uint8_t>;

// Big-endian fields of a LightWave object.
class LwoBytes {
public:
    LwoBytes& U2(unsigned v) {
        bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
        bytes_.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    LwoBytes& U4(std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
        return *this;
    }
    LwoBytes& F4(float f) {
        // The float is copied bit for bit into an integer so that U4 can order its bytes; 1.0f is
        // 0x3F800000 and gives 3F 80 00 00.
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return U4(bits);
    }
    LwoBytes& Id(const char* id) {
        bytes_.insert(bytes_.end(), id, id + 4);
        return *this;
    }
    // Two bytes below 0xFF00, else four with a leading 0xFF.
    LwoBytes& VX(std::uint32_t v) { return v < 0xFF00 ? U2(v) : U4(0xFF000000u | v); }
    LwoBytes& S0(const std::string& s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        bytes_.push_back(0);
        // A string with its ending zero takes an even number of bytes: "ab" needs 3 and gets a pad
        // byte, "abc" needs 4 and gets none.
        if ((s.size() + 1) % 2 != 0) bytes_.push_back(0);
        return *this;
    }
    LwoBytes& Raw(const Bytes& b) {
        bytes_.insert(bytes_.end(), b.begin(), b.end());
        return *this;
    }
    const Bytes& Get() const { return bytes_; }

private:
    Bytes bytes_;
};

// A chunk (32-bit size) and a sub-chunk (16-bit size).
inline Bytes Chunk(const char* id, const Bytes& data) {
    // The size counts the payload alone, not the 8 bytes of id and size. No pad byte follows an
    // odd payload, so data should have an even length, as the builders below give it.
    return LwoBytes().Id(id).U4(static_cast<std::uint32_t>(data.size())).Raw(data).Get();
}
// The payload must stay below 65536 bytes, since U2 would cut a larger size.
inline Bytes SubChunk(const char* id, const Bytes& data) {
    return LwoBytes().Id(id).U2(static_cast<unsigned>(data.size())).Raw(data).Get();
}

// "FORM" size "LWO2" and the chunks.
inline Bytes LwoForm(const std::vector<Bytes>& chunks, const char* type = "LWO2") {
    // The type id is part of the body, so the FORM size is 4 plus the length of the chunks.
    LwoBytes body;
    body.Id(type);
    for (const Bytes& c : chunks) body.Raw(c);
    return LwoBytes()
        .Id("FORM")
        .U4(static_cast<std::uint32_t>(body.Get().size()))
        .Raw(body.Get())
        .Get();
}

inline Bytes Layr(unsigned number, const std::string& name = "", int parent = -1) {
    LwoBytes b;
    // Number, flags, a pivot at the origin, then the name. For "body" that is 2 + 2 + 12 + 6 = 22
    // bytes, and a parent adds 2.
    b.U2(number).U2(0).F4(0).F4(0).F4(0).S0(name);
    if (parent >= 0) b.U2(static_cast<unsigned>(parent));
    return Chunk("LAYR", b.Get());
}

inline Bytes Pnts(const std::vector<std::array<float, 3>>& points) {
    LwoBytes b;
    for (const auto& p : points) b.F4(p[0]).F4(p[1]).F4(p[2]);
    return Chunk("PNTS", b.Get());
}

inline Bytes Pols(const std::vector<std::vector<std::uint32_t>>& polygons,
                  const char* type = "FACE") {
    LwoBytes b;
    b.Id(type);
    for (const auto& polygon : polygons) {
        // LWO2 keeps the point count in the low ten bits of this word, so a polygon here can have
        // at most 1023 points.
        b.U2(static_cast<unsigned>(polygon.size()));
        for (std::uint32_t p : polygon) b.VX(p);
    }
    return Chunk("POLS", b.Get());
}

// {polygon, tag} pairs.
inline Bytes Ptag(const char* type,
                  const std::vector<std::pair<std::uint32_t, unsigned>>& entries) {
    LwoBytes b;
    b.Id(type);
    for (const auto& [polygon, tag] : entries) b.VX(polygon).U2(tag);
    return Chunk("PTAG", b.Get());
}

// The position in this list is the number that Ptag entries use, so the order of the tags must fit
// them.
inline Bytes Tags(const std::vector<std::string>& tags) {
    LwoBytes b;
    for (const std::string& t : tags) b.S0(t);
    return Chunk("TAGS", b.Get());
}

struct UvEntry {
    std::uint32_t point;
    float u, v;
};
inline Bytes VmapUv(const std::string& name, const std::vector<UvEntry>& entries) {
    LwoBytes b;
    // The 2 is the number of floats per entry, which has to match the F4 calls in the loop.
    b.Id("TXUV").U2(2).S0(name);
    for (const UvEntry& e : entries) b.VX(e.point).F4(e.u).F4(e.v);
    return Chunk("VMAP", b.Get());
}

struct WeightEntry {
    std::uint32_t point;
    float weight;
};
inline Bytes VmapWeight(const std::string& name, const std::vector<WeightEntry>& entries) {
    LwoBytes b;
    b.Id("WGHT").U2(1).S0(name);
    for (const WeightEntry& e : entries) b.VX(e.point).F4(e.weight);
    return Chunk("VMAP", b.Get());
}

struct PolyUvEntry {
    std::uint32_t point, polygon;
    float u, v;
};
inline Bytes VmadUv(const std::string& name, const std::vector<PolyUvEntry>& entries) {
    LwoBytes b;
    b.Id("TXUV").U2(2).S0(name);
    for (const PolyUvEntry& e : entries) b.VX(e.point).VX(e.polygon).F4(e.u).F4(e.v);
    return Chunk("VMAD", b.Get());
}

// A surface from its sub-chunks.
inline Bytes Surf(const std::string& name, const std::vector<Bytes>& subChunks) {
    LwoBytes b;
    b.S0(name).S0("");
    for (const Bytes& s : subChunks) b.Raw(s);
    return Chunk("SURF", b.Get());
}
inline Bytes SurfFloat(const char* id, float value) {
    // The trailing U2 is the envelope index of the value, with 0 for none.
    return SubChunk(id, LwoBytes().F4(value).U2(0).Get());
}
inline Bytes SurfColor(float r, float g, float b) {
    return SubChunk("COLR", LwoBytes().F4(r).F4(g).F4(b).U2(0).Get());
}
// A texture block on a channel naming a clip.
inline Bytes SurfBlock(const char* channel, std::uint32_t image) {
    // Built from the inside out, since each size must be known before its header is written. For
    // image 1 the CHAN takes 10 bytes, IMAP 18 and IMAG 8, so BLOK has a payload of 26.
    const Bytes chan = SubChunk("CHAN", LwoBytes().Id(channel).Get());
    const Bytes imap = SubChunk("IMAP", LwoBytes().S0("\x80").Raw(chan).Get());
    const Bytes imag = SubChunk("IMAG", LwoBytes().VX(image).Get());
    return SubChunk("BLOK", LwoBytes().Raw(imap).Raw(imag).Get());
}
// A clip; an empty file name leaves STIL out.
inline Bytes Clip(std::uint32_t index, const std::string& file) {
    LwoBytes b;
    b.U4(index);
    if (!file.empty()) b.Raw(SubChunk("STIL", LwoBytes().S0(file).Get()));
    return Chunk("CLIP", b.Get());
}

// A quad of two triangles on surfaces "A" and "B", with a UV map and a
// texture "skin.bmp" on "A".
inline Bytes SmallLwo() {
    // Polygon 0 has tag 0, "A", and polygon 1 has tag 1, "B". Surface "A" reaches "skin.bmp"
    // through image 1, the index of the clip.
    return LwoForm({Tags({"A", "B"}), Layr(0, "body"),
                    Pnts({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
                    Pols({{0, 1, 2}, {0, 2, 3}}), Ptag("SURF", {{0, 0}, {1, 1}}),
                    VmapUv("uv", {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 0, 1}}), Clip(1, "skin.bmp"),
                    Surf("A", {SurfFloat("DIFF", 0.8f), SurfBlock("COLR", 1)}),
                    Surf("B", {SurfColor(1, 0, 0)})});
}

// A skinned layer: two bones "root" and "arm" with weight maps.
inline Bytes SkinnedLwo(float w0, float w1, bool uv) {
    // Tags 0 and 1 name the bones, 2 and 3 the weight maps: bone 0 is "root" with "wroot", bone 1
    // is "arm" with "warm". The bone tags follow the BONE polygons because PTAG refers to the POLS
    // chunk before it. Only point 0 gets weights, w0 and w1; points 1 and 2 have none.
    std::vector<Bytes> chunks = {Tags({"root", "arm", "wroot", "warm"}),
                                 Layr(0),
                                 Pnts({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                 Pols({{0, 1, 2}}),
                                 Pols({{0, 1}, {1, 2}}, "BONE"),
                                 Ptag("BONE", {{0, 0}, {1, 1}}),
                                 Ptag("BNWT", {{0, 2}, {1, 3}}),
                                 VmapWeight("wroot", {{0, w0}}),
                                 VmapWeight("warm", {{0, w1}})};
    if (uv) chunks.push_back(VmapUv("uv", {{0, 0.5f, 0.25f}}));
    return LwoForm(chunks);
}

// Metasequoia documents.
struct MqoFace {
    MqoFace(std::vector<int> p, int m = -1, std::vector<float> u = {})
        : points(std::move(p)), material(m), uv(std::move(u)) {}
    std::vector<int> points;
    int material;           // -1 leaves M out
    std::vector<float> uv;  // empty leaves UV out
};
struct MqoObject {
    std::string name;
    std::vector<std::array<float, 3>> vertices;
    std::vector<MqoFace> faces;
};

// Prints the document with CRLF line ends in a fixed order: header, scene, materials, objects,
// Eof. Material lines go in as they are, and object names are not escaped, so a quote in a name
// would end it early.
inline std::string MqoText(const std::vector<std::string>& materialLines,
                           const std::vector<MqoObject>& objects) {
    std::string t = "Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\n";
    t += "Scene {\r\n\tpos 0 0 1500\r\n\tdirlights 1 {\r\n\t\tlight {\r\n\t\t}\r\n\t}\r\n}\r\n";
    if (!materialLines.empty()) {
        t += "Material " + std::to_string(materialLines.size()) + " {\r\n";
        for (const std::string& line : materialLines) t += "\t" + line + "\r\n";
        t += "}\r\n";
    }
    for (const MqoObject& o : objects) {
        t += "Object \"" + o.name + "\" {\r\n\tvisible 15\r\n\tcolor 0.5 0.5 0.5\r\n";
        t += "\tvertexattr {\r\n\t\tuid {\r\n\t\t}\r\n\t}\r\n";
        t += "\tvertex " + std::to_string(o.vertices.size()) + " {\r\n";
        for (const auto& v : o.vertices) {
            char line[128];
            std::snprintf(line, sizeof line, "\t\t%g %g %g\r\n", v[0], v[1], v[2]);
            t += line;
        }
        t += "\t}\r\n\tface " + std::to_string(o.faces.size()) + " {\r\n";
        for (const MqoFace& f : o.faces) {
            t += "\t\t" + std::to_string(f.points.size()) + " V(";
            for (std::size_t i = 0; i < f.points.size(); ++i) {
                if (i) t += ' ';
                t += std::to_string(f.points[i]);
            }
            t += ")";
            if (f.material >= 0) t += " M(" + std::to_string(f.material) + ")";
            // The floats are pairs of u and v in point order, so a triangle has six; a full line
            // reads 3 V(0 1 2) M(0) UV(0 0 1 0 1 1).
            if (!f.uv.empty()) {
                t += " UV(";
                for (std::size_t i = 0; i < f.uv.size(); ++i) {
                    char number[32];
                    std::snprintf(number, sizeof number, "%s%g", i ? " " : "", f.uv[i]);
                    t += number;
                }
                t += ")";
            }
            t += "\r\n";
        }
        t += "\t}\r\n}\r\n";
    }
    return t + "Eof\r\n";
}

inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// One material with a texture and one object of two triangles.
inline std::string SmallMqo() {
    return MqoText(
        {"\"skin\" col(1 1 1 1) dif(0.8) amb(0.6) emi(0) spc(0) power(5) tex(\"skin.bmp\")"},
        {{"body",
          {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
          {{{0, 1, 2}, 0, {0, 0, 1, 0, 1, 1}}, {{0, 2, 3}, 0, {0, 0, 1, 1, 0, 1}}}}});
}

}  // namespace qeltest::model
