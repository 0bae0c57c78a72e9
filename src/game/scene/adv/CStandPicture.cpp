/*
 * Turns a stand description into a fixed mesh, steps its eye and mouth sequences and draws the
 * result. Parsing fills the description and Build derives the vertices and the resting sequences
 * from it. The step methods then move only a list pointer, an index and counters; Draw looks up
 * the patterns these point at and writes their texture coordinates into the cell vertices just
 * before drawing. Blinks start from a random countdown, mouth movement from the voice level, and a
 * sequence that has started runs to its end before either is asked again.
 */
#include "scene/adv/CStandPicture.h"

#include <algorithm>
#include <cmath>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/CLayerDraw.h"

using namespace QelSDK;

// Each list has a pattern 0 step just before its terminator. A finished sequence stops on that
// step, so pattern 0 is what shows between blinks and between mouth movements.
const STANDSTEP CStandPicture::kSingleBlink[] = {{1, 3}, {2, 3}, {0, 3}, {0, 0}};
const STANDSTEP CStandPicture::kDoubleBlink[] = {{1, 3}, {2, 3}, {0, 3}, {1, 3},
                                                 {2, 3}, {0, 3}, {0, 0}};
const STANDSTEP CStandPicture::kMouth0First[] = {{1, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 0}};
const STANDSTEP CStandPicture::kMouth0Second[] = {{1, 4}, {0, 4}, {0, 0}};
const STANDSTEP CStandPicture::kMouth1First[] = {{1, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 0}};
const STANDSTEP CStandPicture::kMouth1Second[] = {{1, 3}, {2, 3}, {1, 3}, {2, 3},
                                                  {1, 3}, {0, 3}, {0, 0}};

namespace {

// Pattern indices a description may name; nothing grows beyond them.
constexpr int kMaxPattern = 255;
// The mouth moves while its voice is louder than this.
constexpr float kLipSyncLevel = 60.0f;

// Nine quads of two triangles: the band above the eyes, left and right of the eye cell, the band
// down to the mouth, left and right of the mouth cell, the band below, then the two cells. The
// cells are holes in the surrounding quads, so no area is covered twice when the eye cell lies
// above the mouth cell.
const std::vector<std::uint16_t> kEyesAndMouth = {
    0,  2,  1,  2,  1,  5,  2,  6,  3,  6,  3,  7,  4,  8,  5,  8,  5,  9,
    6,  10, 9,  10, 9,  13, 10, 14, 11, 14, 11, 15, 12, 16, 13, 16, 13, 17,
    14, 18, 17, 18, 17, 19, 20, 22, 21, 22, 21, 23, 24, 26, 25, 26, 25, 27};
// Without a mouth the eye row's lower corners (6 and 9) join straight to the bottom corners 18 and
// 19.
const std::vector<std::uint16_t> kEyesOnly = {0, 2, 1, 2, 1,  5, 2,  6, 3,  6,  3,  7,  4,  8,  5,
                                              8, 5, 9, 6, 18, 9, 18, 9, 19, 20, 22, 21, 22, 21, 23};
const std::vector<std::uint16_t> kNoEyes = {0,  10, 1,  10, 1,  13, 10, 14, 11, 14,
                                            11, 15, 12, 16, 13, 16, 13, 17, 14, 18,
                                            17, 18, 17, 19, 24, 26, 25, 26, 25, 27};
const std::uint16_t kWhole[] = {0, 1, 18, 1, 18, 19};
const std::uint16_t kEyeCell[] = {20, 21, 22, 21, 22, 23};
const std::uint16_t kMouthCell[] = {24, 25, 26, 25, 26, 27};

int Int(const CDataTag& tag, unsigned i) { return TagInt(tag, i); }

}  // namespace

