// The model loader and its cache over the software driver's memory
// buffers.
#include <gtest/gtest.h>

#include <filesystem>

#include "ImageFixtures.h"
#include "LogCapture.h"
#include "ModelFixtures.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/ModelFile/QelModelFile.h"
#include "QelSDK/Graphic/ModelFile/QelModelFileParserFactory.h"
#include "QelSDK/Graphic/ModelFile/QelModelFileParserLightWaveObject.h"
#include "QelSDK/Graphic/ModelFile/QelModelFileParserMetasequoia.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "QelTestSupport.h"

using namespace QelSDK;
using namespace qeltest::model;

namespace {

// The model cache is shared by the whole process, and several tests expect it to start empty. That
// holds because the models are locals of the test bodies: they are destroyed before TearDown and
// let their entries go.
class ModelFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetVideoCardDriver(driver.get());
        SetImageFileFactory(std::make_shared<CImageFileFactory>());
        SetModelFileParserFactory(std::make_shared<CModelFileParserFactory>());
    }
    // Clears the driver pointer before the fixture destroys the driver, since SetVideoCardDriver
    // was given a raw pointer and ownership stays with the fixture.
    void TearDown() override {
        SetModelFileParserFactory(nullptr);
        SetImageFileFactory(nullptr);
        SetVideoCardDriver(nullptr);
    }
    void Write(const std::string& path, const Bytes& bytes) {
        dir.WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }
    void WriteBmp(const std::string& path) {
        qeltest::image::BmpRecipe recipe;
        recipe.width = 4;
        recipe.height = 4;
        recipe.bits = 24;
        const auto bytes = qeltest::image::MakeBmp(recipe);
        dir.WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }
    // The vertex buffer's bytes.
    static std::vector<std::uint8_t> Bytes(const std::shared_ptr<IVertexBuffer>& vb) {
        void* p = nullptr;
        EXPECT_EQ(vb->Lock(&p), 0);
        // Copied while the lock is held, so the result can still be compared after the buffer has
        // been dropped and built again.
        std::vector<std::uint8_t> out(
            static_cast<const std::uint8_t*>(p),
            static_cast<const std::uint8_t*>(p) + vb->GetStride() * vb->GetCount());
        vb->Unlock();
        return out;
    }

    qeltest::ScratchDir dir;
    qeltest::MessageBoxAnswer no{7};
    qeltest::LogCapture log;
    std::unique_ptr<CVideoCardDriverFS> driver = std::make_unique<CVideoCardDriverFS>(424242);
};

TEST_F(ModelFileTest, LoadsLwoIntoBuffers) {
    Write("chara/body.lwo", SmallLwo());
    WriteBmp("chara/skin.bmp");
    CModelFile model;
    // The request differs from the name on disk in case and separator. The model keeps it in lower
    // case, with its backslash.
    ASSERT_EQ(model.Load("chara\\Body.LWO", 0), 0);
    EXPECT_EQ(model.GetFileName(), "chara\\body.lwo");
    const auto vb = model.GetVertexBuffer();
    ASSERT_TRUE(vb);
    EXPECT_EQ(vb->GetFormat(), 11);
    EXPECT_EQ(vb->GetCount(), 4);
    EXPECT_EQ(vb->GetStride(), 36);
    ASSERT_EQ(model.GetPartCount(), 2);
    const MODELPART a = model.GetPart(0);
    EXPECT_EQ(a.indices->GetCount(), 3);
    EXPECT_EQ(a.primitiveType, 3);
    ASSERT_TRUE(a.material);
    EXPECT_EQ(a.material->diffuse.r, 0.8f);
    // The texture name is no file of its own: it is found below the
    // model's folder.
    ASSERT_TRUE(a.textuer);
    EXPECT_TRUE(a.textuer->IsLoaded());
    EXPECT_EQ(model.GetPart(1).textuer, nullptr);
    EXPECT_EQ(model.GetBoneIndex("root"), -1);
    // No box has been raised so far, so the single one counted below comes from GetPart(2) on a
    // model with two parts.
    EXPECT_EQ(no.Count(), 0);
    // Out of range: reported, empty.
    EXPECT_EQ(model.GetPart(2).indices, nullptr);
    EXPECT_EQ(no.Count(), 1);
}

