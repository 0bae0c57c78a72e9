#pragma once
// A character picture whose eye and mouth cells can show any of their
// patterns: the eyes blink at random intervals and the mouth moves while
// the layer's voice is loud. Built from a stand description (tagged data:
// "filename", "std", "eye", "voice", "eyepos", "voicepos", "eyepattern",
// "voicepattern", "offset", "drawmode") as a 28-vertex mesh whose origin is
// the base point.
//
//   STANDDESCRIPTION d;  ParseStandDescription(parser, d);
//   picture.Load(folder, d, baseX, baseY);   // or Build(d, w, h, ...)
//   each frame: picture.BlinkStep(); picture.MouthStep(); picture.Draw(...)
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "QelSDK/Graphic/QelFVF.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

struct STANDRECT {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// One step of an eye or mouth sequence; a list ends with frames 0.
struct STANDSTEP {
    std::int16_t pattern;
    std::uint16_t frames;
};

// What a stand description says, in texture pixels.
struct STANDDESCRIPTION {
    std::string fileName;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::vector<STANDRECT> eyes, mouths;  // pattern rectangles in pixels
    int eyeX0 = 0, eyeY0 = 0, eyeX1 = 1, eyeY1 = 1;
    int mouthX0 = 0, mouthY0 = 0, mouthX1 = 1, mouthY1 = 1;
    bool hasEyes = false, hasMouth = false;
    int noBlink = 0;
    int mouthSet = 0;
    float offsetX = 0, offsetY = 0;
    bool overlay = false;
};

// Reads the tags of a description; tags with too few values, and "eye" and
// "voice" indices outside 0-255, are reported and skipped.
void ParseStandDescription(QelSDK::CDataFileParser& parser, STANDDESCRIPTION& out);

// The process-wide offset list: key text to base point. Tags without a
// text and two numbers are skipped.
class CStandOffsetList {
public:
    static CStandOffsetList& Get();
    void Read(QelSDK::CDataFileParser& parser);
    bool IsEmpty() const { return table_.empty(); }
    void Clear() { table_.clear(); }
    bool Find(const std::string& key, float& x, float& y) const;
    // The key of a description path: the 8 characters before its last 4,
    // the 5th to 7th of them as "X"; empty for a path under 12 characters.
    static std::string KeyOf(const std::string& path);

private:
    std::map<std::string, std::pair<int, int>> table_;
};

class CStandPicture {
public:
    static constexpr int kVertexCount = 28;
    static const STANDSTEP kSingleBlink[], kDoubleBlink[];
    static const STANDSTEP kMouth0First[], kMouth0Second[], kMouth1First[], kMouth1Second[];

    // Loads the picture (relative to `folder` when not empty) and builds
    // over it; 1 when the picture cannot be loaded.
    int Load(const std::string& folder, const STANDDESCRIPTION& d, float baseX, float baseY);
    // The mesh and sequences over a texture of that size (no picture).
    void Build(const STANDDESCRIPTION& d, float textureWidth, float textureHeight, float baseX,
               float baseY);
    void Reset();

    void BlinkStep();
    void MouthStep();
    void EyeBlink();
    void SetEyeAnim(bool on);
    // The level of the voice that drives the lip-sync (0-100), or none.
    void SetVoiceLevel(std::function<float()> level) { voiceLevel_ = std::move(level); }

    // Draws with every vertex at `alpha` under the world transform already
    // set.
    void Draw(QelSDK::CRenderDevice& device, std::uint8_t alpha);

    bool IsLoaded() const { return picture_.IsLoaded(); }
    float BaseX() const { return baseX_; }
    float BaseY() const { return baseY_; }
    const QelSDK::VERTEX_XYZ_DIFFUSE_TEX1* Vertices() const { return vertices_; }
    // The current patterns (-1 without a sequence).
    int EyePattern() const;
    int MouthPattern() const;
    int BlinkCountdown() const { return countdown_; }
    int NoBlink() const { return noBlink_; }
    bool HasEyes() const { return hasEyes_; }
    bool HasMouth() const { return hasMouth_; }
    // The triangle list an opaque draw uses (three indices a triangle).
    const std::vector<std::uint16_t>& MeshIndices() const;

private:
    void ApplyPatterns();

    QelSDK::CTextuerImage picture_;
    QelSDK::VERTEX_XYZ_DIFFUSE_TEX1 vertices_[kVertexCount] = {};
    std::vector<STANDRECT> eyes_, mouths_;  // texture coordinates
    int noBlink_ = 0;
    int mouthSet_ = 0;
    float baseX_ = 0, baseY_ = 0;
    std::uint16_t eyeCounter_ = 0, eyeIndex_ = 0;
    int countdown_ = 0;
    const STANDSTEP* eyeSeq_ = nullptr;
    bool hasEyes_ = false, blinkOn_ = true;
    std::uint16_t mouthCounter_ = 0, mouthIndex_ = 0;
    const STANDSTEP* mouthSeq_ = nullptr;
    bool hasMouth_ = false;
    bool overlay_ = false;
    std::function<float()> voiceLevel_;
};
