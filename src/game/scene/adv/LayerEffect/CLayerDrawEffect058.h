#pragma once
// Effect 058: a character picture stands for 120 frames, trembles in
// 8 x 8-pixel pieces while it dissolves into the shape of a mask picture,
// then bursts apart in 3-D and fades out. It sets its own camera.
//
// Typical use: Init () (1 when the picture cannot be read or decoded);
// then Update / Draw every frame.

#include <cstdint>
#include <vector>

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"
#include "QelSDK/Graphic/QelCamera.h"

class CLayerDrawEffect058 : public CLayerDrawEffectBase {
public:
    struct Piece {
        int cell = 0;  // row x columns + column
        QelSDK::D3DXVECTOR3 position;
        QelSDK::D3DXVECTOR3 direction;
    };
    // A pre-transformed vertex with two texture pairs (layout 2).
    struct Vertex {
        float x, y, z, rhw;
        std::uint32_t color;
        float u0, v0, u1, v1;
    };

    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    int GetState() const { return state_; }
    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    const std::vector<Piece>& GetPieces() const { return pieces_; }

private:
    // Fills the grid from the decoded picture; false after a report.
    bool ReadCells(const char* path);
    void MovePieces(int spread);
    void DrawPieces(QelSDK::CRenderDevice& device, int a);

    QelSDK::CCamera camera_;
    QelSDK::CTextuerImage whole_, picture_, mask_;
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<std::uint8_t> cells_;
    QelSDK::CLinearValue<int> dissolve_;
    QelSDK::CLinearValue<float> speed_;
    CByteKeyTrack fade_;
    int state_ = 0, stateFrames_ = 0;
    std::vector<Piece> pieces_;
    std::vector<Vertex> vertices_;
};
