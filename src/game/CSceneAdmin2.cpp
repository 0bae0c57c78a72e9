// The next-scene rules: what follows a finished main scene.
#include <cstddef>

#include "CSceneAdmin.h"
#include "GameRoutine/CGameRoutine.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/FrameWork/Windows/QelFrameRateLimiter.h"
#include "scene/adv/CSceneAdvInput.h"

namespace {

// The scene-replay entries of the memory scene: the script each plays and
// the memory page (tab plus one) it returns to.
struct MemoryEntry {
    int script;
    int page;
};
// Entry numbers start at 1, so entry n is row n - 1. Entries 19 and 20 share script 76, and 21 and
// 22 share script 72; only the entry number handed on in the story's input tells such pairs apart.
constexpr MemoryEntry kMemoryEntries[] = {
    {16, 1}, {28, 1}, {34, 1}, {47, 1}, {61, 1}, {77, 1},  // 1-6
    {17, 2}, {32, 2}, {44, 2}, {62, 2}, {73, 2},            // 7-11
    {13, 3}, {24, 3}, {75, 3},                              // 12-14
    {45, 4}, {63, 4}, {74, 4},                              // 15-17
    {65, 5}, {76, 5}, {76, 5},                              // 18-20
    {72, 6}, {72, 6},                                       // 21-22
};
constexpr int kMemoryEntryCount = static_cast<int>(std::size(kMemoryEntries));
// Entry 23 is the back choice and reaches the title only because it lies past the count. A 23rd
// row would turn it into a replay.
static_assert(kMemoryEntryCount == 22);

// The title's choices.
constexpr int kTitleLastNewGame = 5;
constexpr int kTitleLoad = 6;
constexpr int kTitleConfig = 7;
constexpr int kTitleMemory = 9;
constexpr int kTitleMusic = 10;
constexpr int kTitleStamp = 11;
constexpr int kTitleQuit = 12;

}  // namespace

// Without a routine, next and input stay as the caller set them. NextScene starts with next equal
// to the current scene, so that scene is made again with an empty input.
void CSceneAdmin::ByRoutine(const std::shared_ptr<CSceneOutput>& output, int& next,
                            std::shared_ptr<CSceneInput>& input) {
    if (services_.routine) services_.routine->NextScene(output, next, input);
}

