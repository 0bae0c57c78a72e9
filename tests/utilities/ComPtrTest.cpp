/*
 * Checks who owns a reference when com_ptr takes, copies, moves or replaces a pointer. The test
 * object counts its references and sets a caller's flag when the last one goes, so the tests can
 * see both the count and the moment of destruction. A raw pointer is taken over together with its
 * reference, while copying a com_ptr adds one.
 */
#include <gtest/gtest.h>

#include <string>

#include "QelSDK/template/com_ptr.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"

using QelSDK::com_ptr;

namespace {

// A counted object that records its own end.
struct Counted {
    // Born with the creator's reference, which com_ptr takes over without adding its own.
    int references = 1;
    bool* gone;
    explicit Counted(bool* g) : gone(g) {}
    unsigned long AddRef() { return ++references; }
    unsigned long Release() {
        // Kept in a local because the member may not be read after delete this.
        int left = --references;
        if (left == 0) {
            *gone = true;
            delete this;
        }
        return left;
    }
    int Value() const { return 7; }
};

// Hands the new object out through a pointer argument, as COM creation functions do, together with
// its one reference.
void Create(bool* gone, Counted** out) { *out = new Counted(gone); }

TEST(ComPtr, TakesOverTheCreatorsReferenceAndReleasesOnce) {
    bool gone = false;
    {
        com_ptr<Counted> p;
        Create(&gone, p.ReleaseAndGetAddressOf());
        EXPECT_EQ(p->references, 1);
        EXPECT_EQ(p->Value(), 7);
    }
    EXPECT_TRUE(gone);
}

TEST(ComPtr, CopiesAddAReference) {
    bool gone = false;
    com_ptr<Counted> a(new Counted(&gone));
    {
        com_ptr<Counted> b(a);
        com_ptr<Counted> c;
        c = b;
        EXPECT_EQ(a->references, 3);
        c = c;  // self-assignment keeps the count
        EXPECT_EQ(a->references, 3);
    }
    EXPECT_FALSE(gone);
    EXPECT_EQ(a->references, 1);
    // The move passes the reference on: the source becomes empty and the count stays at 1.
    com_ptr<Counted> moved(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(moved->references, 1);
    moved.Release();
    EXPECT_TRUE(gone);
    EXPECT_FALSE(moved);
}

TEST(ComPtr, StoringANewPointerReleasesTheOld) {
    bool firstGone = false;
    bool secondGone = false;
    com_ptr<Counted> p(new Counted(&firstGone));
    p = new Counted(&secondGone);
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
    // The held object must be released before its slot is overwritten, or it would leak. Only
    // secondGone matters here; firstGone is already true and is merely reused.
    Create(&firstGone, p.ReleaseAndGetAddressOf());
    EXPECT_TRUE(secondGone);
}

TEST(ComPtr, StoringTheHeldPointerAgainTakesOverTheNewReference) {
    // A caller that adds a reference and stores the pointer already held
    // hands that reference over: one stays held, not two.
    bool gone = false;
    com_ptr<Counted> p(new Counted(&gone));
    Counted* raw = p.get();
    raw->AddRef();
    p = raw;
    EXPECT_EQ(raw->references, 1);
    p.Release();
    EXPECT_TRUE(gone);
}

TEST(ComPtr, AccessWhileEmptyAsserts) {
    qeltest::MessageBoxAnswer no(platform::IDNO);
    com_ptr<Counted> p;
    // Once the box is answered No, the call goes on and returns null, so the result is compared
    // and not dereferenced.
    EXPECT_EQ(p.operator->(), nullptr);
    ASSERT_EQ(no.Count(), 1);
    std::string text = QelSDK::FromSjis(no.LastText());
    EXPECT_NE(text.find("まだ設定されていません"), std::string::npos);
    EXPECT_NE(text.find("template/com_ptr"), std::string::npos);
    p.Release();  // releasing nothing is fine
    EXPECT_EQ(no.Count(), 1);
}

}  // namespace
