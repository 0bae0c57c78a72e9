/*
 * Turns a parser's output into plain values that tests can compare, and checks builds of arbitrary
 * bytes for consistency. LoadAndBuild loads the bytes, builds one layer and looks up the vertex
 * layout for its format; the Built it returns uses that layout to find positions, normals and UVs
 * in the raw vertex bytes. BuildEverything takes the other route: it expects no particular result,
 * but holds each accepted layer to rules about its indices and triangles.
 */
#pragma once
// Reading back what a parser built.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "ModelFixtures.h"
#include "QelSDK/Graphic/ModelFile/QelModelData.h"
#include "QelSDK/Graphic/ModelFile/QelModelFileParser.h"
#include "QelSDK/Graphic/QelCustomVertexTemplate.h"
#include "QelTestSupport.h"

namespace qeltest::model {

struct Built {
    int result = -1;
    QelSDK::MODELDATA data;
    QelSDK::CUSTOMVERTEXDESC desc;

    // Without vertices the answer is -100, so a format check fails with a visible value instead of
    // reading through null.
    int Format() const { return data.vertices ? data.vertices->GetFormat() : -100; }
    int Count() const { return data.vertices ? data.vertices->GetCount() : 0; }
    // Needs built vertices and the desc that LoadAndBuild fills in; neither is checked.
    const std::uint8_t* At(int vertex, int offset) const {
        return data.vertices->GetData() + vertex * desc.stride + offset;
    }
    float Float(int vertex, int offset) const {
        float f;
        // Copied with memcpy, because the bytes need not be aligned for a float.
        std::memcpy(&f, At(vertex, offset), 4);
        return f;
    }
    std::array<float, 3> Position(int v) const {
        return {Float(v, desc.position), Float(v, desc.position + 4), Float(v, desc.position + 8)};
    }
    std::array<float, 3> Normal(int v) const {
        return {Float(v, desc.normal), Float(v, desc.normal + 4), Float(v, desc.normal + 8)};
    }
    std::array<float, 2> Uv(int v) const {
        return {Float(v, desc.texture), Float(v, desc.texture + 4)};
    }
    std::vector<int> Materials() const {
        std::vector<int> m;
        for (const auto& list : data.indices) m.push_back(list->GetMaterial());
        return m;
    }
    std::vector<std::uint16_t> Indices(std::size_t list) const {
        const auto& l = *data.indices[list];
        std::vector<std::uint16_t> out(static_cast<std::size_t>(l.GetCount()));
        std::memcpy(out.data(), l.GetData(), out.size() * 2);
        return out;
    }
};

// Loads the bytes and builds one layer; message boxes answer "go on".
inline Built LoadAndBuild(QelSDK::IModelFileParser& parser, const Bytes& bytes, int layer = 0) {
    Built b;
    EXPECT_EQ(parser.Load(bytes), 0);
    b.result = parser.Build(layer, b.data);
    if (b.data.vertices) {
        // Made after Build has returned, so it covers the layout lookup alone and Build's own
        // boxes stay with the caller's counter.
        MessageBoxAnswer quiet(7);
        b.desc = QelSDK::GetCustomVertexDesc(b.data.vertices->GetFormat());
    }
    return b;
}

// Every layer, -1 and the count, and every material: whatever the bytes,
// nothing is read outside what was built.
inline void BuildEverything(QelSDK::IModelFileParser& parser, const Bytes& bytes) {
    parser.Load(bytes);
    const int layers = parser.GetLayerCount();
    for (int layer = -1; layer <= layers; ++layer) {
        QelSDK::MODELDATA data;
        // A refusal is acceptable for any layer; only accepted ones are checked further.
        if (parser.Build(layer, data) != 0) continue;
        ASSERT_TRUE(data.vertices);
        const int count = data.vertices->GetCount();
        for (const auto& list : data.indices) {
            ASSERT_EQ(list->GetIndexSize(), 2);
            std::vector<std::uint16_t> idx(static_cast<std::size_t>(list->GetCount()));
            std::memcpy(idx.data(), list->GetData(), idx.size() * 2);
            for (std::uint16_t i : idx) ASSERT_LT(i, count);
            ASSERT_EQ(list->GetCount() % 3, 0);
        }
    }
    for (int m = 0; m < parser.GetMaterialCount(); ++m)
        parser.GetMaterial(static_cast<unsigned>(m));
}

}  // namespace qeltest::model
