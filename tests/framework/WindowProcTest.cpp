/*
 * Calls WindowProc directly, without a message pump, and checks the way a message takes: first the
 * listeners registered for handle 0, then those of the window itself, then the default processing.
 * An answer of 0 ends the way, any other answer passes the message on. The recorders and the
 * window's handler write to the shared log_, which shows who was called and in what order. Further
 * tests change the lists during a dispatch, refuse a creation, or run without a framework.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/FrameWork/Windows/QelWindow.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"

using namespace QelSDK;

namespace {

constexpr unsigned kProbe = platform::WM_USER + 1;

// A listener that writes its name to a shared log and answers as told.
class Recorder : public IWindowMessageListener {
public:
    Recorder(std::string name, std::vector<std::string>* log, int answer = 1)
        : name_(std::move(name)), log_(log), answer_(answer) {}
    int OnMessage(const WINDOWMESSAGE& msg) override {
        // Other messages are passed on without a log entry, so that those sent around creating a
        // window do not disturb the expected logs.
        if (msg.message != kProbe && msg.message != platform::WM_CLOSE &&
            msg.message != platform::WM_NCCREATE && msg.message != platform::WM_CREATE)
            return 1;
        log_->push_back(name_);
        if (onMessage) onMessage();
        return answer_;
    }
    // Runs inside the dispatch, after the name is logged, so that a test can change the listener
    // lists while they are being walked.
    std::function<void()> onMessage;

private:
    std::string name_;
    std::vector<std::string>* log_;
    int answer_;
};

class WindowProcTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_EQ(window_.Create(0, "t", 64, 48), 0);
        // Goes through the window's own entry in the listener list and answers 0, so window
        // listeners registered later do not see the probe.
        window_.AddHandler(kProbe, [this](const WINDOWMESSAGE&) {
            log_.push_back("handler");
            return 0;
        });
    }
    platform::LRESULT Probe() { return WindowProc(window_.GetHandle(), kProbe, 0, 0); }

    CWindow window_;
    std::vector<std::string> log_;
};

TEST_F(WindowProcTest, GlobalListenersComeFirstThenTheWindowsInOrder) {
    Recorder g1("g1", &log_), g2("g2", &log_), w1("w1", &log_);
    g1.Register(0);
    w1.Register(window_.GetHandle());  // after the window's own registration
    g2.Register(0);
    EXPECT_EQ(Probe(), 0);
    // No "w1" here: the handler stands before it in the window's list and has already answered 0.
    EXPECT_EQ(log_, (std::vector<std::string>{"g1", "g2", "handler"}));
}

TEST_F(WindowProcTest, AGlobalListenerThatHandlesHidesTheMessage) {
    Recorder g("g", &log_, 0);
    g.Register(0);
    EXPECT_EQ(Probe(), 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"g"}));

    // WM_CLOSE handled by the listener never reaches the default
    // processing, which would destroy the window.
    EXPECT_EQ(WindowProc(window_.GetHandle(), platform::WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(platform::IsWindow(window_.GetHandle()));
    // With the listener gone, the same WM_CLOSE gets through to the default processing and
    // destroys the window.
    g.Unregister();
    EXPECT_EQ(WindowProc(window_.GetHandle(), platform::WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(platform::IsWindow(window_.GetHandle()));
}

TEST_F(WindowProcTest, UnhandledMessagesGetTheDefaultResult) {
    Recorder g("g", &log_, 7);  // non-zero answers are never the result
    g.Register(0);
    // The default result is 1 for WM_NCCREATE and 0 for WM_PAINT. The 7 shows up in neither, and
    // the recorder does not log WM_PAINT, so one entry remains.
    EXPECT_EQ(WindowProc(window_.GetHandle(), platform::WM_NCCREATE, 0, 0), 1);
    EXPECT_EQ(WindowProc(window_.GetHandle(), platform::WM_PAINT, 0, 0), 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"g"}));
}

TEST_F(WindowProcTest, AListenerAddedTwiceIsCalledTwiceAndRemovedWhole) {
    Recorder g("g", &log_);
    framework_->AddListener(&g, 0);
    framework_->AddListener(&g, 0);
    Probe();
    EXPECT_EQ(log_, (std::vector<std::string>{"g", "g", "handler"}));
    // One call takes out both entries, not just the first.
    framework_->RemoveListener(&g, 0);
    log_.clear();
    Probe();
    EXPECT_EQ(log_, (std::vector<std::string>{"handler"}));
}

TEST_F(WindowProcTest, ListenersMayUnregisterThemselvesAndOthersDuringTheCall) {
    Recorder first("first", &log_), second("second", &log_), third("third", &log_);
    first.Register(0);
    second.Register(0);
    third.Register(0);
    // Removes the running entry and one not yet reached. The second must be skipped, and the third
    // must not be lost by entries moving up in the list.
    first.onMessage = [&] {
        first.Unregister();
        second.Unregister();
    };
    Probe();
    EXPECT_EQ(log_, (std::vector<std::string>{"first", "third", "handler"}));
}

TEST_F(WindowProcTest, ADestroyedListenerIsNotCalledInTheSameDispatch) {
    auto doomed = std::make_unique<Recorder>("doomed", &log_);
    Recorder killer("killer", &log_);
    killer.Register(0);
    doomed->Register(0);
    // The listener is freed while its entry is still ahead in this dispatch. Destroying it has to
    // take that entry out too, or WindowProc would call a dead object.
    killer.onMessage = [&] { doomed.reset(); };
    Probe();
    EXPECT_EQ(log_, (std::vector<std::string>{"killer", "handler"}));
}

TEST_F(WindowProcTest, RemovingFromAWindowWithoutAListAsserts) {
    qeltest::MessageBoxAnswer no(platform::IDNO);
    Recorder r("r", &log_);
    // No window has this handle, so there is no list to remove from and the assertion shows one
    // box.
    framework_->RemoveListener(&r, 0x7FFFFFFF);
    EXPECT_EQ(no.Count(), 1);
    EXPECT_NE(FromSjis(no.LastText()).find("登録されていないクラスが削除されようとしています"),
              std::string::npos);
    framework_->RemoveListener(&r, 0);  // the global list always exists
    EXPECT_EQ(no.Count(), 1);
}

TEST_F(WindowProcTest, CreationMessagesReachOnlyTheGlobalListeners) {
    Recorder g("g", &log_);
    g.Register(0);
    CWindow second;
    // The recorder answers 1 to both messages, which lets the creation go on.
    ASSERT_EQ(second.Create(0, "second", 32, 32), 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"g", "g"}));  // WM_NCCREATE, WM_CREATE
}

TEST_F(WindowProcTest, ARefusedCreationFailsTheWindow) {
    qeltest::MessageBoxAnswer no(platform::IDNO);
    Recorder refuse("refuse", &log_, 0);  // answers 0, that is FALSE, to WM_NCCREATE
    refuse.Register(0);
    CWindow w;
    // The refusal ends in result 2 and one box, and the object is left without a handle.
    EXPECT_EQ(w.Create(0, "refused", 32, 32), 2);
    EXPECT_EQ(w.GetHandle(), 0u);
    EXPECT_EQ(no.Count(), 1);
}

// Uses TEST and not the fixture, so no framework exists. WindowProc and GetInstance each show one
// box, which takes the count to 1 and then 2, and WM_NCCREATE still gets its default answer.
TEST(WindowProcWithoutFramework, AssertsAndFallsBackToTheDefault) {
    qeltest::MessageBoxAnswer no(platform::IDNO);
    EXPECT_EQ(WindowProc(1, platform::WM_NCCREATE, 0, 0), 1);
    EXPECT_EQ(no.Count(), 1);
    EXPECT_EQ(CInitializeWindows::GetInstance(), nullptr);
    EXPECT_EQ(no.Count(), 2);
}

}  // namespace
