// The mist and spark particle systems.
#include <gtest/gtest.h>

#include <cmath>

#include "EffectFixture.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/LayerEffect/CMistParticleSystem.h"
#include "scene/adv/LayerEffect/CSparkParticleSystem.h"

using namespace QelSDK;

namespace {

// Checks the mist and spark particle systems on the recording driver, both through the particles
// they hold and through the vertices they draw. Init rolls the particles from the shared random
// numbers, Update ages them and Draw sends them out, so a test fixes the life with a range of one
// value and then counts updates to know each alpha. Mist makes one draw per streak, while sparks
// share a single list, with an optional glow as a further draw.
class MistParticle : public qeltest::EffectFixture {
protected:
    // Particles with life exactly `life` (the range's maximum is not drawn).
    MistParticleParams Params(int count, int life) {
        return {10, 20, 0, 12, count, -1000, 1000, 0, 1000, 0, 1000, 2000, 3000, life, life + 1};
    }
};

TEST_F(MistParticle, AlphaFallsOverTheLife) {
    WriteMistPictures();
    CMistParticleSystem mist;
    mist.Init(Params(1, 10));
    struct Row {
        int age;
        unsigned alpha;
    };
    // At age 5 of 10 the alpha is 255 * 5 / 10, cut to 127. Past its life a streak rests at 0 and
    // is still drawn, unlike a faded spark.
    const Row rows[] = {{0, 255}, {5, 127}, {10, 0}, {12, 0}};
    // The age carries over from row to row, so the rows have to be in rising order.
    int age = 0;
    for (const Row& r : rows) {
        while (age < r.age) mist.Update(), ++age;
        driver->draws.clear();
        mist.Draw(device);
        ASSERT_EQ(driver->draws.size(), 1u);
        EXPECT_EQ(driver->draws[0].Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0).color >> 24, r.alpha)
            << "age " << r.age;
    }
}

// One strip per streak: eight vertices of a band along x, its first and
// last tenth showing the picture's outer 20 texel columns.
TEST_F(MistParticle, EachStreakIsOneStripOfItsPicture) {
    WriteMistPictures();
    CMistParticleSystem mist;
    mist.Init(Params(3, 10));
    mist.Update();
    mist.Draw(device);
    ASSERT_EQ(driver->draws.size(), 3u);
    const auto& d = driver->draws[0];
    EXPECT_EQ(d.type, PRIMITIVETYPE_TRIANGLESTRIP);
    // A strip of eight vertices makes 8 - 2 = 6 triangles.
    EXPECT_EQ(d.primitiveCount, 6);
    EXPECT_EQ(d.stride, 24);
    EXPECT_EQ(d.fvf, FVF_XYZ_DIFFUSE_TEX1);
    EXPECT_NE(d.texture, nullptr);
    const auto& p = mist.Particles()[0];
    const auto& head = d.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(6);
    const auto& tail = d.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0);
    EXPECT_FLOAT_EQ(head.x, p.position.x);
    // The tail lies six steps of the velocity behind the head.
    EXPECT_NEAR(tail.y, p.position.y - 6 * p.velocity.y, 1e-4);
    // Vertices come in pairs across the band, so 6 and 7 lie one streak width apart, the 12 given
    // in Params.
    EXPECT_FLOAT_EQ(d.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(7).x, head.x + 12);
    // The picture is 64 texels wide: the outer parts show columns 0 to 20 and 44 to 64, and the
    // long middle stretches the 24 between them.
    EXPECT_FLOAT_EQ(d.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(2).u, 20.0f / 64);
    EXPECT_FLOAT_EQ(d.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(4).u, 44.0f / 64);
    EXPECT_FLOAT_EQ(d.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(5).v, 1.0f);
    EXPECT_FLOAT_EQ(d.world(3, 0), 0.0f);
}

TEST_F(MistParticle, ZeroDirectionStaysAtTheEmitter) {
    WriteMistPictures();
    CMistParticleSystem mist;
    // The speed range is well above zero, so only the zero direction can hold the streaks in
    // place. Scaling such a vector to unit length would divide by zero.
    mist.Init({5, 6, 7, 4, 2, 0, 0, 0, 0, 0, 0, 1000, 2000, 10, 11});
    for (int i = 0; i < 5; ++i) mist.Update();
    for (const auto& p : mist.Particles()) {
        EXPECT_EQ(p.position.x, 5.0f);
        EXPECT_EQ(p.position.y, 6.0f);
        EXPECT_EQ(p.position.z, 7.0f);
    }
}

TEST_F(MistParticle, MissingPictureDrawsNothing) {
    CMistParticleSystem mist;
    mist.Init(Params(4, 10));
    mist.Update();
    mist.Draw(device);
    EXPECT_TRUE(driver->draws.empty());
}

TEST_F(MistParticle, SameSeedSameBurst) {
    CMistParticleSystem a, b;
    // Seeding again right before each Init matters, because the first burst uses up random numbers
    // that the second would otherwise continue from.
    RandSeed(99);
    a.Init(Params(20, 10));
    RandSeed(99);
    b.Init(Params(20, 10));
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(a.Particles()[i].velocity.x, b.Particles()[i].velocity.x);
        EXPECT_EQ(a.Particles()[i].alpha.frames, b.Particles()[i].alpha.frames);
    }
}