void CSceneAdmin::NextScene() {
    if (!main_) return;
    std::shared_ptr<CSceneOutput> output;
    // The output may be empty or of another type. Each case below therefore casts it and has an
    // answer for a null result.
    main_->End(output);

    int next = current_;
    std::shared_ptr<CSceneInput> input;
    int fadeFrames = kFadeFrames;
    // The story's flags are kept here because they are passed on only at the end, once the
    // following scene is known to be a story too.
    std::uint8_t skip = 0, skipMode = 0, autoMode = 0;

    switch (current_) {
        case SceneNo::Adv: {
            auto adv = std::dynamic_pointer_cast<CSceneAdvOutput>(output);
            // Quick load is tested first, so the routine does not move on. The service takes over
            // from here, and neither the ChangeScene call nor the limiter reset below runs.
            if (adv && adv->quickLoad == 1) {
                if (services_.quickLoad) services_.quickLoad();
                return;
            }
            if (adv && adv->fromMemory != 0) {
                next = SceneNo::Memory;
                // The stored page is the tab plus one, so page 3 reopens tab 2, and 0 (nothing
                // stored) opens tab 0. The input has to be built before the page is cleared.
                input = std::make_shared<CSceneMemoryInput>(memoryPage_ > 0 ? memoryPage_ - 1 : 0);
                memoryPage_ = 0;
            } else {
                ByRoutine(output, next, input);
                if (adv) {
                    skip = adv->skipFlag;
                    skipMode = adv->skipMode;
                    autoMode = adv->autoFlag;
                }
            }
            break;
        }
        case SceneNo::Config:
        case SceneNo::BGM:
        case SceneNo::Logo:
        case SceneNo::Stamp:
            next = SceneNo::Tittle;
            break;
        case SceneNo::Tittle: {
            auto title = std::dynamic_pointer_cast<CSceneTittleOutput>(output);
            // A missing title record becomes -1, which matches no choice and leads back to the
            // title.
            const int code = title ? title->code : -1;
            if (code >= 0 && code <= kTitleLastNewGame) {
                // The new game is set up first, because the same routine is then asked which scene
                // it begins with.
                if (services_.routine) services_.routine->NewGame(code);
                ByRoutine(output, next, input);
            } else if (code == kTitleLoad) {
                next = SceneNo::Load;
                input = std::make_shared<CSceneLoadInput>(0);
            } else if (code == kTitleConfig) {
                next = SceneNo::Config;
                input = std::make_shared<CSceneConfigInput>(0);
            } else if (code == kTitleMemory) {
                next = SceneNo::Memory;
                input = std::make_shared<CSceneMemoryInput>(0);
            } else if (code == kTitleMusic) {
                next = SceneNo::BGM;
            } else if (code == kTitleStamp) {
                next = SceneNo::Stamp;
            } else if (code == kTitleQuit) {
                if (services_.quit) services_.quit();
                return;
            } else {
                // Code 8 (the extras page, which has no scene) and unknown
                // codes: the title again.
                next = SceneNo::Tittle;
            }
            break;
        }
        case SceneNo::Load: {
            auto load = std::dynamic_pointer_cast<CSceneLoadOutput>(output);
            const int type = load ? load->type : -1;
            if (type == 0) {
                next = SceneNo::Tittle;
            } else if (type == 1) {
                // Type 1 can only come from a record that was really cast, so load is not null
                // here. As with quick load, the service replaces the change below.
                if (services_.load) services_.load(load->slot);
                return;
            } else {
                next = SceneNo::Load;
            }
            break;
        }
        case SceneNo::None:
            QelSDK::AssertReport(QEL_HERE, true, SJIS("未実装"));
            next = SceneNo::None;
            break;
        case SceneNo::Memory: {
            auto memory = std::dynamic_pointer_cast<CSceneMemoryOutput>(output);
            const int entry = memory ? memory->entry : 0;
            // The range check guards the table index, and a missing record counts as entry 0.
            // Entry 7 reads row 6, {17, 2}: script 17 is played and page 2 is remembered, so the
            // return opens tab 1.
            if (entry >= 1 && entry <= kMemoryEntryCount) {
                const MemoryEntry& row = kMemoryEntries[entry - 1];
                auto adv = std::make_shared<CSceneAdvInput>(row.script);
                adv->memoryEntry = entry;
                next = SceneNo::Adv;
                input = adv;
                memoryPage_ = row.page;
            } else {
                // Entry 23 is the back choice; anything else goes back too.
                next = SceneNo::Tittle;
            }
            break;
        }
        case SceneNo::Movie:
        case SceneNo::SaveCheck:
            ByRoutine(output, next, input);
            break;
        default:
            // Save, the confirmations and unknown numbers: made again.
            break;
    }

    // Only a story following a story qualifies. A replay chosen in the memory scene or a new game
    // from the title also leads to Adv, but current_ differs there and the fade stays.
    if (current_ == SceneNo::Adv && next == SceneNo::Adv) {
        // One chapter runs into the next without a fade, skip and auto kept.
        if (auto adv = std::dynamic_pointer_cast<CSceneAdvInput>(input)) {
            adv->skipFlag = skip;
            adv->skipMode = skipMode;
            adv->autoFlag = autoMode;
        }
        // The fade is dropped even when the input is no story input and the flags could not be
        // handed over.
        fadeFrames = 0;
    }
    ChangeScene(next, input, fadeFrames);
    if (services_.limiter) services_.limiter->Reset();
}
