// The shared tables of the layer effects.
#include "LayerEffectTables.h"

#include <cmath>

namespace LayerEffect {
namespace {

// x, y, then u, v of mesh 1 and of mesh 2, in texels of a 512 picture.
struct MeshRow {
    float x, y, u1, v1, u2, v2;
};
// Each three rows make one triangle and each six one quad: a top band, a middle band of three
// quads, and a bottom band. In mesh 1 the centre quad, 64 units square, shows texels 2 to 64 by
// 401 to 464, while the bands and side quads stretch strips about one texel thick out to the
// screen edges.
constexpr MeshRow kMeshRows[30] = {
    {-320, 240, 1, 400, 341, 131},  {-320, 32, 1, 401, 341, 132},   {320, 240, 64, 400, 405, 131},
    {-320, 32, 0, 401, 341, 132},   {320, 240, 64, 400, 405, 131},  {320, 32, 64, 401, 405, 132},
    {-320, 32, 1, 401, 341, 132},   {-320, -32, 1, 464, 341, 194},  {-32, 32, 2, 401, 342, 132},
    {-320, -32, 1, 464, 341, 194},  {-32, 32, 2, 401, 342, 132},    {-32, -32, 2, 464, 342, 194},
    {-32, 32, 2, 401, 342, 132},    {-32, -32, 2, 464, 342, 194},   {32, 32, 64, 401, 405, 132},
    {-32, -32, 2, 464, 342, 194},   {32, 32, 64, 401, 405, 132},    {32, -32, 64, 464, 405, 194},
    {32, 32, 64, 401, 404, 132},    {32, -32, 64, 464, 404, 194},   {320, 32, 65, 401, 405, 132},
    {32, -32, 64, 464, 405, 194},   {320, 32, 65, 401, 405, 132},   {320, -32, 65, 464, 405, 194},
    {-320, -32, 1, 464, 341, 194},  {-320, -240, 1, 465, 341, 195}, {320, -32, 65, 464, 405, 194},
    {-320, -240, 1, 465, 341, 195}, {320, -32, 65, 464, 405, 194},  {320, -240, 65, 465, 405, 195},
};

// Both meshes share x and y; `second` only picks the texture columns.
ScreenMesh MakeMesh(bool second) {
    ScreenMesh mesh{};
    for (std::size_t i = 0; i < mesh.size(); ++i) {
        const MeshRow& r = kMeshRows[i];
        // Texels become fractions of the 512 picture: u 64 gives 64 / 512 = 0.125. Alpha starts at
        // 0, so a drawer must put its own alpha into a copy before anything shows.
        mesh[i] = {r.x, r.y, 0.0f, 0x00FFFFFFu, (second ? r.u2 : r.u1) / 512.0f,
                   (second ? r.v2 : r.v1) / 512.0f};
    }
    return mesh;
}

constexpr float kDegree = 0.017453292f;

std::array<StreakRow, kStreakRows> MakeSchedule() {
    struct Row {
        int spawn, kind;
        float endY, degrees, scale;
    };
    // Three groups of five, spawning at frames 0, 5 and 10. Every group repeats the same end
    // heights, angles and scales; only the order of the kinds differs.
    constexpr Row rows[kStreakRows] = {
        {0, 0, 300, 16, 3},  {0, 2, 200, 17, 4},  {0, 1, 100, 18, 5},   {0, 0, 0, 19, 6},
        {0, 2, -250, 21, 7}, {5, 1, 300, 16, 3},  {5, 0, 200, 17, 4},   {5, 2, 100, 18, 5},
        {5, 1, 0, 19, 6},    {5, 0, -250, 21, 7}, {10, 2, 300, 16, 3},  {10, 1, 200, 17, 4},
        {10, 0, 100, 18, 5}, {10, 1, 0, 19, 6},   {10, 2, -250, 21, 7},
    };
    std::array<StreakRow, kStreakRows> schedule{};
    for (int i = 0; i < kStreakRows; ++i) {
        const Row& r = rows[i];
        StreakRow& s = schedule[static_cast<std::size_t>(i)];
        // Filled in StreakRow's declaration order, with startY left at 0 because it needs the
        // angle and both x ends stored first. For the first row, tan(16 degrees) * 1100 + 300
        // gives a start y of about 615.4.
        s = {r.spawn, r.kind, 800.0f, 0.0f, 0.0f, -300.0f, r.endY, 0.0f, r.degrees * kDegree,
             r.scale, 5};
        // The path from start to end rises at the row's angle over 1100 units.
        s.startY = std::tan(s.angle) * (s.startX - s.endX) + s.endY;
    }
    return schedule;
}

// Built before main, as the game's start-up initialisers do.
const ScreenMesh g_mesh1 = MakeMesh(false);
const ScreenMesh g_mesh2 = MakeMesh(true);
// Filled during static initialisation, so a static initialiser in another source file that calls
// the getter may run earlier and see only zeros.
const std::array<StreakRow, kStreakRows> g_schedule = MakeSchedule();
// The one table here that is not const: its getter hands out a mutable reference, so a step made
// through one caller is seen by the others.
Effect028Tracks g_tracks028;

}  // namespace

const ScreenMesh& GetScreenMesh1() { return g_mesh1; }
const ScreenMesh& GetScreenMesh2() { return g_mesh2; }
const std::array<StreakRow, kStreakRows>& GetStreakSchedule() { return g_schedule; }
Effect028Tracks& GetEffect028Tracks() { return g_tracks028; }

}  // namespace LayerEffect
