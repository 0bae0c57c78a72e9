#pragma once
// Save, restore and replay through the host layer: an effect made from its
// arguments and run for some frames draws, after the host's values are
// written and read into a new host that replays as many updates with the
// same seed, the very frame the first one drew.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "EffectFixture.h"
#include "QelSDK/Auxiliary/QelDataTag.h"
#include "scene/adv/CLayerDrawEffect.h"

namespace qeltest {

inline QelSDK::CDataTag EffectArgs(std::initializer_list<int> values) {
    QelSDK::CDataTag tag;
    for (int v : values) tag.AddInt(v);
    return tag;
}

// The draws of one host's frame after `updates` updates from seed 99.
inline std::vector<RecordedDraw> HostFrame(RecordingDriver& driver, QelSDK::CRenderDevice& device,
                                           CLayerDrawEffect& host, int updates) {
    for (int i = 0; i < updates; ++i) host.Update();
    driver.draws.clear();
    host.Draw(ERASEFADE{}, LAYERDRAWSTATE{}, device, 0);
    return driver.draws;
}

// Checks the restored frame equals the first; answers the draw count.
inline std::size_t ExpectRestoredFrame(RecordingDriver& driver, QelSDK::CRenderDevice& device,
                                       int n, const QelSDK::CDataTag& args, int updates) {
    QelSDK::CDataTag saved;
    std::vector<RecordedDraw> first;
    {
        QelSDK::RandSeed(99);
        CLayerDrawEffect host;
        host.CreateLayerEffect(n, args);
        EXPECT_NE(host.GetEffect(), nullptr) << n;
        first = HostFrame(driver, device, host, updates);
        host.WriteParams(saved);
    }
    QelSDK::RandSeed(99);
    CLayerDrawEffect restored;
    EXPECT_EQ(restored.ReadParams(saved, 0), 0);
    EXPECT_EQ(restored.GetEffectNo(), n);
    const auto again = HostFrame(driver, device, restored, updates);
    EXPECT_EQ(again.size(), first.size()) << n;
    for (std::size_t i = 0; i < first.size() && i < again.size(); ++i) {
        EXPECT_EQ(again[i].kind, first[i].kind) << n << " draw " << i;
        EXPECT_EQ(again[i].vertices, first[i].vertices) << n << " draw " << i;
        // Screen-space draws ignore the world transform, which hosts leave as they like.
        const bool screen = first[i].fvf == QelSDK::FVF_XYZRHW_DIFFUSE ||
                            first[i].fvf == QelSDK::FVF_XYZRHW_DIFFUSE_TEX1;
        if (!screen) {
            EXPECT_EQ(std::memcmp(&again[i].world, &first[i].world, sizeof first[i].world), 0)
                << n << " draw " << i;
        }
    }
    return first.size();
}

inline std::size_t ExpectRestoredFrame(RecordingDriver& driver, QelSDK::CRenderDevice& device,
                                       int n, std::initializer_list<int> args, int updates) {
    return ExpectRestoredFrame(driver, device, n, EffectArgs(args), updates);
}

}  // namespace qeltest
