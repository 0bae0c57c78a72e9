#pragma once
// The engine's own vocabulary of render and stage states, primitive kinds
// and lights, as the video-card drivers take them. Each driver maps the
// values onto its device; the Direct3D 9 value each stands for is given
// beside it.

#include <cstdint>

namespace QelSDK {

enum TEXTUREOP : std::int32_t {
    TEXTUREOP_DISABLE = 0,       // 1
    TEXTUREOP_SELECTARG1 = 1,    // 2
    TEXTUREOP_SELECTARG2 = 2,    // 3
    TEXTUREOP_MODULATE = 3,      // 4
    TEXTUREOP_MODULATE2X = 4,    // 5
    TEXTUREOP_MODULATE4X = 5,    // 6
    TEXTUREOP_ADD = 6,           // 7
    TEXTUREOP_ADDSIGNED = 7,     // 8
    TEXTUREOP_ADDSIGNED2X = 8,   // 9
    TEXTUREOP_SUBTRACT = 9,      // 10
    TEXTUREOP_ADDSMOOTH = 10,    // 11
    TEXTUREOP_DOTPRODUCT3 = 11,  // 24
};

enum TEXTUREARG : std::int32_t {
    TEXTUREARG_CURRENT = 0,  // 1
    TEXTUREARG_DIFFUSE = 1,  // 0
    TEXTUREARG_TEXTURE = 2,  // 2
};

enum TEXTUREFILTER : std::int32_t {
    TEXTUREFILTER_POINT = 0,        // 1
    TEXTUREFILTER_LINEAR = 1,       // 2
    TEXTUREFILTER_ANISOTROPIC = 2,  // 3
};

enum TEXTUREADDRESS : std::int32_t {
    TEXTUREADDRESS_WRAP = 0,        // 1
    TEXTUREADDRESS_MIRROR = 1,      // 2
    TEXTUREADDRESS_CLAMP = 2,       // 3
    TEXTUREADDRESS_BORDER = 3,      // 4
    TEXTUREADDRESS_MIRRORONCE = 4,  // 5
};

// Blend factors.
enum BLENDMODE : std::int32_t {
    BLENDMODE_SRCCOLOR = 0,      // 3
    BLENDMODE_INVSRCCOLOR = 1,   // 4
    BLENDMODE_DESTCOLOR = 2,     // 9
    BLENDMODE_INVDESTCOLOR = 3,  // 10
    BLENDMODE_SRCALPHA = 4,      // 5
    BLENDMODE_INVSRCALPHA = 5,   // 6
    BLENDMODE_DESTALPHA = 6,     // 7
    BLENDMODE_INVDESTALPHA = 7,  // 8
    BLENDMODE_ZERO = 8,          // 1
    BLENDMODE_ONE = 9,           // 2
};

enum BLENDOP : std::int32_t {
    BLENDOP_ADD = 0,          // 1
    BLENDOP_SUBTRACT = 1,     // 2
    BLENDOP_REVSUBTRACT = 2,  // 3
    BLENDOP_MIN = 3,          // 4
    BLENDOP_MAX = 4,          // 5
};

enum CULLMODE : std::int32_t {
    CULLMODE_NONE = 0,  // 1
    CULLMODE_CW = 1,    // 2
    CULLMODE_CCW = 2,   // 3
};

// The same numbers as Direct3D.
enum CMPFUNC : std::int32_t {
    CMPFUNC_NEVER = 1,
    CMPFUNC_LESS = 2,
    CMPFUNC_EQUAL = 3,
    CMPFUNC_LESSEQUAL = 4,
    CMPFUNC_GREATER = 5,
    CMPFUNC_NOTEQUAL = 6,
    CMPFUNC_GREATEREQUAL = 7,
    CMPFUNC_ALWAYS = 8,
};

enum FILLMODE : std::int32_t {
    FILLMODE_POINT = 0,      // 1
    FILLMODE_WIREFRAME = 1,  // 2
    FILLMODE_SOLID = 2,      // 3
};

enum MATERIALSOURCE : std::int32_t {
    MATERIALSOURCE_MATERIAL = 0,  // 0
    MATERIALSOURCE_COLOR1 = 1,    // 1
    MATERIALSOURCE_COLOR2 = 2,    // 2
};

// 1 to 4 go with the blended vertex layouts XYZB1 to XYZB4, with indexed
// vertex blending on; 0 turns blending off.
enum VERTEXBLEND : std::int32_t {
    VERTEXBLEND_DISABLE = 0,   // 0, indexed blending off
    VERTEXBLEND_0WEIGHTS = 1,  // 256
    VERTEXBLEND_1WEIGHTS = 2,  // 1
    VERTEXBLEND_2WEIGHTS = 3,  // 2
    VERTEXBLEND_3WEIGHTS = 4,  // 3
};

enum PRIMITIVETYPE : std::int32_t {
    PRIMITIVETYPE_POINTLIST = 0,      // 1
    PRIMITIVETYPE_LINELIST = 1,       // 2
    PRIMITIVETYPE_LINESTRIP = 2,      // 3
    PRIMITIVETYPE_TRIANGLELIST = 3,   // 4
    PRIMITIVETYPE_TRIANGLESTRIP = 4,  // 5
    PRIMITIVETYPE_TRIANGLEFAN = 5,    // 6
};

// The same numbers as Direct3D.
enum LIGHTTYPE : std::int32_t {
    LIGHTTYPE_POINT = 1,
    LIGHTTYPE_SPOT = 2,
    LIGHTTYPE_DIRECTIONAL = 3,
};

}  // namespace QelSDK
