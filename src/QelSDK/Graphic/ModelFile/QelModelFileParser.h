#pragma once
// A reader of one model-file format. A parser holds one file's contents
// between Load and Build:
//   Probe(bytes) == 0 -> Clone() -> Load(bytes) -> Build(layer, data)...
//   GetMaterial(m) for m below GetMaterialCount().
// Every reader takes bytes anyone can hand the program: counts, sizes and
// numbers are checked against the bytes present before they are used.

#include <cstdint>
#include <vector>

#include "QelSDK/Graphic/ModelFile/QelModelData.h"

namespace QelSDK {

class IModelFileParser {
public:
    virtual ~IModelFileParser() = default;
    // 0 when the bytes are this parser's format, else a reason.
    virtual int Probe(const std::vector<std::uint8_t>& bytes) = 0;
    // A new, empty parser of the same kind.
    virtual IModelFileParser* Clone() = 0;
    // 0 when parsed.
    virtual int Load(const std::vector<std::uint8_t>& bytes) = 0;
    // Does nothing and answers 0.
    virtual int Reserved(int argument) = 0;
    // 0 built; 1 when the layer or object cannot be built.
    virtual int Build(int layer, MODELDATA& out) = 0;
    virtual int GetLayerCount() = 0;
    virtual MODELMATERIAL GetMaterial(unsigned int material) = 0;
    virtual int GetMaterialCount() = 0;
};

}  // namespace QelSDK
