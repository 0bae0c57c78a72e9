#pragma once
// The engine's vertex layouts: packed records of 32-bit fields in the
// order position, blend weights, normal, diffuse colour, texture pairs.
// In the blended layouts (13 to 20) the last position-blend value of XYZBn
// holds four bone indices in bytes, so XYZBn carries n - 1 weights.

#include <cstdint>

namespace QelSDK {

enum FVF : std::int32_t {
    FVF_XYZRHW_DIFFUSE = 0,
    FVF_XYZRHW_DIFFUSE_TEX1 = 1,
    FVF_XYZRHW_DIFFUSE_TEX2 = 2,
    FVF_XYZRHW_DIFFUSE_TEX3 = 3,
    FVF_XYZRHW_DIFFUSE_TEX4 = 4,
    FVF_XYZ_DIFFUSE = 5,
    FVF_XYZ_DIFFUSE_TEX1 = 6,
    FVF_XYZ_DIFFUSE_TEX2 = 7,
    FVF_XYZ_DIFFUSE_TEX3 = 8,
    FVF_XYZ_DIFFUSE_TEX4 = 9,
    FVF_XYZ_NORMAL_DIFFUSE = 10,
    FVF_XYZ_NORMAL_DIFFUSE_TEX1 = 11,
    FVF_XYZ_NORMAL_DIFFUSE_TEX2 = 12,
    FVF_XYZB1_NORMAL_DIFFUSE = 13,
    FVF_XYZB2_NORMAL_DIFFUSE = 14,
    FVF_XYZB3_NORMAL_DIFFUSE = 15,
    FVF_XYZB4_NORMAL_DIFFUSE = 16,
    FVF_XYZB1_NORMAL_DIFFUSE_TEX1 = 17,
    FVF_XYZB2_NORMAL_DIFFUSE_TEX1 = 18,
    FVF_XYZB3_NORMAL_DIFFUSE_TEX1 = 19,
    FVF_XYZB4_NORMAL_DIFFUSE_TEX1 = 20,
};

inline constexpr int kFVFCount = 21;

// Direct3D's flexible-vertex flags.
inline constexpr std::uint32_t kD3DFVF_XYZ = 0x002;
inline constexpr std::uint32_t kD3DFVF_XYZRHW = 0x004;
inline constexpr std::uint32_t kD3DFVF_XYZB1 = 0x006;
inline constexpr std::uint32_t kD3DFVF_XYZB2 = 0x008;
inline constexpr std::uint32_t kD3DFVF_XYZB3 = 0x00A;
inline constexpr std::uint32_t kD3DFVF_XYZB4 = 0x00C;
inline constexpr std::uint32_t kD3DFVF_NORMAL = 0x010;
inline constexpr std::uint32_t kD3DFVF_DIFFUSE = 0x040;
inline constexpr std::uint32_t kD3DFVF_TEX1 = 0x100;
inline constexpr std::uint32_t kD3DFVF_TEX2 = 0x200;
inline constexpr std::uint32_t kD3DFVF_TEX3 = 0x300;
inline constexpr std::uint32_t kD3DFVF_TEX4 = 0x400;
inline constexpr std::uint32_t kD3DFVF_LASTBETA_UBYTE4 = 0x1000;

// The Direct3D flags of a layout; any other number is reported
// ("識別できないFVF %d") and gives 0.
std::uint32_t GetFVFFlags(FVF fvf);
// Bytes of one vertex of a layout; any other number is reported and
// gives 0.
int GetFVFStride(FVF fvf);

// The vertex records of the layouts the engine's own draws use.
struct VERTEX_XYZRHW_DIFFUSE {  // FVF 0
    float x, y, z, rhw;
    std::uint32_t color;
};
struct VERTEX_XYZRHW_DIFFUSE_TEX1 {  // FVF 1
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};
struct VERTEX_XYZ_DIFFUSE {  // FVF 5
    float x, y, z;
    std::uint32_t color;
};
struct VERTEX_XYZ_DIFFUSE_TEX1 {  // FVF 6
    float x, y, z;
    std::uint32_t color;
    float u, v;
};
struct VERTEX_XYZ_DIFFUSE_TEX2 {  // FVF 7
    float x, y, z;
    std::uint32_t color;
    float u0, v0, u1, v1;
};

static_assert(sizeof(VERTEX_XYZRHW_DIFFUSE) == 20);
static_assert(sizeof(VERTEX_XYZRHW_DIFFUSE_TEX1) == 28);
static_assert(sizeof(VERTEX_XYZ_DIFFUSE) == 16);
static_assert(sizeof(VERTEX_XYZ_DIFFUSE_TEX1) == 24);
static_assert(sizeof(VERTEX_XYZ_DIFFUSE_TEX2) == 32);

}  // namespace QelSDK
