// Effect 038.
#include "CLayerDrawEffect038.h"

#include "LayerEffectKeys.h"
#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileBitmap.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"

using namespace QelSDK;
using LayerEffect::Running;

// Keeps two lists of moving balls, fed at fixed intervals from start points that ReadMask collects
// from a bitmap, and draws one list behind the dragon and the other in front of it. Init loads the
// pictures and intervals of the variant, reads the mask, then runs Update in advance so that the
// scene opens already populated. Update moves the existing balls before it makes new ones. The
// variant also decides how a ball ends: by fading out in variant 0, by height in variant 1.
int CLayerDrawEffect038::Init(int variant) {
    variant_ = variant;
    balls1_.clear();
    balls2_.clear();
    points1_.clear();
    points2_.clear();
    timerA_ = timerB_ = 0;
    intervalA_ = intervalB_ = 0;
    pulse_ = {255, 76, 60, 0};
    if (variant == 0) {
        background_.Load("adv\\effect\\038\\parts01.png");
        dragon_.Load("adv\\effect\\038\\Ryu.png");
        line_.Load("adv\\effect\\038\\ryu_line.png");
        intervalA_ = 2;
        intervalB_ = 20;
        ReadMask("adv\\effect\\038\\ball_mat.bmp");
    } else if (variant == 1) {
        background_.Load("adv\\effect\\038\\parts01.png");
        dragon_.Load("adv\\effect\\038\\ryu_type2.png");
        intervalA_ = 2;
        intervalB_ = 5;
        ReadMask("adv\\effect\\038\\ball_mat2.bmp");
    }
    // Another variant has no pictures, mask or intervals: it stays empty.
    if (!Known()) return 0;
    // The test for points is needed because MakeBall adds nothing when there are none, and back()
    // on an empty list is undefined.
    if (variant == 1 && !points2_.empty()) {
        for (int i = 0; i < 100; ++i) {
            MakeBall(points2_, balls2_);
            Ball& b = balls2_.back();
            // Moves the new ball ahead by m updates' worth of travel, so the stream already fills
            // the height. At 0.3 per update, m = 800 puts it 240 units above its start point.
            const float m = static_cast<float>(RandRange(30, 800));
            b.position = {b.position.x + m * b.velocity.x, b.position.y + m * b.velocity.y,
                          b.position.z + m * b.velocity.z};
        }
    }
    // Needs the mask points and intervals set above. For variant 0 with points in both lists,
    // these 80 updates make 27 balls in the first list (updates 1, 4, ... 79) and 4 in the second
    // (1, 22, 43, 64).
    for (int i = 0; i < 80; ++i) Update();
    return 0;
}

void CLayerDrawEffect038::ReadMask(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    CImageFileBitmap mask;
    if (ReadWholeFile(path, bytes) == 0) mask.Load(bytes);
    // An empty image reports its size and lock ("まだ作成されていません")
    // and reads as 0 x 0: no points.
    const int width = mask.GetWidth();
    const int height = mask.GetHeight();
    points1_.reserve(300);
    points2_.reserve(300);
    std::shared_ptr<ISurfaceBufferInfo> info;
    CSurfaceBufferLock lock(&mask, info);
    if (!info) return;
    const PIXELFORMAT format = info->GetFormat();
    if (format != PF_P8 && format != PF_A8P8) {
        // Colour bytes are no indices: such a mask gives no points.
        LogMessage(QEL_HERE, 0, SJIS("マスクが8ビットの画像ではありません %s"), path.c_str());
        return;
    }
    // Taking the smaller of the two sizes keeps the loops inside both the image and the locked
    // buffer.
    const int rows = std::min(height, info->GetHeight());
    const int columns = std::min(width, info->GetWidth());
    for (int i = 0; i < rows; ++i) {
        const std::uint8_t* line = info->GetLine(static_cast<std::uint32_t>(i));
        for (int j = 0; j < columns; ++j) {
            // A mask pixel stands for a 4 x 4 square of the scene, and the point is its middle.
            // Mask rows run downwards while scene y grows upwards: row 0 gives y = 958 and row 239
            // gives y = 2; column 159 gives x = 638.
            const Point p{2 + 4 * j, 958 - 4 * i};
            if (line[j] == 1) points1_.push_back(p);
            if (line[j] == 2) points2_.push_back(p);
        }
    }
}

