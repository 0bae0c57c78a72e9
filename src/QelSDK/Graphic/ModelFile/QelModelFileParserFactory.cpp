/*
 * Holds one prototype parser per format and gives each file a clone of the first whose Probe
 * answers 0, so the contents of one file never land in a prototype. The shared factory slot is
 * empty until the setter fills it.
 */
#include "QelSDK/Graphic/ModelFile/QelModelFileParserFactory.h"

#include "QelSDK/Graphic/ModelFile/QelModelFileParserLightWaveObject.h"
#include "QelSDK/Graphic/ModelFile/QelModelFileParserMetasequoia.h"

namespace QelSDK {

namespace {
std::shared_ptr<CModelFileParserFactory>& FactorySlot() {
    static std::shared_ptr<CModelFileParserFactory> factory;
    return factory;
}
}  // namespace

CModelFileParserFactory::CModelFileParserFactory() {
    prototypes_["mqa"] = std::make_shared<CModelFileParserMetasequoia>();
    prototypes_["lwo"] = std::make_shared<CModelFileParserLightWaveObject>();
}

int CModelFileParserFactory::CreateParser(const std::vector<std::uint8_t>& bytes,
                                          std::shared_ptr<IModelFileParser>& out) const {
    // The map runs in key order, not insertion order, so the spelling of a new key decides when
    // its parser is asked.
    for (const auto& [key, prototype] : prototypes_) {
        if (prototype->Probe(bytes) != 0) continue;
        out.reset(prototype->Clone());
        return 0;
    }
    return 1;
}

std::shared_ptr<CModelFileParserFactory> GetModelFileParserFactory() { return FactorySlot(); }

void SetModelFileParserFactory(std::shared_ptr<CModelFileParserFactory> factory) {
    FactorySlot() = std::move(factory);
}

}  // namespace QelSDK
