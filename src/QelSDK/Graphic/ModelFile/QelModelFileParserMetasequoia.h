#pragma once
// The reader of Metasequoia documents (Shift-JIS text beginning
// "Metasequoia Document"): materials and objects with their vertices and
// triangles. Build splits a vertex where faces give it other texture
// coordinates and makes one index list per run of faces of one material.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "QelSDK/Graphic/ModelFile/QelModelFileParser.h"

namespace QelSDK {

class CModelFileParserMetasequoia : public IModelFileParser {
public:
    struct FACE {
        std::vector<int> points;
        std::vector<std::array<float, 2>> uv;
        int material = -1;
    };
    struct OBJECT {
        std::string name;
        std::vector<std::array<float, 3>> vertices;
        std::vector<FACE> faces;
        float color[4] = {};  // alpha, red, green, blue
        int colorType = 0;
    };
    struct MATERIAL {
        std::string name;
        std::string texture;
        float color[4] = {};  // red, green, blue, alpha
        float diffuse = 0.0f;
        float ambient = 0.0f;
        float specular = 0.0f;
        float emissive = 0.0f;
        float power = 0.0f;
    };

    // 1 under 20 bytes, 0 "Metasequoia Document", else 2.
    int Probe(const std::vector<std::uint8_t>& bytes) override;
    IModelFileParser* Clone() override { return new CModelFileParserMetasequoia(); }
    int Load(const std::vector<std::uint8_t>& bytes) override;
    int Reserved(int) override { return 0; }
    // 1 for an object outside the objects, one without faces, or one with
    // more than 65536 vertices once split.
    int Build(int object, MODELDATA& out) override;
    int GetLayerCount() override { return static_cast<int>(objects_.size()); }
    MODELMATERIAL GetMaterial(unsigned int material) override;
    int GetMaterialCount() override { return static_cast<int>(materials_.size()); }

    const std::vector<OBJECT>& Objects() const { return objects_; }
    const std::vector<MATERIAL>& Materials() const { return materials_; }

private:
    class Scanner;
    void ReadMaterials(Scanner& s);
    void ReadObject(Scanner& s);

    std::vector<OBJECT> objects_;
    std::vector<MATERIAL> materials_;
};

}  // namespace QelSDK
