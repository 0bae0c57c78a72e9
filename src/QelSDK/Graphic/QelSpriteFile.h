#pragma once
// A sprite definition file (tagged data) cut into ready-to-draw triangle
// lists: rectangles of one image, sprites made of such rectangles placed
// around an origin, and animations of sprites with jumps for loops.
//   #filename "cursor.png"          image, relative to the file's folder
//   #rect 0, 0, 0, 16, 16           index, left, top, right, bottom
//   #sprite 0, 1, 1, 0, 0, 0        index, origin x, y, then x, y, rect ...
//   #animation 0, 0, 10, 1, 10, "jump", 0
// Loaded files are shared through a cache keyed by the lower-cased path
// while any holder keeps them. Sprite files are outside input: indices
// outside 0-65535, a sprite before the image and parts of unknown
// rectangles are reported and skipped. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Graphic/QelFVF.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

namespace QelSDK {

// {x, y, z, colour B G R A, u, v}: vertex layout 6. Coordinates are pixels
// from the sprite's origin with y upward, three vertices per triangle.
using SPRITEVERTEX = VERTEX_XYZ_DIFFUSE_TEX1;
using SPRITEVERTEXLIST = std::vector<SPRITEVERTEX>;

// One step of an animation: a sprite shown for some frames, or a jump
// (sprite -1) to the step whose index is `frames`.
struct SPRITESTEP {
    std::int32_t sprite = 0;
    std::int32_t frames = 0;
    bool IsJump() const { return sprite == -1; }
};
using SPRITESTEPLIST = std::vector<SPRITESTEP>;

inline constexpr int kSpriteMaxIndex = 65535;

struct SPRITEFILE {
    CTextuerImage image;
    std::vector<SPRITEVERTEXLIST> sprites;
    std::vector<SPRITESTEPLIST> animations;
    std::vector<RECT> rects;
};

// What a sprite draw takes: the file (for its texture) and one vertex list.
struct SPRITEFRAME {
    const SPRITEFILE* file = nullptr;
    const SPRITEVERTEXLIST* vertices = nullptr;
    bool IsEmpty() const { return !file || !vertices || vertices->empty(); }
};

class CSpriteFile {
public:
    CSpriteFile() = default;
    ~CSpriteFile() { Release(); }
    CSpriteFile(const CSpriteFile&) = delete;
    CSpriteFile& operator=(const CSpriteFile&) = delete;

    // 0 loaded or shared; 1 the file was not read or not parsed; 2 its
    // filename value is empty; 3 the image failed to load.
    int Load(const std::string& path);
    void Release();
    bool IsLoaded() const { return !fileName_.empty(); }
    const std::string& GetFileName() const { return fileName_; }
    const std::shared_ptr<SPRITEFILE>& GetData() const { return data_; }

    // "まだ読み込んでいません" when not loaded, "範囲外です %d" past the end;
    // both then answer an empty list.
    const SPRITESTEPLIST& GetAnimation(unsigned int n) const;
    const SPRITEVERTEXLIST& GetSprite(unsigned int n) const;
    SPRITEFRAME GetFrame(unsigned int n) const;

private:
    std::shared_ptr<SPRITEFILE> data_;
    std::string fileName_;
};

// The number of cached sprite files (for checks).
std::size_t GetSpriteCacheCount();

}  // namespace QelSDK