TEST_F(ModelFileTest, LoadsMqoAndTextureFoundAsNamed) {
    Write("m/doc.mqo", ToBytes(SmallMqo()));
    // Here the image is at the scratch root and not in the model's folder m, so it is found by its
    // name as written in the model.
    WriteBmp("skin.bmp");
    CModelFile model;
    ASSERT_EQ(model.Load("m\\doc.mqo", 0), 0);
    ASSERT_EQ(model.GetPartCount(), 1);
    EXPECT_TRUE(model.GetPart(0).textuer->IsLoaded());
    EXPECT_EQ(model.GetVertexBuffer()->GetFormat(), 11);
}

TEST_F(ModelFileTest, MissingTextureIsKeptUnloadedAndLogged) {
    Write("doc.mqo", ToBytes(SmallMqo()));
    CModelFile model;
    // A missing texture does not fail the load. The part gets a texture object that says it is not
    // loaded, which differs from the null of a part without any texture.
    ASSERT_EQ(model.Load("doc.mqo", 0), 0);
    ASSERT_TRUE(model.GetPart(0).textuer);
    EXPECT_FALSE(model.GetPart(0).textuer->IsLoaded());
    EXPECT_EQ(log.Count(SJIS("テクスチャの読み込みに失敗")), 1);
}