void CLayerDrawEffect038::MakeBall(const std::vector<Point>& points, std::list<Ball>& balls) {
    if (points.empty()) return;
    const Point& p = points[Rand(static_cast<unsigned>(points.size()))];
    Ball b;
    b.position = {static_cast<float>(p.x), static_cast<float>(p.y),
                  static_cast<float>(RandRange(0, 100))};
    // The sideways speed is at most 100 * 0.0002 = 0.02 per update in variant 0 and 0.06 in
    // variant 1; the upward speed is the same for both.
    const int spread = variant_ == 0 ? 100 : 300;
    b.velocity = {static_cast<float>(RandRange(-spread, spread)) * 0.0002f, 0.3f, 0};
    // The fade-in lasts 120 to 139 steps, so balls made together do not brighten in step.
    b.alpha = {0, 255, static_cast<int>(Rand(20)) + 120, 0};
    balls.push_back(b);
}

void CLayerDrawEffect038::UpdateBalls(std::list<Ball>& balls) {
    for (auto it = balls.begin(); it != balls.end();) {
        Ball& b = *it;
        // In variant 0 the alpha target tells which half of its life a ball is in: a finished fade
        // to 255 is replaced by a fade to 0, and a finished fade to 0 removes the ball. Variant 1
        // keeps the ball after its fade-in until y passes 1000.
        if (variant_ == 0 && !Running(b.alpha)) {
            if (b.alpha.target == 0) {
                // erase returns the next element, so continue must skip the ++it below or a ball
                // would be missed.
                it = balls.erase(it);
                continue;
            }
            b.alpha = {255, 0, static_cast<int>(Rand(20)) + 120, 0};
        } else if (variant_ == 1 && b.position.y > 1000) {
            it = balls.erase(it);
            continue;
        }
        b.position = {b.position.x + b.velocity.x, b.position.y + b.velocity.y,
                      b.position.z + b.velocity.z};
        b.alpha.Step();
        ++it;
    }
}

void CLayerDrawEffect038::Update() {
    if (!Known()) return;
    LayerEffect::StepPingPong(pulse_);
    UpdateBalls(balls1_);
    UpdateBalls(balls2_);
    // The timer counts down to 0 and the ball is made on the update after that, so an interval of
    // 2 gives one ball in every 3 updates, and 20 gives one in every 21. Both timers start at 0,
    // so the first update already makes a ball for each list that has points.
    if (timerA_ > 0) {
        --timerA_;
    } else {
        MakeBall(points1_, balls1_);
        timerA_ = intervalA_;
    }
    if (timerB_ > 0) {
        --timerB_;
    } else {
        MakeBall(points2_, balls2_);
        timerB_ = intervalB_;
    }
}

// Uses a 16 x 16 cell of the background picture as the ball, drawn 6.4 units wide, and puts blend
// mode 0 back for the draws that follow.
void CLayerDrawEffect038::DrawBalls(CRenderDevice& device, const std::list<Ball>& balls) {
    device.SetBlendMode(1);
    if (background_.IsLoaded())
        for (const Ball& b : balls)
            if (const std::uint8_t a = b.alpha.GetValue(); a != 0)
                device.DrawTexture3DScale(b.position, background_, {200, 0, 216, 16}, {0.4f, 0.4f},
                                          {8, 8, 0}, a);
    device.SetBlendMode(0);
}

void CLayerDrawEffect038::Draw(CRenderDevice& device) {
    if (!Known()) return;
    if (background_.IsLoaded())
        device.DrawTexture3DScale({320, 490, 0}, background_, {0, 0, 170, 256},
                                  {3.8023529f, 3.8664062f}, {85, 128, 0}, 255);
    DrawBalls(device, balls1_);
    if (variant_ == 0) {
        device.SetBlendMode(1);
        const int w = line_.IsLoaded() ? line_.GetWidth() : 0;
        const int h = line_.IsLoaded() ? line_.GetHeight() : 0;
        // Guards the divisions below, which stretch a line picture of whatever size to 640 x 980.
        if (w > 0 && h > 0)
            device.DrawTexture3DScale({319, 490, 0}, line_, {0, 0, w, h},
                                      {640.0f / static_cast<float>(w), 980.0f / static_cast<float>(h)},
                                      {static_cast<float>(w / 2), static_cast<float>(h / 2), 0},
                                      pulse_.GetValue());
        device.SetBlendMode(0);
    }
    if (dragon_.IsLoaded()) {
        const int w = dragon_.GetWidth(), h = dragon_.GetHeight();
        // Using half the size as both position and origin puts a corner of the unscaled picture at
        // 0, 0.
        const D3DXVECTOR3 half{static_cast<float>(w / 2), static_cast<float>(h / 2), 0};
        device.DrawTexture3D(half, dragon_, {0, 0, w, h}, half, 255);
    }
    DrawBalls(device, balls2_);
}
