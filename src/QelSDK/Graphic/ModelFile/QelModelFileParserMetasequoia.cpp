#include "QelSDK/Graphic/ModelFile/QelModelFileParserMetasequoia.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/ModelFile/QelDecimalText.h"
#include "QelSDK/Graphic/QelCustomVertexTemplate.h"
#include "QelSDK/Graphic/QelD3DXMath.h"

namespace QelSDK {

namespace {

constexpr std::size_t kMaxVertices = 65536;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0'; }
bool IsLead(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
std::string Unquote(std::string_view token) {
    if (token.size() < 2) return std::string();
    return std::string(token.substr(1, token.size() - 2));
}

struct ATTRIBUTE {
    std::string keyword;  // lower-cased
    std::vector<std::string_view> args;
};

}  // namespace

// A cursor over the text, which ends at the first NUL: nothing reads past
// it.
class CModelFileParserMetasequoia::Scanner {
public:
    explicit Scanner(const std::vector<std::uint8_t>& bytes) {
        const auto* begin = reinterpret_cast<const char*>(bytes.data());
        const void* nul = bytes.empty() ? nullptr : std::memchr(begin, 0, bytes.size());
        const std::size_t size =
            nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - begin) : bytes.size();
        text_.assign(begin, size);
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    // Characters up to a blank or a line end; a double-byte character is
    // never split.
    std::string_view Token() {
        while (IsBlank(Peek())) ++pos_;
        const std::size_t start = pos_;
        while (!AtEnd() && !IsBlank(Peek()) && !IsLineEnd(Peek())) {
            if (IsLead(Peek()) && pos_ + 1 < text_.size()) ++pos_;
            ++pos_;
        }
        return std::string_view(text_).substr(start, pos_ - start);
    }
    // The lower-cased first token of the line at the position, which stays.
    std::string PeekKeyword() {
        const std::size_t keep = pos_;
        const std::string keyword = ToLower(std::string(Token()));
        pos_ = keep;
        return keyword;
    }
    // Past the rest of the current token and its blanks, the number there;
    // 0 at the line's end.
    std::string_view ValueText() {
        while (!AtEnd() && !IsBlank(Peek()) && !IsLineEnd(Peek())) ++pos_;
        while (IsBlank(Peek())) ++pos_;
        const std::string_view rest = std::string_view(text_).substr(pos_);
        const std::size_t n = DecimalLength(rest, true);
        pos_ += n;
        return rest.substr(0, n);
    }
    int IntValue() { return ParseDecimalInt(ValueText()); }
    float FloatValue() { return ParseDecimalFloat(ValueText()); }

    void SkipLine() {
        while (!AtEnd() && Peek() != '\r' && Peek() != '\n') ++pos_;
        if (Peek() == '\r') ++pos_;
        if (Peek() == '\n') ++pos_;
    }
    // Skips the line and, when it opens blocks, every line up to the one
    // that closes them, that one included.
    void SkipBlock() {
        int depth = 0;
        do {
            depth += BraceBalance();
            SkipLine();
        } while (depth > 0 && !AtEnd());
    }
    // keyword(arguments) items up to the line's end.
    std::vector<ATTRIBUTE> Attributes() {
        std::vector<ATTRIBUTE> items;
        const std::string_view text(text_);
        for (;;) {
            while (IsBlank(Peek())) ++pos_;
            if (IsLineEnd(Peek())) break;
            const std::size_t start = pos_;
            while (!IsLineEnd(Peek()) && !IsBlank(Peek()) && Peek() != '(') {
                if (IsLead(Peek()) && pos_ + 1 < text_.size()) ++pos_;
                ++pos_;
            }
            ATTRIBUTE& item = items.emplace_back();
            item.keyword = ToLower(std::string(text.substr(start, pos_ - start)));
            if (Peek() != '(') continue;
            ++pos_;
            for (;;) {
                while (IsBlank(Peek())) ++pos_;
                if (Peek() == ')') {
                    ++pos_;
                    break;
                }
                if (IsLineEnd(Peek())) break;
                const std::size_t arg = pos_;
                while (!IsLineEnd(Peek()) && !IsBlank(Peek()) && Peek() != ')') {
                    if (IsLead(Peek()) && pos_ + 1 < text_.size()) ++pos_;
                    ++pos_;
                }
                item.args.push_back(text.substr(arg, pos_ - arg));
            }
        }
        return items;
    }

private:
    // Opening minus closing braces on the line at the position, outside
    // quotes.
    int BraceBalance() const {
        int balance = 0;
        bool quoted = false;
        for (std::size_t i = pos_; i < text_.size() && text_[i] != '\r' && text_[i] != '\n'; ++i) {
            const char c = text_[i];
            if (IsLead(c)) {
                ++i;
                continue;
            }
            if (c == '"') quoted = !quoted;
            if (quoted) continue;
            balance += c == '{';
            balance -= c == '}';
        }
        return balance;
    }

