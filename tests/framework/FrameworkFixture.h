#pragma once
// A framework with its own window class for each test, so that tests also
// run one after another in one process.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QelSDK/FrameWork/Windows/QelInitializeWindows.h"
#include "platform/system/Module.h"
#include "platform/window/Window.h"

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        framework_ = std::make_unique<QelSDK::CInitializeWindows>(
            platform::GetModuleHandle(nullptr), nullptr, "", platform::SW_SHOWDEFAULT);
        std::string name = "QelTestWindow" + std::to_string(++serial);
        ASSERT_EQ(framework_->Initialize(name.c_str()), 0);
    }
    void TearDown() override { framework_.reset(); }

    std::unique_ptr<QelSDK::CInitializeWindows> framework_;
};
