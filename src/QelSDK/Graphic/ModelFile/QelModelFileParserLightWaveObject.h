#pragma once
// The reader of LightWave objects (an IFF "FORM" of type "LWO2"): layers
// with their points, polygons, tags and vertex maps, surfaces and image
// clips. Build turns one layer into triangles grouped by surface, in a
// vertex format chosen from the layer's bone weights and UV maps.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "QelSDK/Graphic/ModelFile/QelModelFileParser.h"

namespace QelSDK {

class CModelFileParserLightWaveObject : public IModelFileParser {
public:
    // The four characters of an identifier in file order.
    using ID4 = std::array<char, 4>;

    struct TAGENTRY {
        int polygon = 0;
        int tag = 0;
    };
    struct TAGLIST {
        ID4 type{};
        std::vector<TAGENTRY> entries;
    };
    struct POLYGONGROUP {
        // 0 FACE, 1 CURV, 2 PTCH, 3 MBAL, 4 BONE, -1 a type this reader
        // does not know (its polygons are not read).
        int type = -1;
        std::vector<std::vector<std::uint32_t>> polygons;
        std::vector<TAGLIST> tags;
    };
    struct UVENTRY {
        int point = 0;
        float u = 0.0f;
        float v = 0.0f;
    };
    struct UVMAP {
        std::string name;
        std::vector<UVENTRY> entries;
    };
    struct POLYUVENTRY {
        int point = 0;
        int polygon = 0;
        float u = 0.0f;
        float v = 0.0f;
    };
    // Applies to the polygons of the group it follows (-1: none yet).
    struct POLYUVMAP {
        std::string name;
        int group = -1;
        std::vector<POLYUVENTRY> entries;
    };
    struct WEIGHTENTRY {
        int point = 0;
        float weight = 0.0f;
    };
    struct WEIGHTMAP {
        std::string name;
        std::vector<WEIGHTENTRY> entries;
    };
    struct LAYER {
        std::uint16_t number = 0;
        std::uint16_t flags = 0;
        float pivot[3] = {};
        std::string name;
        std::uint16_t parent = 65535;
        std::vector<std::array<float, 3>> points;
        float boundingBox[6] = {};
        std::vector<POLYGONGROUP> groups;
        std::vector<UVMAP> uvMaps;
        std::vector<POLYUVMAP> polygonUvMaps;
        std::vector<WEIGHTMAP> weightMaps;
    };
    struct TEXTUREBLOCK {
        std::string ordinal;
        ID4 channel{};
        int image = 0;
    };
    struct SURFACE {
        std::string name;
        std::string source;
        float color[4] = {0.0f, 1.0f, 1.0f, 1.0f};  // alpha, red, green, blue
        float diffuse = 1.0f;
        float luminosity = 0.0f;
        float specular = 0.0f;
        float glossiness = 0.0f;
        std::vector<TEXTUREBLOCK> blocks;
    };
    struct CLIP {
        int index = 0;
        std::string fileName;
    };

    // 2 under 12 bytes, 3 not "FORM", 4 another form type, 0 "LWO2".
    int Probe(const std::vector<std::uint8_t>& bytes) override;
    IModelFileParser* Clone() override { return new CModelFileParserLightWaveObject(); }
    int Load(const std::vector<std::uint8_t>& bytes) override;
    int Reserved(int) override { return 0; }
    // 1 for a layer outside the layers, and after the report for a layer
    // with more than four influences on a point or more than 65536 vertices.
    int Build(int layer, MODELDATA& out) override;
    int GetLayerCount() override { return static_cast<int>(layers_.size()); }
    MODELMATERIAL GetMaterial(unsigned int material) override;
    int GetMaterialCount() override { return static_cast<int>(surfaces_.size()); }

    // The parsed contents, for checks.
    const std::vector<std::string>& Tags() const { return tags_; }
    const std::vector<LAYER>& Layers() const { return layers_; }
    const std::vector<SURFACE>& Surfaces() const { return surfaces_; }
    const std::vector<CLIP>& Clips() const { return clips_; }

private:
    class Reader;
    void ReadLayer(Reader& r);
    void ReadPoints(Reader& r);
    void ReadBoundingBox(Reader& r);
    void ReadPolygons(Reader& r);
    void ReadPolygonTags(Reader& r);
    void ReadTags(Reader& r);
    void ReadVertexMap(Reader& r);
    void ReadPolygonVertexMap(Reader& r);
    void ReadSurface(Reader& r);
    void ReadBlock(Reader& r, SURFACE& surface);
    void ReadClip(Reader& r);
    LAYER* CurrentLayer();

    std::vector<std::string> tags_;
    std::vector<LAYER> layers_;
    std::vector<SURFACE> surfaces_;
    std::vector<CLIP> clips_;
    int current_ = -1;
};

}  // namespace QelSDK