TEST_F(MistParticle, CountIsCapped) {
    // The capture has to exist before Init, which is where the report is written.
    qeltest::LogCapture log;
    CMistParticleSystem mist;
    mist.Init(Params(1000000, 10));
    EXPECT_EQ(mist.Particles().size(), 20000u);
    EXPECT_EQ(log.Count(SJIS("パーティクルが多すぎます")), 1);
}

class SparkParticle : public qeltest::EffectFixture {
protected:
    void WriteSparkPictures() {
        WritePicture("adv/effect/\xE9\x9D\x92\xE7\x81\xAB\xE8\x8A\xB1.png", 16, 16);  // 青火花
        WritePicture("adv/effect/\xE6\xB1\x8E\xE7\x94\xA8\xE9\x9D\x92O\xE3\x82\xB0\xE3\x83"
                     "\xA9\xE3\x83\x87.png",
                     256, 256);  // 汎用青Oグラデ
    }
    SparkParticleParams Params(int count, std::uint8_t trail, std::uint8_t glow) {
        return {100, 200, 0, 0.25f, count, -1000, 1000, -1000, 1000, 0, 1, 4000, 5000, 30, 31,
                trail, glow};
    }
};

TEST_F(SparkParticle, GlowRightAfterInitShowsAt216) {
    WriteSparkPictures();
    CSparkParticleSystem sparks;
    sparks.Init(Params(5, 0, 1), 0);
    sparks.Draw(device);
    ASSERT_EQ(driver->draws.size(), 2u);  // one list, one glow
    EXPECT_EQ(driver->draws[0].kind, "DrawPrimitiveUP");
    // Five sparks of two triangles each go out in one list.
    EXPECT_EQ(driver->draws[0].primitiveCount, 10);
    EXPECT_EQ(sparks.GlowAlpha(), 216);
    EXPECT_EQ(device.GetBlendMode(), 0);
}

struct SparkShape {
    std::uint8_t trail;
    std::uint8_t glow;
    int colour;
    std::size_t draws;
    int triangles;  // of the list draw
};

class SparkShapes : public SparkParticle, public ::testing::WithParamInterface<SparkShape> {};

TEST_P(SparkShapes, OneDriverCallPerList) {
    WriteSparkPictures();
    const SparkShape s = GetParam();
    CSparkParticleSystem sparks;
    sparks.Init(Params(4, s.trail, s.glow), s.colour);
    sparks.Draw(device);
    ASSERT_EQ(driver->draws.size(), s.draws);
    // A row that expects no draws has no first draw to look at.
    if (s.draws) {
        EXPECT_EQ(driver->draws[0].primitiveCount, s.triangles);
    }
}

// Four sparks make 4 * 2 = 8 triangles; with a trail each takes 26, which makes 104. The glow adds
// a draw but leaves the list as it is, and in colour 2 not even the glow appears.
INSTANTIATE_TEST_SUITE_P(SparkParticle, SparkShapes,
                         ::testing::Values(SparkShape{0, 0, 0, 1, 8}, SparkShape{1, 0, 0, 1, 104},
                                           SparkShape{1, 1, 0, 2, 104},
                                           SparkShape{0, 1, 2, 0, 0}));

TEST_F(SparkParticle, TrailShrinksWithTheAlpha) {
    WriteSparkPictures();
    CSparkParticleSystem sparks;
    sparks.Init(Params(1, 1, 0), 0);
    const auto& s = sparks.Particles()[0];
    // Init already moves the sparks on by three frames, so the trail starts at 4 - 4 * 3 / 30 =
    // 3.6.
    EXPECT_EQ(s.alpha.elapsed, 3);
    EXPECT_FLOAT_EQ(s.trailLength.GetValue(), 4.0f - 4.0f * 3 / 30);
    // 3 + 27 reaches the life of 30, where alpha and trail length arrive at 0 together.
    for (int i = 0; i < 27; ++i) sparks.Update();
    EXPECT_EQ(s.alpha.GetValue(), 0);
    EXPECT_FLOAT_EQ(s.trailLength.GetValue(), 0.0f);
    driver->draws.clear();
    sparks.Draw(device);
    EXPECT_TRUE(driver->draws.empty());  // faded sparks are skipped
}

TEST_F(SparkParticle, ZeroDirectionStaysAtTheEmitter) {
    CSparkParticleSystem sparks;
    // The trail flag is set so that the trail point is worked out too; a zero direction must give
    // the emitter there and not NaN.
    sparks.Init({1, 2, 3, 1, 3, 0, 0, 0, 0, 0, 0, 1000, 2000, 10, 11, 1, 0}, 0);
    for (const auto& s : sparks.Particles()) {
        EXPECT_EQ(s.position.x, 1.0f);
        EXPECT_FALSE(std::isnan(s.trailPoint.y));
        EXPECT_EQ(s.trailPoint.z, 3.0f);
    }
}

TEST_F(SparkParticle, ResizeKeepsTheFrontAndZeroesNewOnes) {
    CSparkParticleSystem sparks;
    sparks.Init(Params(3, 0, 0), 0);
    // Copied by value, since resizing may move the particles and leave a reference dangling.
    const float x0 = sparks.Particles()[0].velocity.x;
    sparks.Resize(5);
    EXPECT_EQ(sparks.Particles()[0].velocity.x, x0);
    EXPECT_EQ(sparks.Particles()[4].alpha.frames, 0);
    sparks.Resize(1);
    EXPECT_EQ(sparks.Particles().size(), 1u);
}

}  // namespace