void ParseStandDescription(CDataFileParser& parser, STANDDESCRIPTION& d) {
    std::vector<std::uint8_t> probe;
    parser.Serialize(probe, false);
    if (probe.empty()) return;  // no tags at all
    // The size of the latest "eye" or "voice" rectangle, which a following "eyepos" or "voicepos"
    // uses, so tag order matters. An eye from (10, 20) to (74, 52) gives 64 by 32, and "eyepos"
    // 100, 50 then ends at (164, 82). With no rectangle before it the cell is 1 by 1.
    int eyeW = 1, eyeH = 1, mouthW = 1, mouthH = 1;
    while (auto tag = parser.GetNextTag()) {
        const std::string& name = tag->GetName();
        const unsigned n = tag->GetValueCount();
        if (name == "filename" && n >= 1) {
            d.fileName = TagString(*tag, 0);
        } else if (name == "std" && n >= 4) {
            d.left = Int(*tag, 0);
            d.top = Int(*tag, 1);
            d.right = Int(*tag, 2);
            d.bottom = Int(*tag, 3);
        } else if ((name == "eye" || name == "voice") && n >= 5) {
            const int index = Int(*tag, 0);
            if (index < 0 || index > kMaxPattern) {
                AssertReport(QEL_HERE, true, SJIS("範囲外です %d"), index);
                continue;
            }
            const int x0 = Int(*tag, 1), y0 = Int(*tag, 2), x1 = Int(*tag, 3), y1 = Int(*tag, 4);
            auto& list = name == "eye" ? d.eyes : d.mouths;
            // Indices may come in any order. If index 2 comes first the list grows to three
            // entries, with 0 and 1 as all-zero rectangles until their own tags fill them.
            if (list.size() < static_cast<size_t>(index) + 1) list.resize(index + 1);
            list[index] = STANDRECT{static_cast<float>(x0), static_cast<float>(y0),
                                    static_cast<float>(x1), static_cast<float>(y1)};
            // Subtracting in 64 bits avoids signed overflow when the two coordinates lie far
            // apart.
            const int w = static_cast<int>(static_cast<long long>(x1) - x0);
            const int h = static_cast<int>(static_cast<long long>(y1) - y0);
            if (name == "eye") {
                eyeW = w;
                eyeH = h;
            } else {
                mouthW = w;
                mouthH = h;
            }
        } else if (name == "eyepos" && n >= 2) {
            d.eyeX0 = Int(*tag, 0);
            d.eyeY0 = Int(*tag, 1);
            d.eyeX1 = static_cast<int>(static_cast<long long>(d.eyeX0) + eyeW);
            d.eyeY1 = static_cast<int>(static_cast<long long>(d.eyeY0) + eyeH);
            d.hasEyes = true;
        } else if (name == "voicepos" && n >= 2) {
            d.mouthX0 = Int(*tag, 0);
            d.mouthY0 = Int(*tag, 1);
            d.mouthX1 = static_cast<int>(static_cast<long long>(d.mouthX0) + mouthW);
            d.mouthY1 = static_cast<int>(static_cast<long long>(d.mouthY0) + mouthH);
            d.hasMouth = true;
        } else if (name == "eyepattern" && n >= 1) {
            d.noBlink = Int(*tag, 0);
        } else if (name == "voicepattern" && n >= 1) {
            d.mouthSet = Int(*tag, 0);
        } else if (name == "offset" && n >= 2) {
            d.offsetX = static_cast<float>(Int(*tag, 0));
            d.offsetY = static_cast<float>(Int(*tag, 1));
        } else if (name == "drawmode" && n >= 1) {
            d.overlay = Int(*tag, 0) != 0;
        }
    }
}

CStandOffsetList& CStandOffsetList::Get() {
    static CStandOffsetList list;
    return list;
}

void CStandOffsetList::Read(CDataFileParser& parser) {
    std::vector<std::uint8_t> probe;
    parser.Serialize(probe, false);
    if (probe.empty()) return;
    while (auto tag = parser.GetNextTag()) {
        if (tag->GetValueCount() < 3 || tag->GetValue(0).IsNumber() ||
            !tag->GetValue(1).IsNumber() || !tag->GetValue(2).IsNumber())
            continue;
        // A key that appears again replaces the earlier pair.
        table_[TagString(*tag, 0)] = {TagInt(*tag, 1), TagInt(*tag, 2)};
    }
}

