#pragma once
// The drawer of one script layer's picture. A layer owns at most one drawer
// (chosen by the layer's kind) and hands it, each frame, the layer's
// channels frozen into a LAYERDRAWSTATE together with the layer's erase
// fade. Drawers turn both into render-device calls.
//
//   drawer->Update();                                   // once per frame
//   drawer->Draw(fade, layer.GetDrawState(), device, pass);
//   drawer->WriteParams(tag) / ReadParams(tag, 50)      // resume data
#include <cstdint>
#include <utility>
#include <vector>

#include "QelSDK/Auxiliary/QelDataTag.h"
#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Graphic/QelFVF.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

// A layer's channel values for one draw: sixteen 4-byte fields.
struct LAYERDRAWSTATE {
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    float axisX = 0, axisY = 0, axisZ = 1;
    float angle = 0;
    float defaultAxisX = 0, defaultAxisY = 0, defaultAxisZ = 1;
    float defaultAngle = 0;
    std::uint32_t color = 0xFFFFFFFFu;  // ARGB
    float offsetX = 0, offsetY = 480;
    std::int32_t blendMode = 0;

    std::uint8_t Alpha() const { return static_cast<std::uint8_t>(color >> 24); }
    std::uint8_t Red() const { return static_cast<std::uint8_t>(color >> 16); }
    std::uint8_t Green() const { return static_cast<std::uint8_t>(color >> 8); }
    std::uint8_t Blue() const { return static_cast<std::uint8_t>(color); }
};
static_assert(sizeof(LAYERDRAWSTATE) == 64);
static_assert(offsetof(LAYERDRAWSTATE, color) == 48);
static_assert(offsetof(LAYERDRAWSTATE, blendMode) == 60);

// Handed to the drawers during a mask fade.
struct MASKFADESTATE {
    bool secondPhase = false;
    std::uint8_t threshold = 0;
    const QelSDK::CTextuerImage* mask = nullptr;
};

// How a layer disappears before it is removed.
struct ERASEFADE {
    enum Kind {
        kNone = 0,
        kAlpha = 1,
        kWipeLeft = 2,
        kWipeRight = 3,
        kWipeDown = 4,
        kWipeUp = 5,
        kMask = 6
    };
    int kind = kNone;
    QelSDK::CLinearValue<int> alpha{255, 255, 0, 0};
    QelSDK::CLinearValue<int> band{0, 0, 0, 0};
    int bandWidth = 400;
    QelSDK::CTextuerImage maskPicture;
    QelSDK::CLinearValue<int> mask{511, 511, 0, 0};

    // 255...0 during an alpha fade; otherwise reported, 255.
    int GetAlphaFade() const;
    // (band, band + 400) for kinds 2 and 4, (band, band - 400) for 3 and 5;
    // otherwise reported, (0, 0).
    std::pair<int, int> GetWipeBand() const;
    // The mask value 511...0 with its phase and threshold; otherwise
    // reported, 0.
    int GetMaskFade(MASKFADESTATE& out) const;
    bool IsWipe() const { return kind >= kWipeLeft && kind <= kWipeUp; }
};

class CLayerDraw {
public:
    virtual ~CLayerDraw() = default;
    virtual void Update() {}
    // True when the drawer changed the view or projection transform.
    virtual bool Draw(const ERASEFADE& fade, const LAYERDRAWSTATE& state,
                      QelSDK::CRenderDevice& device, int pass) = 0;
    virtual int ReadParams(const QelSDK::CDataTag& /*tag*/, int /*first*/) { return 0; }
    virtual int WriteParams(QelSDK::CDataTag& /*tag*/) { return 0; }
};

// --- helpers the drawers share (CLayerDraw.cpp) ---

// Scale, default rotation, rotation, translation to (x - 0.5, y + 0.5, 0).
QelSDK::D3DXMATRIX LayerWorldMatrix(const LAYERDRAWSTATE& state, bool withDefaultRotation);

// The state's colour with its alpha multiplied by the alpha fade's value
// when one runs.
std::uint8_t FadedAlpha(const ERASEFADE& fade, const LAYERDRAWSTATE& state);

// One vertex of a wipe strip in layer space, before the texture
// coordinates are attached.
struct WIPEVERTEX {
    float x, y;
    float u, v;  // 0..1 over the picture
    std::uint8_t alpha;
};
// The hidden, band and shown parts of a width x height picture placed at
// the offset point, cut at the fade's band and given as one triangle strip
// (pairs of vertices across the wipe direction). Empty when nothing shows.
std::vector<WIPEVERTEX> BuildWipeStrip(const ERASEFADE& fade, float width, float height,
                                       float offsetX, float offsetY, std::uint8_t alpha);

// Draws a strip of at least three vertices: textured (layout 6) when
// `textuer` is given, else position and colour with `rgb` (layout 5).
bool DrawWipeStrip(QelSDK::CRenderDevice& device, const std::vector<WIPEVERTEX>& strip,
                   const QelSDK::D3DXMATRIX& world, QelSDK::ITextuerBuffer* textuer, float uScale,
                   float vScale, std::uint32_t rgb);

// Reads a float written with "%f" (a number or a string value), `def`
// when missing.
float TagFloat(const QelSDK::CDataTag& tag, unsigned index, float def = 0.0f);
void AddFloat(QelSDK::CDataTag& tag, float value);
int TagInt(const QelSDK::CDataTag& tag, unsigned index);
// Truncated toward zero into the int range (NaN reads 0).
int SaturatedInt(float value);
std::string TagString(const QelSDK::CDataTag& tag, unsigned index);
