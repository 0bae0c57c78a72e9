#pragma once
// A scene whose behaviour the test sets: it records every call into a
// shared journal, finishes when told, hands back the output it was given,
// asks for an interrupt once, and answers resume bytes.

#include <memory>
#include <string>
#include <vector>

#include "CSceneBase.h"
#include "CSceneAdmin.h"

namespace qeltest {

struct SceneJournal {
    std::vector<std::string> calls;
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }
};

class ScriptedScene : public CSceneBase {
public:
    ScriptedScene(int number, std::shared_ptr<SceneJournal> journal)
        : number_(number), journal_(std::move(journal)) {}

    void Start(const std::shared_ptr<CSceneInput>& input) override {
        this->input = input;
        Note("Start");
    }
    void End(std::shared_ptr<CSceneOutput>& out) override {
        out = output;
        Note("End");
    }
    void Update() override { Note("Update"); }
    void Draw(QelSDK::CRenderDevice&) override { Note("Draw"); }
    bool IsInterruptRequest() override { return request != nullptr; }
    void GetInterruptRequest(std::shared_ptr<CSceneOutput>& out) override {
        out = request;
        request.reset();
    }
    void ResumeFromInterrupt() override { Note("Resume"); }
    int GetResumeData(std::vector<std::uint8_t>& bytes) override {
        bytes = resume;
        return 0;
    }
    int DrawThumbnail(QelSDK::ISurfaceBuffer&) override {
        Note("Thumbnail");
        return 0;
    }

    std::shared_ptr<CSceneInput> input;
    std::shared_ptr<CSceneOutput> output;
    std::shared_ptr<CSceneOutput> request;
    std::vector<std::uint8_t> resume;

private:
    void Note(const char* what) {
        journal_->calls.push_back(std::to_string(number_) + " " + what);
    }
    int number_;
    std::shared_ptr<SceneJournal> journal_;
};

// Fills every number from 1 to 14 but 6 with a scripted scene; the latest
// scene made of each number is kept for the test.
inline void FillMakers(CSceneAdmin& admin, const std::shared_ptr<SceneJournal>& journal,
                       std::vector<std::shared_ptr<ScriptedScene>>& made) {
    made.assign(16, nullptr);
    for (int n = 1; n <= 14; ++n) {
        if (n == 6) continue;
        admin.SetMaker(n, [n, journal, &made] {
            auto scene = std::make_shared<ScriptedScene>(n, journal);
            made[n] = scene;
            return scene;
        });
    }
}

}  // namespace qeltest