// On false x and y are untouched, so the caller's defaults survive. The empty key, which KeyOf
// gives for a short path, is never found.
bool CStandOffsetList::Find(const std::string& key, float& x, float& y) const {
    auto it = table_.find(key);
    if (key.empty() || it == table_.end()) return false;
    x = static_cast<float>(it->second.first);
    y = static_cast<float>(it->second.second);
    return true;
}

// "st010203.txt" gives "st01XXX3", so paths that differ only in those three characters share one
// base point.
std::string CStandOffsetList::KeyOf(const std::string& path) {
    if (path.size() < 12) return {};
    std::string key = path.substr(path.size() - 12, 8);
    key[4] = key[5] = key[6] = 'X';
    return key;
}

// The vertices, the base point and the step counters keep their values; with both sequences null
// the step methods return before using the counters.
void CStandPicture::Reset() {
    picture_.Release();
    hasEyes_ = hasMouth_ = false;
    eyeSeq_ = mouthSeq_ = nullptr;
    voiceLevel_ = nullptr;
    eyes_.clear();
    mouths_.clear();
    noBlink_ = mouthSet_ = 0;
    overlay_ = false;
    blinkOn_ = true;
}

// The picture is loaded first because Build needs its size. On failure Build does not run, so the
// mesh and sequences stay as they were.
int CStandPicture::Load(const std::string& folder, const STANDDESCRIPTION& d, float baseX,
                        float baseY) {
    const std::string path = folder.empty() ? d.fileName : folder + "\\" + d.fileName;
    if (picture_.Load(path) != 0) return 1;
    ITextuerBuffer* t = picture_.GetTextuerBuffer().get();
    Build(d, t ? static_cast<float>(t->GetWidth()) : 1.0f,
          t ? static_cast<float>(t->GetHeight()) : 1.0f, baseX, baseY);
    return 0;
}

void CStandPicture::Build(const STANDDESCRIPTION& d, float tw, float th, float baseX, float baseY) {
    // These sizes are divisors for all texture coordinates, so zero or less is replaced by 1.
    if (tw <= 0) tw = 1;
    if (th <= 0) th = 1;
    auto toUV = [tw, th](const STANDRECT& r) {
        return STANDRECT{r.left / tw, r.top / th, r.right / tw, r.bottom / th};
    };
    eyes_.clear();
    mouths_.clear();
    for (const STANDRECT& r : d.eyes) eyes_.push_back(toUV(r));
    for (const STANDRECT& r : d.mouths) mouths_.push_back(toUV(r));
    // The description's pixel positions are whole numbers, so cutting the fraction off the base
    // point keeps the vertices on whole units: 12.7 becomes 12 and -12.7 becomes -12.
    baseX_ = std::trunc(baseX);
    baseY_ = std::trunc(baseY);
    const float L = static_cast<float>(d.left), T = static_cast<float>(d.top);
    const float R = static_cast<float>(d.right), B = static_cast<float>(d.bottom);
    // Moves the origin to the base point and turns y upwards. With base (100, 300) and a 512 by
    // 512 texture, pixel (128, 64) becomes x 28, y 236, u 0.25, v 0.125.
    auto at = [&](int i, float px, float py) {
        vertices_[i] = {px - baseX_, baseY_ - py, 0.0f, 0xFFFFFFFFu, px / tw, py / th};
    };
    // Cell positions are relative to the top left corner of the "std" rectangle, not to the
    // texture.
    const float ex0 = L + d.eyeX0, ex1 = L + d.eyeX1, ey0 = T + d.eyeY0, ey1 = T + d.eyeY1;
    const float mx0 = L + d.mouthX0, mx1 = L + d.mouthX1, my0 = T + d.mouthY0, my1 = T + d.mouthY1;
    at(0, L, T);
    at(1, R, T);
    const float eyeColumns[4] = {L, ex0, ex1, R}, mouthColumns[4] = {L, mx0, mx1, R};
    // Four rows of four vertices: 2-5 and 6-9 are the top and bottom edges of the eye band, 10-13
    // and 14-17 those of the mouth band. The index lists depend on this numbering.
    for (int c = 0; c < 4; ++c) {
        at(2 + c, eyeColumns[c], ey0);
        at(6 + c, eyeColumns[c], ey1);
        at(10 + c, mouthColumns[c], my0);
        at(14 + c, mouthColumns[c], my1);
    }
    at(18, L, B);
    at(19, R, B);
    // These repeat the positions of 3, 4, 7 and 8 (and 24-27 those of 11, 12, 15 and 16), so a
    // pattern can change a cell's texture coordinates without stretching the quads around it.
    at(20, ex0, ey0);
    at(21, ex1, ey0);
    at(22, ex0, ey1);
    at(23, ex1, ey1);
    at(24, mx0, my0);
    at(25, mx1, my0);
    at(26, mx0, my1);
    at(27, mx1, my1);
    hasEyes_ = d.hasEyes;
    hasMouth_ = d.hasMouth;
    noBlink_ = d.noBlink;
    mouthSet_ = d.mouthSet;
    overlay_ = d.overlay;
    eyeSeq_ = nullptr;
    // Index 2 is the pattern 0 step, so the eyes begin at rest and the first blink waits for the
    // countdown. Any other noBlink_ leaves no sequence, and the eye cell then keeps the picture's
    // own coordinates.
    if (noBlink_ == 0) {
        eyeSeq_ = kSingleBlink;
        eyeIndex_ = 2;
        eyeCounter_ = 0;
        countdown_ = RandRange(180, 360);
    }
    // Index 3 is the resting step of both lists. A mouth set other than 0 or 1 has no sequence and
    // never moves.
    mouthSeq_ = mouthSet_ == 0 ? kMouth0First : mouthSet_ == 1 ? kMouth1First : nullptr;
    mouthIndex_ = 3;
    mouthCounter_ = 0;
}

