/*
 * Loads libraries through CDllWrapper, both real shared objects and modules registered inside the
 * program, and looks up functions in them. Copies of a wrapper share one loaded library, which is
 * freed when the last holder is destroyed, reassigned or loads something else. A failed load goes
 * to the log, while a lookup without a library raises a message box. The last test checks the
 * reference counting underneath.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/Windows/QelDllWrapper.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"
#include "platform/system/Module.h"

using namespace QelSDK;

namespace {

int Answer() { return 42; }

class DllWrapper : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegisterBuiltinModule("builtin-test.dll",
                                        {{"Answer", reinterpret_cast<void*>(&Answer)}});
        // The handler captures the fixture, so TearDown has to replace it with an empty one before
        // the fixture is destroyed.
        SetLogHandler(
            0, [this](const char*, int, int, const char* message) { logged_.push_back(message); });
    }
    void TearDown() override { SetLogHandler(0, LogHandler()); }

    // Looks the module up without taking a reference, so asking does not keep the library loaded.
    static bool Loaded(const char* name) { return platform::GetModuleHandle(name) != nullptr; }

    std::vector<std::string> logged_;
};

TEST_F(DllWrapper, SystemLibraryEntryPointsWork) {
    CDllWrapper m;
    ASSERT_EQ(m.Load("libm.so.6"), 0);
    auto cosine = m.GetProc<double (*)(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    // A missing entry point is an ordinary null result: it is neither logged nor reported.
    EXPECT_EQ(m.GetProc("no_such_function_here"), nullptr);
    EXPECT_TRUE(logged_.empty());
}

TEST_F(DllWrapper, BuiltinModuleIsFoundWithoutRegardToCase) {
    CDllWrapper m;
    ASSERT_EQ(m.Load("BUILTIN-Test.DLL"), 0);
    auto answer = m.GetProc<int (*)()>("Answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(m.GetProc("answer"), nullptr);  // entry points keep their case
}

TEST_F(DllWrapper, MissingLibraryIsLoggedAndGetProcAsserts) {
    // A Windows library nobody registered is missing even if a file of that
    // name could be found.
    for (const char* name : {"no-such-library.so.9", "unregistered.dll"}) {
        // Each name must give exactly one log line, so the line of the previous round is dropped
        // first.
        logged_.clear();
        CDllWrapper m;
        EXPECT_EQ(m.Load(name), 1) << name;
        ASSERT_EQ(logged_.size(), 1u);
        EXPECT_EQ(logged_[0], std::string(name) + SJIS(" が見つかりません"));

        // Created after Load, so the count of 1 belongs to GetProc alone.
        qeltest::MessageBoxAnswer no(platform::IDNO);
        EXPECT_EQ(m.GetProc("Answer"), nullptr);
        EXPECT_EQ(no.Count(), 1);
        EXPECT_NE(FromSjis(no.LastText()).find("ＤＬＬを読み込んでいません"), std::string::npos);
    }
}

TEST_F(DllWrapper, NeverLoadedWrapperAsserts) {
    qeltest::MessageBoxAnswer no(platform::IDNO);
    CDllWrapper m;
    EXPECT_EQ(m.GetProc("x"), nullptr);
    EXPECT_EQ(no.Count(), 1);
}

TEST_F(DllWrapper, CopiesKeepTheLibraryUntilTheLastGoes) {
    for (const char* name : {"builtin-test.dll", "libm.so.6"}) {
        // Held through unique_ptr so that each wrapper can be ended at a chosen moment with reset.
        auto first = std::make_unique<CDllWrapper>();
        ASSERT_EQ(first->Load(name), 0);
        auto second = std::make_unique<CDllWrapper>(*first);
        first.reset();
        EXPECT_TRUE(Loaded(name)) << name;
        // Must still work after the first wrapper is gone. The first letter selects the function
        // that the library of this round really has.
        EXPECT_NE(second->GetProc(name[0] == 'b' ? "Answer" : "cos"), nullptr);
        second.reset();
        EXPECT_FALSE(Loaded(name)) << name;
    }
}

TEST_F(DllWrapper, AssigningOverTheLastHolderFreesItsLibrary) {
    CDllWrapper a;
    ASSERT_EQ(a.Load("builtin-test.dll"), 0);
    CDllWrapper b;
    // Here a is the only holder and b is empty, so the assignment must free the library and not
    // merely forget the handle.
    a = b;
    EXPECT_FALSE(Loaded("builtin-test.dll"));

    ASSERT_EQ(a.Load("builtin-test.dll"), 0);
    b = a;
    // Now b shares the library, so emptying a must leave it loaded.
    a = CDllWrapper();
    EXPECT_TRUE(Loaded("builtin-test.dll"));
    ASSERT_EQ(b.Load("libm.so.6"), 0);  // Load lets go first
    EXPECT_FALSE(Loaded("builtin-test.dll"));
}

TEST(Module, FreedHandlesAreRefused) {
    platform::RegisterBuiltinModule("refuse.dll", {});
    platform::ModuleHandle h = platform::LoadLibrary("refuse.dll");
    ASSERT_NE(h, nullptr);
    // Loading again, in other letter case, returns the same handle and raises the count to 2. The
    // first FreeLibrary therefore leaves the module in place and the second removes it; after that
    // the old handle is refused for freeing and for lookups.
    EXPECT_EQ(platform::LoadLibrary("REFUSE.dll"), h);  // one more reference
    EXPECT_TRUE(platform::FreeLibrary(h));
    EXPECT_EQ(platform::GetModuleHandle("refuse.dll"), h);
    EXPECT_TRUE(platform::FreeLibrary(h));
    EXPECT_FALSE(platform::FreeLibrary(h));
    EXPECT_EQ(platform::GetProcAddress(h, "x"), nullptr);
}

}  // namespace
