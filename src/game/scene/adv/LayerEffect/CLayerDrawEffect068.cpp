// Effect 068.
#include "CLayerDrawEffect068.h"

#include "LayerEffectKeys.h"

using namespace QelSDK;

namespace {

using Key = CFloatKeyTrack::Key;

// Fixed data for one piece: where its centre goes, how its size changes and which cell of the
// shared picture it shows. Init copies entry i into the tracks of pieces_[i], and Draw takes the
// cell from the same entry, so the table and the array must keep the same length and order. That
// order is also the drawing order, with later pieces on top.
struct PieceKeys {
    Key x[7], y[7];
    Key scale[4];
    // How many entries of scale are in use; the rest are zero and must not reach the track, where
    // they would count as keys of size 0.
    int scaleCount;
    RECT cell;
};

// Paths and sizes (value, frames) of the six pieces; each loops.
const PieceKeys kPieces[6] = {
    {{{252, 0}, {244, 118}, {274.2f, 96}, {296.3f, 32}, {291.1f, 34}, {274.5f, 38}, {252, 46}},
     {{293.5f, 0}, {284.5f, 118}, {268.1f, 96}, {254.6f, 32}, {252.2f, 34}, {276.8f, 38}, {293.5f, 46}},
     {{1, 0}},
     1,
     {600, 520, 744, 611}},
    {{{578, 0}, {531, 118}, {520, 96}, {534.6f, 32}, {490, 34}, {522, 36}, {578, 44}},
     {{307.5f, 0}, {313, 118}, {267.5f, 96}, {261, 32}, {278.9f, 34}, {296, 36}, {307.5f, 44}},
     {{1, 0}},
     1,
     {600, 360, 924, 475}},
    {{{173, 0}, {160, 118}, {161.2f, 60}, {151.5f, 20}, {144, 64}, {161, 54}, {173, 44}},
     {{445, 0}, {458, 118}, {448.8f, 60}, {452.4f, 20}, {450.5f, 64}, {452.4f, 54}, {445, 44}},
     {{1, 0}},
     1,
     {600, 280, 946, 350}},
    {{{396, 0}, {401, 118}, {346, 96}, {365, 32}, {397.2f, 36}, {422.7f, 34}, {396, 44}},
     {{248, 0}, {236, 118}, {199.8f, 96}, {188.3f, 32}, {204.1f, 36}, {237.9f, 34}, {248, 44}},
     {{1.05f, 0}, {1.1f, 138}, {1.05f, 222}},
     3,
     {0, 560, 406, 698}},
    {{{280, 0}, {258, 118}, {228.7f, 96}, {221, 32}, {210.6f, 36}, {257.9f, 34}, {280, 44}},
     {{146, 0}, {132, 118}, {100.6f, 96}, {80.5f, 32}, {109.2f, 36}, {140.2f, 34}, {146, 44}},
     {{1.1f, 0}, {1.05f, 120}, {1.07f, 82}, {1.1f, 158}},
     4,
     {0, 260, 560, 552}},
    {{{414, 0}, {375, 118}, {396, 98}, {412.2f, 32}, {434.8f, 36}, {428.7f, 17}, {414, 44}},
     {{124, 0}, {103, 118}, {104.3f, 98}, {98.9f, 32}, {116.8f, 36}, {125, 34}, {124, 44}},
     {{1, 0}, {1.2f, 180}, {1, 180}},
     3,
     {0, 0, 772, 248}},
};

}  // namespace

int CLayerDrawEffect068::Init() {
    picture_.Load("adv\\effect\\068\\Parts01.png");
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const PieceKeys& k = kPieces[i];
        pieces_[i].x.SetKeys(k.x, 7);
        pieces_[i].y.SetKeys(k.y, 7);
        // Both axes get the same keys and are stepped together, so a piece keeps its proportions.
        // A single key, as in the first three pieces, holds the size at 1.
        pieces_[i].scaleX.SetKeys(k.scale, k.scaleCount);
        pieces_[i].scaleY.SetKeys(k.scale, k.scaleCount);
    }
    return 0;
}

void CLayerDrawEffect068::Update() {
    // The four tracks loop separately, so path and size need not have the same length: the first
    // piece's path takes 364 frames. Every track ends on its first value, which hides the restart.
    for (Piece& p : pieces_)
        for (CFloatKeyTrack* t : {&p.x, &p.y, &p.scaleX, &p.scaleY}) LayerEffect::StepLooping(*t);
}

void CLayerDrawEffect068::Draw(CRenderDevice& device) {
    if (!picture_.IsLoaded()) return;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& p = pieces_[i];
        const RECT& c = kPieces[i].cell;
        // Half the cell, in whole pixels, makes the path give the piece's centre and lets it grow
        // evenly around it. The first cell is 144 x 91, so its origin is (72, 45).
        const D3DXVECTOR3 origin{static_cast<float>((c.right - c.left) / 2),
                                 static_cast<float>((c.bottom - c.top) / 2), 0};
        device.DrawTexture3DScale({p.x.GetValue(), p.y.GetValue(), 0}, picture_, c,
                                  {p.scaleX.GetValue(), p.scaleY.GetValue()}, origin, 255);
    }
    // The glow goes last, over all the pieces: a 400 x 240 cell at double size, 800 x 480 pixels
    // centred on (320, 240). Mode 0 is set again afterwards so that later drawing is not additive.
    device.SetBlendMode(1);
    device.DrawTexture3DScale({320, 240, 0}, picture_, {600, 640, 1000, 880}, {2, 2}, {200, 120, 0},
                              255);
    device.SetBlendMode(0);
}