void CStandPicture::BlinkStep() {
    if (!eyeSeq_) return;
    // A step of 3 frames lasts four calls: three raise the counter and the fourth moves on.
    if (eyeCounter_ < eyeSeq_[eyeIndex_].frames) {
        ++eyeCounter_;
        return;
    }
    // Looking one entry ahead stays in bounds because the index never moves onto the terminator. A
    // next pattern of -1 would loop to the start; no list here has one.
    if (eyeSeq_[eyeIndex_ + 1].frames != 0) {
        eyeCounter_ = 0;
        eyeIndex_ = eyeSeq_[eyeIndex_ + 1].pattern == -1 ? 0 : eyeIndex_ + 1;
        return;
    }
    // Checked only at rest, so switching blinking off freezes the countdown but lets a blink under
    // way finish.
    if (noBlink_ != 0 || !blinkOn_) return;
    if (countdown_ > 0) {
        --countdown_;
    } else if (countdown_ == 0) {
        eyeIndex_ = 0;
        eyeCounter_ = 0;
        eyeSeq_ = Rand(3) == 2 ? kDoubleBlink : kSingleBlink;
        countdown_ = RandRange(180, 360);
    }
}

void CStandPicture::MouthStep() {
    if (!mouthSeq_) return;
    if (mouthCounter_ < mouthSeq_[mouthIndex_].frames) {
        ++mouthCounter_;
        return;
    }
    if (mouthSeq_[mouthIndex_ + 1].frames != 0) {
        mouthCounter_ = 0;
        ++mouthIndex_;
        return;
    }
    // The voice is asked only once the mouth is at rest: a movement is never cut short, and a
    // voice at exactly the limit or below leaves the mouth on pattern 0.
    if ((mouthSet_ == 0 || mouthSet_ == 1) && voiceLevel_ && voiceLevel_() > kLipSyncLevel) {
        // The index must go back to 0 along with the list change: kMouth0Second has three entries,
        // so an index of 3 kept from kMouth0First would lie past its end.
        mouthIndex_ = 0;
        mouthCounter_ = 0;
        const bool first = RandOneIn(2);
        if (mouthSet_ == 0)
            mouthSeq_ = first ? kMouth0First : kMouth0Second;
        else
            mouthSeq_ = first ? kMouth1First : kMouth1Second;
    }
}

