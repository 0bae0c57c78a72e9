#pragma once
// The logo cut into 10 x 10 pixel shards for the burst: two triangles a
// shard, each showing its part of the logo through the shard mask, and a
// velocity a shard that carries it away from the logo's middle towards or
// past the viewer. Coordinates are those of the logo scene's camera (y
// upwards, z = 0 the screen plane).
//
//   shards.Build(scale);        // at the burst
//   each frame: shards.Move(alpha);
//   driver.DrawPrimitiveUP(shards.Vertices().data(), TRIANGLELIST, shards.TriangleCount(), 32);

#include <cstdint>
#include <vector>

#include "QelSDK/Graphic/QelD3DXMath.h"
#include "QelSDK/Graphic/QelFVF.h"

class LogoShards {
public:
    static constexpr int kShardSize = 10;
    static constexpr int kVerticesPerShard = 6;

    // Cuts the logo as drawn at `scale` (512 x 512 pixels times the scale,
    // its point (350, 420) at screen (470, 460)) into exactly
    // columns x rows shards, row by row from the top.
    void Build(float scale);
    // Every vertex on by its shard's velocity, with `alpha` as its alpha.
    void Move(std::uint8_t alpha);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int TriangleCount() const { return static_cast<int>(vertices_.size()) / 3; }
    const std::vector<QelSDK::VERTEX_XYZ_DIFFUSE_TEX2>& Vertices() const { return vertices_; }
    const std::vector<QelSDK::D3DXVECTOR3>& Velocities() const { return velocities_; }

    // Shards along a side of `size` pixels (rounded to whole pixels).
    static int CountFor(float size);

private:
    std::vector<QelSDK::VERTEX_XYZ_DIFFUSE_TEX2> vertices_;
    std::vector<QelSDK::D3DXVECTOR3> velocities_;
    int columns_ = 0;
    int rows_ = 0;
};
