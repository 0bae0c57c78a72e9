#pragma once
// Effect 052: up to three strikes, each a flying light bar with two spark
// bursts and a white flash. Init (mode):
//   0, 1, 2  strike A, B or C alone; from frame 60 nothing is updated or
//            drawn;
//   3        A, then B from frame 20 and C from frame 40; updates stop at
//            frame 100 and that last picture stays drawn;
//   4        A, then B from frame 5 and C from frame 10; frozen from 60.
// Any other mode updates and draws nothing. All three strikes are made
// whatever the mode, so the random numbers drawn do not depend on it.

#include "CLayerDrawEffectBase.h"
#include "CSparkParticleSystem.h"

class CLayerDrawEffect052 : public CLayerDrawEffectBase {
public:
    // One strike: a bar sliding in, a second bar flying off, two spark
    // systems and a flash, timed by its own counter.
    class Strike {
    public:
        enum Kind { kA, kB, kC };
        void Init(Kind kind);
        void Update();
        void Draw(QelSDK::CRenderDevice& device);
        int GetFrame() const { return frame_; }
        unsigned char FlashAlpha() const { return flash_.GetValue(); }

    private:
        void DrawA(QelSDK::CRenderDevice& device);
        void DrawB(QelSDK::CRenderDevice& device);
        void DrawC(QelSDK::CRenderDevice& device);
        // The bar cell at a point, turned about x, y and z.
        void DrawBar(QelSDK::CRenderDevice& device, const QelSDK::D3DXVECTOR3& at,
                     const QelSDK::D3DXVECTOR2& scale, float ax, float ay, float az, float originX);
        // The white flash while its fade runs.
        void DrawFlash(QelSDK::CRenderDevice& device);

        Kind kind_ = kA;
        QelSDK::CTextuerImage texture_;
        QelSDK::CLinearValue<float> slide_, width_, barOrigin_;
        CSparkParticleSystem sparks1_, sparks2_;
        QelSDK::CLinearValue<unsigned char> flash_;
        int frame_ = 0;
    };

    void Init(int mode);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    int GetMode() const { return mode_; }
    int GetFrame() const { return frame_; }
    const Strike& GetStrike(int i) const { return strikes_[i]; }

private:
    Strike strikes_[3];
    int mode_ = -1;
    int frame_ = 0;
};
