// Effect 058.
#include "CLayerDrawEffect058.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "LayerEffectKeys.h"
#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelFastSinCos.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

using namespace QelSDK;

// Four floats of position, a colour and two pairs of texture coordinates. The vertices go to the
// driver as raw memory, so this layout must match the FVF set in DrawPieces.
static_assert(sizeof(CLayerDrawEffect058::Vertex) == 36);

namespace {

constexpr char kPicture[] = "adv\\effect\\058\\chara.png";
constexpr int kTrianglesPerCall = 1000;

// The centre of an 8 x 8 cell. Rows count downwards but y points up here, hence the minus: cell 41
// of a grid 40 wide is row 1, column 1, at (12, -12).
D3DXVECTOR3 Home(int cell, int columns) {
    const int r = cell / columns, c = cell % columns;
    return {static_cast<float>(8 * c + 4), static_cast<float>(-(8 * r + 4)), 0};
}

}  // namespace

// Returns 1 when the cells cannot be read. There are then no pieces, so the whole picture is shown
// for state 0 and nothing after it.
int CLayerDrawEffect058::Init() {
    whole_.Load(kPicture);
    picture_.Load(kPicture);
    mask_.Load("adv\\effect\\058\\mask.png");
    LayerEffect::SetKeys(fade_, {{255, 0}, {255, 60}, {0, 30}});
    camera_.SetPerspective(1.0471976f, 1.3333334f, 1, 4000);
    // With a view angle of 60 degrees, this distance of about 416 makes one unit at z = 0 one
    // pixel of a 480 high screen. The pieces at rest thus lie exactly where the whole picture was.
    camera_.SetEye({320, -240, -240.0f / std::tan(0.5235988f)});
    camera_.SetAt({320, -240, 0});
    camera_.SetUp({0, 1, 0});
    state_ = stateFrames_ = 0;
    pieces_.clear();
    if (!ReadCells(kPicture)) return 1;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            // A cell without a visible pixel gets no piece.
            if (cells_[static_cast<std::size_t>(r * columns_ + c)] == 0) continue;
            Piece p;
            p.cell = r * columns_ + c;
            p.position = Home(p.cell, columns_);
            const D3DXVECTOR3 out{p.position.x - static_cast<float>(width_ / 2),
                                  p.position.y + static_cast<float>(height_ / 2), 0};
            D3DXVECTOR3 n{0, 0, 0};
            // A cell centred on the picture's middle has no outward direction, as the middle cell
            // of a 24 x 24 picture at (12, -12). It keeps a zero direction, since normalising
            // would divide by zero.
            if (out.x != 0 || out.y != 0) D3DXVec3Normalize(&n, &out);
            // The outward y part is turned about the x axis by a random angle. That sends pieces
            // towards and away from the eye and keeps the direction's length at about 1.
            const float f = static_cast<float>(Rand(360)) * 0.017453292f;
            p.direction = {n.x, FastCos(f) * n.y, FastSin(f) * n.y};
            pieces_.push_back(p);
        }
    return 0;
}

bool CLayerDrawEffect058::ReadCells(const char* path) {
    // Cleared first, so a failed read leaves an empty grid and not the sizes of an earlier
    // picture.
    width_ = height_ = columns_ = rows_ = 0;
    cells_.clear();
    std::vector<std::uint8_t> bytes;
    if (ReadWholeFile(path, bytes) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("%s のファイルが見つかりませんでした"), path);
        return false;
    }
    std::shared_ptr<IImageFile> image;
    const std::shared_ptr<CImageFileFactory> factory = GetImageFileFactory();
    if (!factory || factory->CreateReader(bytes, image) != 0 || !image || image->Load(bytes) != 0)
        return false;
    std::shared_ptr<ISurfaceBufferInfo> info;
    CSurfaceBufferLock lock(image.get(), info);
    if (!info) return false;
    if (info->GetFormat() != PF_A8R8G8B8) {
        // Other formats hold no alpha byte at the fourth place: no pieces.
        AssertReport(QEL_HERE, true, SJIS("まだ未対応なのだヾ(´▽｀*)ゝ"));
        return false;
    }
    // The grid follows the decoded picture; only whole 8 x 8 cells count.
    width_ = info->GetWidth();
    height_ = info->GetHeight();
    // A picture 100 wide has 12 columns; its last 4 pixels belong to no piece.
    columns_ = width_ / 8;
    rows_ = height_ / 8;
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    for (int y = 0; y < rows_ * 8; ++y) {
        const std::uint8_t* line = info->GetLine(static_cast<std::uint32_t>(y));
        for (int x = 0; x < columns_ * 8; ++x) {
            std::uint8_t& cell = cells_[static_cast<std::size_t>((y / 8) * columns_ + x / 8)];
            // Counts the pixels whose alpha is not 0. A cell has 64 of them, so the cap is not
            // reached, and Init only asks whether the count is 0.
            if (line[4 * x + 3] != 0 && cell < 255) ++cell;
        }
    }
    return true;
}

