#pragma once
// The story scene alone over the recording driver, for the picture, effect
// and progress statements: a scratch game folder with a picture list,
// pictures written as needed, every assertion collected, the frame-clock
// resets and the pictures marked as seen counted. Run() starts script 16
// holding the given text (UTF-8); Frames() updates the scene, which keeps
// the picture moving while it waits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../layers/LayerFixture.h"
#include "CSystemData.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CSceneAdvInput.h"

namespace advtest {

// Opens the protected parts the tests look into.
class TestAdv : public CSceneAdvImpl {
public:
    using CSceneAdvImpl::savedState_;
    using CSceneAdvImpl::viewPicture_;
    using CSceneAdvImpl::waitState_;
};

class StatementFixture : public layertest::LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        system.SetDefault();
        services.device = &device;
        services.resetFrameClock = [this] { ++clockResets; };
        services.markCG = [this](int n) { marked.push_back(n); };
        WriteBmp("adv/bg/bg0000100.bmp", 32, 16);
    }
    void Run(const std::string& script, CSceneAdvInput in = CSceneAdvInput(16)) {
        dir.WriteFile("system/imagelist.txt", imageList);
        dir.WriteFile("script/script016.txt", QelSDK::ToSjis(script));
        // A fresh scene each run, as the scene manager makes one per start.
        owned = std::make_unique<TestAdv>();
        adv = owned.get();
        adv->SetSystemData(&system);
        adv->SetServices(services);
        adv->Start(in);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) adv->Update();
    }
    CScriptLayer* Layer(int n) { return adv->GetPicture().FindLayer(n); }
    LAYERDRAWSTATE State(int n) {
        CScriptLayer* layer = Layer(n);
        EXPECT_NE(layer, nullptr) << "layer " << n;
        return layer ? layer->GetDrawState() : LAYERDRAWSTATE{};
    }

    std::string imageList;  // "system\imagelist.txt", CP932
    CSystemData system;
    AdvServices services;
    std::unique_ptr<TestAdv> owned;
    TestAdv* adv = nullptr;
    int clockResets = 0;
    std::vector<int> marked;
};

}  // namespace advtest
