/*
 * Cuts the logo into a grid of squares and flies them apart. Build lays out six vertices and one
 * velocity for each shard, in the same order, and Move relies on that order to find a vertex's
 * velocity by division. Build replaces all earlier shards, so it can be called again.
 */
#include "scene/Logo/LogoShards.h"

#include "QelSDK/Auxiliary/QelRandom.h"

using namespace QelSDK;

int LogoShards::CountFor(float size) {
    // Rounds to whole pixels, then up to whole shards: 256 pixels give (256 + 9) / 10 = 26.
    return (static_cast<int>(size + 0.5f) + kShardSize - 1) / kShardSize;
}

void LogoShards::Build(float s) {
    const float w = 512.0f * s, h = 512.0f * s;
    const float left = 470.0f - 350.0f * s;
    const float top = 20.0f + 420.0f * s;
    columns_ = CountFor(w);
    rows_ = CountFor(h);
    // The logo is spread evenly over the grid, so at scale 0.5 its 256 pixels cover 26 shards, or
    // 260 units. A count of zero must not be divided by.
    const float du = 1.0f / static_cast<float>(columns_ > 0 ? columns_ : 1);
    const float dv = 1.0f / static_cast<float>(rows_ > 0 ? rows_ : 1);
    const std::size_t shards = static_cast<std::size_t>(columns_) * rows_;
    vertices_.assign(shards * kVerticesPerShard, VERTEX_XYZ_DIFFUSE_TEX2{});
    velocities_.assign(shards, D3DXVECTOR3{});
    const int spread = static_cast<int>((w + h) * 0.25f);
    const std::uint32_t white = 0xFFFFFFFFu;
    // Exactly columns x rows shards: a loop over the pixel width would make
    // one shard too many a row whenever the width is a multiple of 10.
    std::size_t i = 0;
    for (int row = 0; row < rows_; ++row) {
        const float y = static_cast<float>(row * kShardSize);
        const float v0 = static_cast<float>(row) * dv, v1 = static_cast<float>(row + 1) * dv;
        for (int col = 0; col < columns_; ++col, ++i) {
            const float x = static_cast<float>(col * kShardSize);
            const float u0 = static_cast<float>(col) * du, u1 = static_cast<float>(col + 1) * du;
            // World y points up while rows count downwards, so y is subtracted.
            const float l = left + x, r = l + kShardSize;
            const float t = top - y, b = t - kShardSize;
            // The first texture pair spans the whole mask on each shard; the second picks this
            // shard's part of the logo.
            const VERTEX_XYZ_DIFFUSE_TEX2 topLeft{l, t, 0, white, 0, 0, u0, v0};
            const VERTEX_XYZ_DIFFUSE_TEX2 bottomLeft{l, b, 0, white, 0, 1, u0, v1};
            const VERTEX_XYZ_DIFFUSE_TEX2 topRight{r, t, 0, white, 1, 0, u1, v0};
            const VERTEX_XYZ_DIFFUSE_TEX2 bottomRight{r, b, 0, white, 1, 1, u1, v1};
            VERTEX_XYZ_DIFFUSE_TEX2* v = &vertices_[i * kVerticesPerShard];
            v[0] = topLeft, v[1] = bottomLeft, v[2] = topRight;
            v[3] = bottomLeft, v[4] = topRight, v[5] = bottomRight;

            // Points from the logo's middle to the shard's corner in downward y, hence the minus
            // sign below; normalising leaves the speed, 11 to 13 units a frame, to set the length.
            D3DXVECTOR3 direction{x - w / 2, y - h / 2,
                                  static_cast<float>(RandRange(-spread, spread))};
            D3DXVec3Normalize(&direction, &direction);
            const float speed = static_cast<float>(RandRange(1000, 3000)) * 0.001f + 10.0f;
            velocities_[i] =
                D3DXVECTOR3{direction.x * speed, -direction.y * speed, direction.z * speed};
        }
    }
}

void LogoShards::Move(std::uint8_t alpha) {
    const std::uint32_t colour = static_cast<std::uint32_t>(alpha) << 24 | 0x00FFFFFFu;
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        // Six vertices in a row share one velocity, so a shard keeps its shape: vertices 6 to 11
        // use velocity 1.
        const D3DXVECTOR3& d = velocities_[i / kVerticesPerShard];
        VERTEX_XYZ_DIFFUSE_TEX2& v = vertices_[i];
        v.x += d.x;
        v.y += d.y;
        v.z += d.z;
        v.color = colour;
    }
}