// Shakes the pieces about their homes, by up to spread / 1000 units on each axis. The spread grows
// as the dissolve falls from 511 to 256: from near 0 to 5120 - 2560 = 2560, or 2.56 units.
void CLayerDrawEffect058::MovePieces(int spread) {
    for (Piece& p : pieces_) {
        const D3DXVECTOR3 home = Home(p.cell, columns_);
        const int o = static_cast<int>(p.position.x - home.x);
        const int t = static_cast<int>(p.position.y - home.y);
        // The offsets are cut to whole units, so only a sum of 0 passes. A piece off by 1.7 and
        // 0.4 gives 1 and 0 and is pulled to 0.999 and 0; on the next call both are 0 and it gets
        // a new random place.
        if (std::abs(o + t) < 0.1) {
            p.position.x = home.x + static_cast<float>(RandRange(-spread, spread)) * 0.001f;
            p.position.y = home.y + static_cast<float>(RandRange(-spread, spread)) * 0.001f;
        } else {
            p.position.x = home.x + 0.999f * static_cast<float>(o);
            p.position.y = home.y + 0.999f * static_cast<float>(t);
        }
    }
}

void CLayerDrawEffect058::Update() {
    LayerEffect::CountFrame(stateFrames_);
    switch (state_) {
        case 0:
            if (stateFrames_ == 120) {
                dissolve_ = {511, 256, 60, 0};
                stateFrames_ = 0;
                state_ = 1;
            }
            break;
        case 1:
            // The step comes first, so the spread belongs to the value that Draw will use.
            if (LayerEffect::Running(dissolve_)) {
                dissolve_.Step();
                MovePieces(5120 - 10 * dissolve_.GetValue());
            }
            // Tested again after the step, so the flight is set up in the same update that ends
            // the dissolve.
            if (!LayerEffect::Running(dissolve_)) {
                stateFrames_ = 0;
                speed_ = {12.0f, 4.0f, 60, 0};
                state_ = 2;
            }
            break;
        default: {
            // Read before the step, so the first move is a full 12 units. The speed falls to 4
            // over 60 updates, just when fade_ ends its hold and begins its 30 frames down to 0.
            const float s = speed_.GetValue();
            for (Piece& p : pieces_)
                p.position = {p.position.x + s * p.direction.x, p.position.y + s * p.direction.y,
                              p.position.z + s * p.direction.z};
            speed_.Step();
            fade_.Step();
            break;
        }
    }
}

void CLayerDrawEffect058::Draw(CRenderDevice& device) {
    if (state_ == 0) {
        if (whole_.IsLoaded())
            device.DrawTexture({0, 0}, whole_, RECT{0, 0, whole_.GetWidth(), whole_.GetHeight()},
                               {0, 0}, 255);
        return;
    }
    // The two values form one scale: the dissolve ends at 256 and the fade starts at 255, so the
    // look does not jump between the states.
    DrawPieces(device, state_ == 1 ? dissolve_.GetValue() : fade_.GetValue());
}