TEST_F(ModelFileTest, PartsWithoutAKnownMaterialHaveNone) {
    // The form has points and a polygon but no surface, so the part is built with nothing to look
    // up.
    Write("a.lwo", LwoForm({Layr(0), Pnts({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Pols({{0, 1, 2}})}));
    CModelFile model;
    ASSERT_EQ(model.Load("a.lwo", 0), 0);
    ASSERT_EQ(model.GetPartCount(), 1);
    EXPECT_EQ(model.GetPart(0).material, nullptr);
    EXPECT_EQ(model.GetPart(0).textuer, nullptr);
}

TEST_F(ModelFileTest, FailuresAndTheirResults) {
    Write("junk.lwo", ToBytes("not a model at all"));
    Write("a.lwo", SmallLwo());
    // The results tell how far a load got: 1 the file is not found, 2 no parser takes the bytes, 4
    // the layer cannot be built. The log text joins name and layer with a dash, hence the double
    // dash for layer -1.
    struct Case {
        const char* name;
        int layer;
        int result;
        const char* logged;
    } cases[] = {
        {"missing.lwo", 0, 1, "のファイルが見つかりませんでした"},
        {"junk.lwo", 0, 2, "の読み取りクラスの作成に失敗"},
        {"a.lwo", 5, 4, "a.lwo-5 の読み込みに失敗"},
        {"a.lwo", -1, 4, "a.lwo--1 の読み込みに失敗"},
    };
    for (const Case& c : cases) {
        CModelFile model;
        log.Clear();
        EXPECT_EQ(model.Load(c.name, c.layer), c.result) << c.name;
        EXPECT_EQ(log.Count(ToSjis(c.logged)), 1) << c.name;
        EXPECT_FALSE(model.IsLoaded());
        EXPECT_EQ(GetModelCacheCount(), 0u);
    }
}

TEST_F(ModelFileTest, WithoutFactoryOrDriver) {
    Write("a.lwo", SmallLwo());
    CModelFile model;
    SetModelFileParserFactory(nullptr);
    EXPECT_EQ(model.Load("a.lwo", 0), 2);
    EXPECT_EQ(no.Count(), 1);  // "s_pFactoryが設定されていません"
    // With the factory back, the load gets past the choice of a parser and fails later, at the
    // missing driver, with 5.
    SetModelFileParserFactory(std::make_shared<CModelFileParserFactory>());
    SetVideoCardDriver(nullptr);
    EXPECT_EQ(model.Load("a.lwo", 0), 5);
    EXPECT_EQ(GetModelCacheCount(), 0u);
    // Getters of an empty model report and answer empty.
    const int before = no.Count();
    EXPECT_EQ(model.GetVertexBuffer(), nullptr);
    EXPECT_EQ(model.GetPartCount(), 0);
    EXPECT_EQ(model.GetBoneIndex("x"), -1);
    // Compared as a difference, because the load without a factory has raised a box already. Each
    // of the three getters adds one.
    EXPECT_EQ(no.Count() - before, 3);
}

TEST_F(ModelFileTest, FailedLoadKeepsTheRequestedNameForReset) {
    Write("good.lwo", SmallLwo());
    CModelFile model;
    ASSERT_EQ(model.Load("good.lwo", 0), 0);
    // The failed load also lets go of good.lwo, so the cache is empty although that model had
    // loaded.
    EXPECT_EQ(model.Load("Later.LWO", 0), 1);
    EXPECT_EQ(model.GetFileName(), "later.lwo");
    EXPECT_EQ(GetModelCacheCount(), 0u);
    // The reset retries the requested model, never the earlier one.
    EXPECT_EQ(model.OnResetDevice(), 1);
    Write("later.lwo", SmallLwo());
    EXPECT_EQ(model.OnResetDevice(), 0);
    EXPECT_TRUE(model.IsLoaded());
}

TEST_F(ModelFileTest, CacheSharesOneReadAcrossCase) {
    Write("a.lwo", SmallLwo());
    CModelFile first, second;
    ASSERT_EQ(first.Load("a.lwo", 0), 0);
    // With the file gone, a second read would fail, so the success below can come only from the
    // cache.
    std::filesystem::remove(dir.Path() / "a.lwo");
    ASSERT_EQ(second.Load("A.LWO", 0), 0);  // a cache hit: nothing is read
    EXPECT_EQ(first.GetVertexBuffer(), second.GetVertexBuffer());
    EXPECT_EQ(second.GetFileName(), "a.lwo");
    EXPECT_EQ(GetModelCacheCount(), 1u);
}

TEST_F(ModelFileTest, TwoLayersTwoEntries) {
    Write("two.lwo", LwoForm({Layr(0), Pnts({{0, 0, 0}}), Layr(1), Pnts({{1, 1, 1}, {2, 2, 2}})}));
    CModelFile zero, one;
    ASSERT_EQ(zero.Load("two.lwo", 0), 0);
    ASSERT_EQ(one.Load("two.lwo", 1), 0);
    // The layer is part of the cache key: one file gives two entries, with 1 and 2 vertices.
    EXPECT_EQ(GetModelCacheCount(), 2u);
    EXPECT_EQ(zero.GetVertexBuffer()->GetCount(), 1);
    EXPECT_EQ(one.GetVertexBuffer()->GetCount(), 2);
    EXPECT_EQ(zero.GetPartCount(), 0);
}

TEST_F(ModelFileTest, LostAndResetWithOneHolder) {
    Write("a.lwo", SmallLwo());
    CModelFile model;
    ASSERT_EQ(model.Load("a.lwo", 0), 0);
    // The bytes are copied out first, as the model gives up its buffer in OnLostDevice.
    const auto before = Bytes(model.GetVertexBuffer());
    model.OnLostDevice();
    EXPECT_FALSE(model.IsLoaded());
    EXPECT_EQ(GetModelCacheCount(), 0u);
    EXPECT_EQ(model.OnResetDevice(), 0);  // read again
    EXPECT_EQ(Bytes(model.GetVertexBuffer()), before);
    EXPECT_EQ(GetModelCacheCount(), 1u);
    model.Release();
    EXPECT_EQ(GetModelCacheCount(), 0u);
    // Release forgets the request, which OnLostDevice does not: after Release a reset answers 0
    // and loads nothing.
    EXPECT_EQ(model.OnResetDevice(), 0);
    EXPECT_FALSE(model.IsLoaded());
    CModelFile never;
    EXPECT_EQ(never.OnResetDevice(), 0);
}

TEST_F(ModelFileTest, LostWithTwoHolders) {
    Write("a.lwo", SmallLwo());
    {
        CModelFile first, second;
        ASSERT_EQ(first.Load("a.lwo", 0), 0);
        ASSERT_EQ(second.Load("a.lwo", 0), 0);
        first.OnLostDevice();
        // The second model still holds the entry, so it stays until that one lets go too.
        EXPECT_EQ(GetModelCacheCount(), 1u);
        // A model holding nothing lets nobody's entry go.
        first.OnLostDevice();
        EXPECT_EQ(GetModelCacheCount(), 1u);
        EXPECT_TRUE(second.IsLoaded());
        second.OnLostDevice();
        EXPECT_EQ(GetModelCacheCount(), 0u);
        // The first reset reads the file and fills the cache, and the second finds that entry,
        // which is why the buffers are the same.
        EXPECT_EQ(first.OnResetDevice(), 0);
        EXPECT_EQ(second.OnResetDevice(), 0);
        EXPECT_EQ(first.GetVertexBuffer(), second.GetVertexBuffer());
    }
    // Destruction lets the entry go with the last holder.
    EXPECT_EQ(GetModelCacheCount(), 0u);
}

TEST_F(ModelFileTest, FactoryPicksByBytes) {
    const CModelFileParserFactory factory;
    std::shared_ptr<IModelFileParser> parser;
    EXPECT_EQ(factory.CreateParser(SmallLwo(), parser), 0);
    EXPECT_NE(dynamic_cast<CModelFileParserLightWaveObject*>(parser.get()), nullptr);
    EXPECT_EQ(factory.CreateParser(ToBytes(SmallMqo()), parser), 0);
    EXPECT_NE(dynamic_cast<CModelFileParserMetasequoia*>(parser.get()), nullptr);
    // A refusal leaves the output parameter alone, so the parser from the call before is still
    // there.
    const auto kept = parser;
    EXPECT_EQ(factory.CreateParser(ToBytes("nothing"), parser), 1);
    EXPECT_EQ(parser, kept);
}

}  // namespace

namespace {

// A screen-mode change: every model lets go during the broadcast (its
// textures leave the registry being walked) and reloads in the next one.
TEST_F(ModelFileTest, BroadcastsDropAndReloadModelsWithTextures) {
    Write("chara/body.lwo", SmallLwo());
    WriteBmp("chara/skin.bmp");
    CModelFile first, second, third;
    ASSERT_EQ(first.Load("chara\\body.lwo", 0), 0);
    ASSERT_EQ(second.Load("chara\\body.lwo", 0), 0);
    // This file does not exist, so the load fails, but the model still has a request to retry. The
    // reset broadcast has to cope with a retry that fails again.
    ASSERT_EQ(third.Load("chara\\body.mqo", 0), 1);
    BroadcastLostDevice();
    EXPECT_FALSE(first.IsLoaded());
    EXPECT_FALSE(second.IsLoaded());
    // Both holders have let go, so the shared entry is gone and the reset broadcast has to read
    // the file once more.
    EXPECT_EQ(GetModelCacheCount(), 0u);
    BroadcastResetDevice();
    ASSERT_TRUE(first.IsLoaded());
    ASSERT_TRUE(second.IsLoaded());
    EXPECT_FALSE(third.IsLoaded());
    EXPECT_EQ(first.GetVertexBuffer(), second.GetVertexBuffer());
    EXPECT_TRUE(first.GetPart(0).textuer->IsLoaded());
}

}  // namespace
