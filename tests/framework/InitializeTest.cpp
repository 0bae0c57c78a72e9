/*
 * Checks what a CInitializeWindows sets up: the current directory, the stored arguments, a window
 * class name that can be taken only once, and the pointer to the current instance. The fixture
 * tests get a framework already initialized under a fresh class name. The last test builds its
 * own, to reach the default name and the assertion raised by a second instance.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;

namespace {

// The kernel ends each argument with a NUL byte, so "prog", NUL, "-a", NUL splits into prog and
// -a, and the first entry is then dropped.
std::vector<std::string> ProcessArgumentsAfterTheProgram() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\0', start);
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    if (!args.empty()) args.erase(args.begin());
    return args;
}

using InitializeTest = FrameworkTest;

TEST_F(InitializeTest, TheExecutablesFolderBecomesTheCurrentDirectory) {
    EXPECT_EQ(std::filesystem::current_path(),
              std::filesystem::canonical("/proc/self/exe").parent_path());
}

TEST_F(InitializeTest, KeepsTheProcessArgumentsWithoutTheProgramName) {
    // The test runner's arguments hold no blanks or quotes, so they come back
    // one for one.
    EXPECT_EQ(framework_->GetArguments(), ProcessArgumentsAfterTheProgram());
    EXPECT_EQ(framework_->GetClassName().rfind("QelTestWindow", 0), 0u);
    EXPECT_EQ(CInitializeWindows::GetInstance(), framework_.get());
}

TEST_F(InitializeTest, AClassNameCannotBeRegisteredTwice) {
    CInitializeWindows* f = framework_.get();
    // A copy, so that the argument does not depend on what Initialize does with the stored name.
    std::string taken = f->GetClassName();
    EXPECT_EQ(f->Initialize(taken.c_str()), 1);
}

TEST(InitializeDefaults, RegistersTheEngineClassAndASecondInstanceAsserts) {
    qeltest::MessageBoxAnswer no(platform::IDNO);
    CInitializeWindows first(platform::GetModuleHandle(nullptr), nullptr, "", 10);
    ASSERT_EQ(first.Initialize(nullptr), 0);
    EXPECT_EQ(first.GetClassName(), "QelSDKAPPLICATION");
    EXPECT_EQ(no.Count(), 0);
    {
        CInitializeWindows second(platform::GetModuleHandle(nullptr), nullptr, "", 10);
        EXPECT_EQ(no.Count(), 1);
        EXPECT_NE(FromSjis(no.LastText()).find("すでに実体を持っています"), std::string::npos);
        EXPECT_EQ(CInitializeWindows::Instance(), &second);  // the new one replaces it
    }
    // Destroying the second instance clears the pointer. It does not go back to the first one,
    // although that is still alive here.
    EXPECT_EQ(CInitializeWindows::Instance(), nullptr);
}

}  // namespace