void CLayerDrawEffect058::DrawPieces(CRenderDevice& device, int a) {
    const std::shared_ptr<IVideoCardDriver>& d = device.GetDriver();
    if (!d || !device.IsDeviceReady() || pieces_.empty() || !mask_.HasTextuerBuffer()) return;
    LayerEffect::TextureExtent extent;
    if (!LayerEffect::GetTextureExtent(picture_, extent)) return;
    const float tw = extent.width, th = extent.height;
    const D3DXMATRIX view = camera_.GetViewMatrix();
    const D3DXMATRIX& m = camera_.GetProjectionMatrix();
    // For this projection only the diagonal term of each sum is not 0, so both factors come to
    // about 416, the eye's distance. At z = 0 a piece is therefore drawn 8 pixels wide.
    const float sx = 320 * (m.m[0][0] + m.m[1][0] + m.m[2][0] + m.m[3][0]);
    const float sy = 240 * (m.m[0][1] + m.m[1][1] + m.m[2][1] + m.m[3][1]);
    // From 511 to 256 this alpha is added to the mask's: 255 shows the full square, 0 the mask's
    // shape alone. From 255 to 0 it is subtracted: 0 again leaves the mask's shape, 255 removes
    // the piece.
    const std::uint32_t colour =
        LayerEffect::WhiteArgb(static_cast<std::uint8_t>(a < 256 ? 255 - a : a - 256));
    vertices_.clear();
    vertices_.reserve(pieces_.size() * 6);
    for (const Piece& p : pieces_) {
        D3DXVECTOR3 v;
        D3DXVec3TransformCoord(&v, &p.position, &view);
        // In front of the near plane only: at or behind the eye 1 / Z
        // divides by zero or mirrors the piece.
        if (!(v.z >= 1.0f)) continue;
        const float q = 1.0f / v.z;
        const float cx = q * sx * v.x + 320, cy = 240 - q * sy * v.y;
        const float hx = q * sx * 4, hy = q * sy * 4;
        // The depth after the perspective divide. The driver gets finished screen positions, so
        // this has to be worked out here.
        const float z = q * (v.z * m.m[2][2] + m.m[3][2]);
        const int r = p.cell / columns_, c = p.cell % columns_;
        const float u0 = static_cast<float>(8 * c) / tw, u1 = static_cast<float>(8 * c + 8) / tw;
        const float v0 = static_cast<float>(8 * r) / th, v1 = static_cast<float>(8 * r + 8) / th;
        const Vertex tl{cx - hx, cy - hy, z, q, colour, u0, v0, u0, v0};
        const Vertex tr{cx + hx, cy - hy, z, q, colour, u1, v0, u1, v0};
        const Vertex bl{cx - hx, cy + hy, z, q, colour, u0, v1, u0, v1};
        const Vertex br{cx + hx, cy + hy, z, q, colour, u1, v1, u1, v1};
        for (const Vertex& x : {tl, tr, bl, tr, br, bl}) vertices_.push_back(x);
    }
    // Leaves before any driver state is changed, so there is nothing to put back.
    if (vertices_.empty()) return;
    d->SetViewMatrix(&view);
    d->SetCullMode(CULLMODE_NONE);
    d->SetTextuer(0, mask_.GetTextuerBuffer().get());
    // Stage 0 only prepares the alpha from mask and vertex colour. Stage 1 takes its colour from
    // the picture and multiplies the picture's alpha by that result.
    d->SetColorOp(0, TEXTUREOP_SELECTARG2);
    d->SetColorArg1(0, TEXTUREARG_TEXTURE);
    d->SetColorArg2(0, TEXTUREARG_DIFFUSE);
    d->SetAlphaOp(0, a < 256 ? TEXTUREOP_SUBTRACT : TEXTUREOP_ADD);
    d->SetAlphaArg1(0, TEXTUREARG_TEXTURE);
    d->SetAlphaArg2(0, TEXTUREARG_DIFFUSE);
    d->SetTextuer(1, extent.texture);
    d->SetColorOp(1, TEXTUREOP_SELECTARG1);
    d->SetColorArg1(1, TEXTUREARG_TEXTURE);
    d->SetColorArg2(1, TEXTUREARG_CURRENT);
    d->SetAlphaOp(1, TEXTUREOP_MODULATE);
    d->SetAlphaArg1(1, TEXTUREARG_TEXTURE);
    d->SetAlphaArg2(1, TEXTUREARG_CURRENT);
    d->SetFVF(FVF_XYZRHW_DIFFUSE_TEX2);
    device.SetBlendMode(1);
    const int triangles = static_cast<int>(vertices_.size() / 3);
    // Whole triangles are sent in batches: 2500 of them go as 1000, 1000 and 500.
    for (int first = 0; first < triangles; first += kTrianglesPerCall)
        d->DrawPrimitiveUP(
            &vertices_[static_cast<std::size_t>(first) * 3], PRIMITIVETYPE_TRIANGLELIST,
            std::min(kTrianglesPerCall, triangles - first), static_cast<int>(sizeof(Vertex)));
    // Stage 1 is switched off and stage 0 set back to modulate, or later draws would still mix in
    // the picture and the add or subtract.
    d->SetTextuer(1, nullptr);
    d->SetColorOp(1, TEXTUREOP_DISABLE);
    d->SetAlphaOp(1, TEXTUREOP_DISABLE);
    d->SetColorOp(0, TEXTUREOP_MODULATE);
    d->SetAlphaOp(0, TEXTUREOP_MODULATE);
    device.SetBlendMode(0);
}