// Starts a blink at once, even in the middle of another or with automatic blinking off, and draws
// a new countdown so that the next automatic one does not follow directly.
void CStandPicture::EyeBlink() {
    if (noBlink_ != 0) return;
    eyeSeq_ = kSingleBlink;
    eyeIndex_ = 0;
    eyeCounter_ = 0;
    countdown_ = RandRange(180, 360);
}

// Off puts the eyes straight to the resting step. It also clears noBlink_, so EyeBlink then works,
// and switching on again starts automatic blinking, even for a description that had turned it off.
void CStandPicture::SetEyeAnim(bool on) {
    if (!on) {
        eyeSeq_ = kSingleBlink;
        eyeIndex_ = 2;
        eyeCounter_ = 0;
        countdown_ = RandRange(180, 360);
        noBlink_ = 0;
    }
    blinkOn_ = on;
}

int CStandPicture::EyePattern() const { return eyeSeq_ ? eyeSeq_[eyeIndex_].pattern : -1; }
int CStandPicture::MouthPattern() const { return mouthSeq_ ? mouthSeq_[mouthIndex_].pattern : -1; }

// With neither cell the mouth list still serves: its mouth cell is then the default 1 by 1 cell at
// the top left, and the quads cover the whole picture.
const std::vector<std::uint16_t>& CStandPicture::MeshIndices() const {
    if (hasEyes_ && hasMouth_) return kEyesAndMouth;
    if (hasEyes_) return kEyesOnly;
    return kNoEyes;
}

void CStandPicture::ApplyPatterns() {
    auto apply = [this](int first, const std::vector<STANDRECT>& list, int pattern) {
        // A pattern with no rectangle keeps the cell's own coordinates.
        if (pattern < 0 || static_cast<size_t>(pattern) >= list.size()) return;
        const STANDRECT& r = list[static_cast<size_t>(pattern)];
        // The corner order, left top, right top, left bottom, right bottom, must match the order
        // in which Build places vertices 20-23 and 24-27.
        const float us[4] = {r.left, r.right, r.left, r.right};
        const float vs[4] = {r.top, r.top, r.bottom, r.bottom};
        for (int i = 0; i < 4; ++i) {
            vertices_[first + i].u = us[i];
            vertices_[first + i].v = vs[i];
        }
    };
    if (hasEyes_) apply(20, eyes_, EyePattern());
    if (hasMouth_) apply(24, mouths_, MouthPattern());
}

void CStandPicture::Draw(CRenderDevice& device, std::uint8_t alpha) {
    if (!picture_.IsLoaded() || !device.IsDeviceReady()) return;
    ApplyPatterns();
    // White with the alpha in the top byte: alpha 128 gives 0x80FFFFFF.
    for (auto& v : vertices_) v.color = 0x00FFFFFFu | std::uint32_t{alpha} << 24;
    IVideoCardDriver& d = *device.GetDriver();
    d.SetTextuer(0, picture_.GetTextuerBuffer().get());
    d.SetFVF(FVF_XYZ_DIFFUSE_TEX1);
    // Lighting and blending are put back at the end; the texture and the vertex format stay as set
    // here.
    const bool lighting = d.GetLightingEnable();
    const bool blending = d.GetAlphaBlendEnable();
    d.SetLightingEnable(false);
    d.SetAlphaBlendEnable(true);
    auto list = [&](const std::uint16_t* indices, int count) {
        d.DrawIndexedPrimitiveUP(PRIMITIVETYPE_TRIANGLELIST, 0, kVertexCount, vertices_,
                                 sizeof(vertices_[0]), count / 3, indices, 2);
    };
    if (!overlay_) {
        const auto& indices = MeshIndices();
        list(indices.data(), static_cast<int>(indices.size()));
    } else {
        list(kWhole, 6);
        // Overlay cells lie on top of the full picture, so when translucent the face beneath would
        // show through; they are drawn only at full alpha. Pattern 0 needs no cell because the
        // full picture already shows it.
        if (alpha == 255) {
            if (eyeSeq_ && EyePattern() != 0) list(kEyeCell, 6);
            if (mouthSeq_ && MouthPattern() != 0) list(kMouthCell, 6);
        }
    }
    d.SetLightingEnable(lighting);
    d.SetAlphaBlendEnable(blending);
}