    std::string text_;
    std::size_t pos_ = 0;
};

int CModelFileParserMetasequoia::Probe(const std::vector<std::uint8_t>& bytes) {
    constexpr char kHeader[] = "Metasequoia Document";
    constexpr std::size_t kLength = sizeof kHeader - 1;
    if (bytes.size() < kLength) return 1;
    return std::memcmp(bytes.data(), kHeader, kLength) == 0 ? 0 : 2;
}

int CModelFileParserMetasequoia::Load(const std::vector<std::uint8_t>& bytes) {
    objects_.clear();
    materials_.clear();
    Scanner s(bytes);
    while (!s.AtEnd()) {
        const std::string keyword = s.PeekKeyword();
        if (keyword == "eof") break;
        if (keyword == "material") {
            ReadMaterials(s);
        } else if (keyword == "object") {
            ReadObject(s);
        } else {
            // The header lines, the scene and chunks this reader does not
            // take; blocks are passed over by their braces.
            s.SkipBlock();
        }
    }
    return 0;
}

void CModelFileParserMetasequoia::ReadMaterials(Scanner& s) {
    s.Token();
    const int count = s.IntValue();
    s.SkipLine();
    materials_.clear();
    // Never more records than there are lines.
    for (int i = 0; i < count && !s.AtEnd() && s.PeekKeyword() != "}"; ++i) {
        MATERIAL& m = materials_.emplace_back();
        m.name = Unquote(s.Token());
        for (const ATTRIBUTE& a : s.Attributes()) {
            const auto arg = [&](std::size_t k) {
                return k < a.args.size() ? ParseDecimalFloat(a.args[k]) : 0.0f;
            };
            if (a.keyword == "col") {
                for (std::size_t k = 0; k < 4; ++k) m.color[k] = arg(k);
            } else if (a.keyword == "dif") {
                m.diffuse = arg(0);
            } else if (a.keyword == "amb") {
                m.ambient = arg(0);
            } else if (a.keyword == "spc") {
                m.specular = arg(0);
            } else if (a.keyword == "emi") {
                m.emissive = arg(0);
            } else if (a.keyword == "power") {
                m.power = arg(0);
            } else if (a.keyword == "tex") {
                m.texture = a.args.empty() ? std::string() : Unquote(a.args[0]);
            }
        }
        s.SkipLine();
    }
    if (s.PeekKeyword() == "}") s.SkipLine();
}

void CModelFileParserMetasequoia::ReadObject(Scanner& s) {
    s.Token();
    OBJECT& object = objects_.emplace_back();
    object.name = Unquote(s.Token());
    s.SkipLine();
    while (!s.AtEnd()) {
        const std::string keyword = s.PeekKeyword();
        if (keyword == "}") {
            s.SkipLine();
            return;
        }
        if (keyword == "color") {
            s.Token();
            object.color[0] = 1.0f;
            for (int k = 1; k < 4; ++k) object.color[k] = s.FloatValue();
            s.SkipLine();
        } else if (keyword == "color_type") {
            s.Token();
            object.colorType = s.IntValue();
            s.SkipLine();
        } else if (keyword == "vertex") {
            s.Token();
            const int count = s.IntValue();
            s.SkipLine();
            object.vertices.clear();
            for (int i = 0; i < count && !s.AtEnd() && s.PeekKeyword() != "}"; ++i) {
                auto& p = object.vertices.emplace_back();
                for (float& c : p) c = s.FloatValue();
                s.SkipLine();
            }
            if (s.PeekKeyword() == "}") s.SkipLine();
        } else if (keyword == "face") {
            s.Token();
            const int count = s.IntValue();
            s.SkipLine();
            object.faces.clear();
            for (int i = 0; i < count && !s.AtEnd() && s.PeekKeyword() != "}"; ++i) {
                FACE& face = object.faces.emplace_back();
                const std::string_view first = s.Token();
                // Only triangles are built; the bound keeps a hostile
                // count from asking for a huge face.
                const int points = std::clamp(ParseDecimalInt(first), 0, 1024);
                face.points.assign(static_cast<std::size_t>(points), 0);
                face.uv.assign(static_cast<std::size_t>(points), {0.0f, 0.0f});
                for (const ATTRIBUTE& a : s.Attributes()) {
                    if (a.keyword == "v") {
                        for (std::size_t k = 0; k < face.points.size() && k < a.args.size(); ++k)
                            face.points[k] = ParseDecimalInt(a.args[k]);
                    } else if (a.keyword == "m") {
                        face.material = a.args.empty() ? 0 : ParseDecimalInt(a.args[0]);
                    } else if (a.keyword == "uv") {
                        for (std::size_t k = 0; k < face.uv.size(); ++k) {
                            if (2 * k < a.args.size())
                                face.uv[k][0] = ParseDecimalFloat(a.args[2 * k]);
                            if (2 * k + 1 < a.args.size())
                                face.uv[k][1] = ParseDecimalFloat(a.args[2 * k + 1]);
                        }
                    }
                }
                s.SkipLine();
            }
            if (s.PeekKeyword() == "}") s.SkipLine();
        } else {
            s.SkipBlock();
        }
    }
}

MODELMATERIAL CModelFileParserMetasequoia::GetMaterial(unsigned int n) {
    MODELMATERIAL result;
    result.material = std::make_shared<POLYGONMATERIAL>();
    const bool outside = n >= materials_.size();
    AssertReport(QEL_HERE, outside, SJIS("範囲外のマテリアルが参照されています %d"),
                 static_cast<int>(n));
    if (outside) return result;
    const MATERIAL& m = materials_[n];
    result.textureName = m.texture;
    POLYGONMATERIAL& p = *result.material;
    p.diffuse = {m.diffuse, m.diffuse, m.diffuse, m.diffuse};
    p.ambient = {m.ambient, m.ambient, m.ambient, m.ambient};
    p.specular = {m.specular, m.specular, m.specular, m.specular};
    p.emissive = {m.emissive, m.emissive, m.emissive, m.emissive};
    p.power = m.power;
    return result;
}

int CModelFileParserMetasequoia::Build(int objectNumber, MODELDATA& out) {
    const bool outside = objectNumber < 0 || objectNumber >= GetLayerCount();
    AssertReport(QEL_HERE, outside, SJIS("範囲外のオブジェクトです %d"), objectNumber);
    if (outside) return 1;
    const OBJECT& object = objects_[static_cast<std::size_t>(objectNumber)];
    if (object.faces.empty()) {
        AssertReport(QEL_HERE, true, SJIS("面のないオブジェクトです %d"), objectNumber);
        return 1;
    }
    const std::size_t vertexCount = object.vertices.size();
    if (vertexCount > kMaxVertices) {
        AssertReport(QEL_HERE, true, SJIS("頂点数が多すぎます %d"), static_cast<int>(vertexCount));
        return 1;
    }
    const auto materialOf = [&](const FACE& face) {
        return face.material >= 0 && static_cast<std::size_t>(face.material) < materials_.size()
                   ? face.material
                   : -1;
    };
    // Triangles whose points all lie in the object; others are skipped.
    const auto usable = [&](const FACE& face) {
        return face.points.size() == 3 &&
               std::all_of(face.points.begin(), face.points.end(), [&](int p) {
                   return p >= 0 && static_cast<std::size_t>(p) < vertexCount;
               });
    };

    const int format = materialOf(object.faces.front()) != -1 ? 11 : 10;
    const CUSTOMVERTEXDESC desc = GetCustomVertexDesc(format);
    const std::size_t stride = static_cast<std::size_t>(desc.stride);

    std::vector<D3DXVECTOR3> sum(vertexCount);
    std::vector<int> count(vertexCount, 0);
    for (const FACE& face : object.faces) {
        AssertReport(QEL_HERE, face.points.size() != 3,
                     SJIS("三角形以外のポリゴンが見つかりました"));
        if (!usable(face)) continue;
        const auto& a = object.vertices[static_cast<std::size_t>(face.points[0])];
        const auto& b = object.vertices[static_cast<std::size_t>(face.points[1])];
        const auto& c = object.vertices[static_cast<std::size_t>(face.points[2])];
        const D3DXVECTOR3 ca{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const D3DXVECTOR3 ba{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        D3DXVECTOR3 normal;
        D3DXVec3Cross(&normal, &ca, &ba);
        D3DXVec3Normalize(&normal, &normal);
        for (int p : face.points) {
            D3DXVECTOR3& s = sum[static_cast<std::size_t>(p)];
            s.x += normal.x;
            s.y += normal.y;
            s.z += normal.z;
            ++count[static_cast<std::size_t>(p)];
        }
    }

    std::vector<std::uint8_t> bytes(vertexCount * stride, 0);
    const auto put = [&](std::size_t vertex, int offset, std::initializer_list<float> values) {
        std::memcpy(bytes.data() + vertex * stride + static_cast<std::size_t>(offset),
                    values.begin(), values.size() * sizeof(float));
    };
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const auto& p = object.vertices[i];
        put(i, desc.position, {p[0], p[1], -p[2]});
        std::memset(bytes.data() + i * stride + static_cast<std::size_t>(desc.diffuse), 0xFF, 4);
        // A vertex no face uses keeps a zero normal.
        const float n = static_cast<float>(count[i]);
        if (count[i] != 0) put(i, desc.normal, {sum[i].x / n, sum[i].y / n, sum[i].z / n});
    }

    std::vector<bool> used(vertexCount, false);
    std::vector<std::array<float, 2>> uvOf(vertexCount, {0.0f, 0.0f});
    std::vector<std::uint16_t> pending;
    int runMaterial = materialOf(object.faces.front());
    const auto flush = [&] {
        if (!pending.empty())
            out.indices.push_back(
                std::make_shared<INDEXLIST_NORMAL>(std::move(pending), runMaterial));
        pending.clear();
    };
    for (const FACE& face : object.faces) {
        AssertReport(QEL_HERE, face.points.size() != 3, SJIS("３角形ポリゴン以外は作成できません"));
        if (!usable(face)) continue;
        if (materialOf(face) != runMaterial) {
            flush();
            runMaterial = materialOf(face);
        }
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t vertex = static_cast<std::size_t>(face.points[k]);
            if (desc.texture < 0) {
                pending.push_back(static_cast<std::uint16_t>(vertex));
                continue;
            }
            const auto& uv = face.uv[k];
            if (!used[vertex] || uvOf[vertex] == uv) {
                used[vertex] = true;
                uvOf[vertex] = uv;
                put(vertex, desc.texture, {uv[0], uv[1]});
                pending.push_back(static_cast<std::uint16_t>(vertex));
                continue;
            }
            const std::size_t added = bytes.size() / stride;
            if (added >= kMaxVertices) {
                AssertReport(QEL_HERE, true, SJIS("頂点数が多すぎます %d"),
                             static_cast<int>(added) + 1);
                out.indices.clear();
                return 1;
            }
            bytes.resize(bytes.size() + stride);
            std::memcpy(bytes.data() + added * stride, bytes.data() + vertex * stride, stride);
            put(added, desc.texture, {uv[0], uv[1]});
            pending.push_back(static_cast<std::uint16_t>(added));
        }
    }
    flush();
    const int total = static_cast<int>(bytes.size() / stride);
    out.vertices = std::make_shared<VERTEXLIST_NORMAL>(format, total, std::move(bytes));
    return 0;
}

}  // namespace QelSDK
