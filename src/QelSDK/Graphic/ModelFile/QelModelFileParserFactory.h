#pragma once
// Picks the model parser for a file by letting each prototype probe its
// bytes (the LightWave object reader first, then the Metasequoia one); no
// file extension is compared. The render device publishes one factory.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Graphic/ModelFile/QelModelFileParser.h"

namespace QelSDK {

class CModelFileParserFactory {
public:
    CModelFileParserFactory();
    virtual ~CModelFileParserFactory() = default;
    // 0 and a new parser in out; 1 when no parser knows the bytes (out is
    // left as it was).
    int CreateParser(const std::vector<std::uint8_t>& bytes,
                     std::shared_ptr<IModelFileParser>& out) const;

private:
    std::map<std::string, std::shared_ptr<IModelFileParser>> prototypes_;
};

std::shared_ptr<CModelFileParserFactory> GetModelFileParserFactory();
void SetModelFileParserFactory(std::shared_ptr<CModelFileParserFactory> factory);

}  // namespace QelSDK
