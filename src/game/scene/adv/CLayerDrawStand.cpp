/*
 * Loads a stand picture from a description file and draws it at its base point, with the eyes and
 * mouth moved on by Update. Load combines the description with a list of offsets shared by all
 * stand layers. The voice level reaches the mouth through a callback set by SetVoice, and the path
 * and blink switch are kept for resume data.
 */
#include "scene/adv/CLayerDrawStand.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Sound/QelVoicePlayer.h"

using namespace QelSDK;

int CLayerDrawStand::Load(const std::string& path) {
    CStandOffsetList& offsets = CStandOffsetList::Get();
    // The list is read once, by the first load that finds it empty. If that fails, the picture
    // held so far is left untouched.
    if (offsets.IsEmpty()) {
        CDataFileParser list;
        if (list.Load("system\\OffsetList.txt") != 0) return 1;
        offsets.Read(list);
    }
    picture_.Reset();
    path_ = path;
    blink_ = true;
    CDataFileParser parser;
    if (parser.Load(path) != 0) return 2;
    STANDDESCRIPTION d;
    ParseStandDescription(parser, d);
    // The description's offset is the starting value, so it stays in force where the lookup by
    // path puts nothing else in x and y.
    float x = d.offsetX, y = d.offsetY;
    offsets.Find(CStandOffsetList::KeyOf(path), x, y);
    const size_t slash = path.rfind('\\');
    // "a\b\c.txt" gives "a\b"; a path without a backslash gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return picture_.Load(folder, d, x, y) != 0 ? 2 : 0;
}

void CLayerDrawStand::SetVoice(CVoicePlayer* player, int channel) {
    if (!player) {
        picture_.SetVoiceLevel(nullptr);
        return;
    }
    // The callback keeps the bare player pointer, so the player must outlive it or be detached
    // first with SetVoice(nullptr, 0).
    picture_.SetVoiceLevel([player, channel] { return player->GetLevel(channel); });
}

void CLayerDrawStand::SetEyeAnim(bool on) {
    picture_.SetEyeAnim(on);
    blink_ = on;
}

void CLayerDrawStand::Update() {
    if (!picture_.IsLoaded()) return;
    picture_.BlinkStep();
    picture_.MouthStep();
}

bool CLayerDrawStand::Draw(const ERASEFADE& fade, const LAYERDRAWSTATE& s, CRenderDevice& device,
                           int) {
    if (!picture_.IsLoaded() || !device.IsDeviceReady()) return false;
    // Stays 255 for wipes and mask fades.
    std::uint8_t alpha = 255;
    if (fade.kind == ERASEFADE::kNone || fade.kind == ERASEFADE::kAlpha) {
        alpha = FadedAlpha(fade, s);
    } else if (fade.IsWipe()) {
        AssertReport(QEL_HERE, true, SJIS("非対応"));
    }
    // Rotation, scale, translation: the base point is the mesh origin.
    D3DXMATRIX world, m;
    const D3DXVECTOR3 axis{s.axisX, s.axisY, s.axisZ};
    D3DXMatrixRotationAxis(&world, &axis, s.angle);
    // Scaling comes after the rotation, so it works along the screen axes: unequal scales skew a
    // turned picture.
    D3DXMatrixScaling(&m, s.scaleX, s.scaleY, 1.0f);
    D3DXMatrixMultiply(&world, &world, &m);
    // Moves half a pixel left and up, so that x = 320 becomes 319.5; Direct3D up to version 9
    // needs this to put texels on pixel centres.
    D3DXMatrixTranslation(&m, s.x - 0.5f, s.y + 0.5f, 0.0f);
    D3DXMatrixMultiply(&world, &world, &m);
    device.GetDriver()->SetWorldMatrix(0, &world);
    picture_.Draw(device, alpha);
    return false;
}

int CLayerDrawStand::ReadParams(const CDataTag& tag, int n) {
    Load(TagString(tag, static_cast<unsigned>(n)));
    // Must follow Load, which turns blinking back on. Only the value 1 means on.
    SetEyeAnim(TagInt(tag, static_cast<unsigned>(n) + 1) == 1);
    return 0;
}

int CLayerDrawStand::WriteParams(CDataTag& tag) {
    tag.AddString(path_);
    tag.AddInt(blink_ ? 1 : 0);
    return 0;
}
