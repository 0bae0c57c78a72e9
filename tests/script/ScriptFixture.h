#pragma once
// The script engine running alone over a fresh system data record and a
// recording message window, with every assertion collected (as UTF-8
// messages) and answered "go on".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSystemData.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "platform/window/MessageBox.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CTextWindowRecorder.h"

namespace scripttest {

// Collects the message of every assertion box until destroyed.
class AssertCapture {
public:
    AssertCapture() {
        platform::SetMessageBoxHook([this](const std::string& text, const std::string&, unsigned) {
            messages_.push_back(MessageOf(QelSDK::FromSjis(text)));
            return platform::IDNO;
        });
    }
    ~AssertCapture() {
        platform::SetMessageBoxHook([](const std::string&, const std::string&, unsigned flags) {
            return platform::MessageBoxDefaultAnswer(flags);
        });
    }
    AssertCapture(const AssertCapture&) = delete;
    AssertCapture& operator=(const AssertCapture&) = delete;

    const std::vector<std::string>& Messages() const { return messages_; }
    void Clear() { messages_.clear(); }

private:
    static std::string MessageOf(const std::string& box) {
        const std::string head = "内容：";
        size_t begin = box.find(head);
        size_t end = box.rfind("\nデバッガ");
        if (begin == std::string::npos || end == std::string::npos) return box;
        begin += head.size();
        return box.substr(begin, end - begin);
    }
    std::vector<std::string> messages_;
};

class ScriptTest : public ::testing::Test {
protected:
    ScriptTest() {
        adv.SetSystemData(&system);
        adv.SetTextWindow(&window);
    }

    // Loads a script written in UTF-8 (as CP932).
    void Load(const std::string& utf8) { LoadBytes(QelSDK::ToSjis(utf8)); }
    void LoadBytes(const std::string& bytes) {
        adv.GetReader().LoadFromMemory(bytes, "script/test.txt");
    }

    // A number variable's value (the test fails for a text).
    int Var(int n) const {
        int value = 0;
        EXPECT_EQ(adv.GetVariable(n).GetInt(value), 0) << "variable " << n;
        return value;
    }
    void SetVar(int n, int value) { adv.SetVariable(n, QelSDK::CDataValue(value)); }

    // The text runs and pages the window received, in UTF-8: "text:RUN",
    // "page:[NAME]TEXT".
    std::vector<std::string> WindowEvents() const {
        std::vector<std::string> out;
        for (const CTextWindowRecorder::Event& e : window.Events())
            out.push_back(e.kind == CTextWindowRecorder::Event::kText
                              ? "text:" + QelSDK::FromSjis(e.text)
                              : "page:[" + QelSDK::FromSjis(e.name) + "]" +
                                    QelSDK::FromSjis(e.text));
        return out;
    }

    // Runs a whole statement script to its end: the number of calls taken.
    int RunToEnd(int limit = 100) {
        for (int call = 1; call <= limit; ++call)
            if (!adv.RunScript() || adv.IsFinished()) return call;
        return -1;
    }

    const std::vector<std::string>& Messages() const { return asserts.Messages(); }

    AssertCapture asserts;
    CSystemData system;
    CTextWindowRecorder window;
    CSceneAdvImpl adv;
};

}  // namespace scripttest
