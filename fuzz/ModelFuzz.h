#pragma once
// A model reader over arbitrary bytes: Probe, Load, Build of every layer
// or object (and of -1 and the count), GetMaterial of every material.

#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzQuiet.h"
#include "QelSDK/Graphic/ModelFile/QelModelFileParser.h"

namespace modelfuzz {

template <class Parser>
int Run(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    Parser parser;
    parser.Probe(bytes);
    parser.Load(bytes);
    const int layers = parser.GetLayerCount();
    for (int layer = -1; layer <= layers; ++layer) {
        QelSDK::MODELDATA model;
        if (parser.Build(layer, model) != 0 || !model.vertices) continue;
        const int count = model.vertices->GetCount();
        for (const auto& list : model.indices) {
            std::vector<std::uint16_t> indices(static_cast<std::size_t>(list->GetCount()));
            std::memcpy(indices.data(), list->GetData(), indices.size() * 2);
            for (std::uint16_t i : indices)
                if (i >= count) __builtin_trap();
        }
    }
    for (int m = 0; m < parser.GetMaterialCount(); ++m)
        parser.GetMaterial(static_cast<unsigned>(m));
    return 0;
}

}  // namespace modelfuzz
