#pragma once
// The material record the model parsers make and the drivers take.
// Colours are four floats from 0 to 1 with alpha first.

namespace QelSDK {

struct FLOATCOLOR {
    float a = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    bool operator==(const FLOATCOLOR&) const = default;
};

struct POLYGONMATERIAL {
    FLOATCOLOR diffuse;
    FLOATCOLOR ambient;
    FLOATCOLOR specular;
    FLOATCOLOR emissive;
    float power = 0.0f;
    bool operator==(const POLYGONMATERIAL&) const = default;
};

static_assert(sizeof(FLOATCOLOR) == 16);
static_assert(sizeof(POLYGONMATERIAL) == 68);

}  // namespace QelSDK
