#pragma once
// The story scene's implementation. This part is its script engine: the
// reader, the 500 script variables, the statement keywords, the runner that
// takes items while nothing waits, the dispatcher of the 82 statements, the
// expression evaluator and the flow statements (Calc, If, EndIf, Jump,
// Label, Exit). It runs alone over a system data record, a message window
// and, when there is one, the keyboard (Ctrl skips read text).
//
// Typical use:
//   CSceneAdvImpl adv;
//   adv.SetSystemData(&systemData);
//   adv.SetTextWindow(&window);
//   adv.LoadIdLists();
//   adv.GetReader().Load(ScriptPathFromNumber(16));
//   adv.SetScriptNumber(16);
//   while (adv.RunScript() && !adv.IsFinished()) ...wait for the window...;
//
// Assertions name the three sources of the scene: scene\adv\CSceneAdv (the
// runner, file numbers and id lists), CSceneAdv2 (expressions and message
// texts) and CSceneAdv3 (the dispatcher and the statement handlers).

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelDataValue.h"
#include "QelSDK/Graphic/QelTextuerImage.h"
#include "scene/adv/AdvAssetPaths.h"
#include "scene/adv/AdvStatements.h"
#include "scene/adv/CSceneAdvPicture.h"
#include "scene/adv/CScriptReader.h"

namespace QelSDK {
class CBGMPlayerEx;
class CKeybord;
class CMouse;
class CMouseCursor;
class CRenderDevice;
class CSEPlayer;
class CVoicePlayer;
class ISurfaceBuffer;
}  // namespace QelSDK
class CBackLogWindow;
class CMenuWindow;
class CNoticeBanner;
class CSaveData;
class CSceneAdvInput;
class CSceneAdvOutput;
class CSceneAdvOutput_Interrupt;
class CSystemData;
class CSystemMenuWindow;
class CTextWindow;
class CTexturePreloader;
class IScriptTextWindow;

// What the story uses of the application. A null pointer or an empty
// function is not used: the scene runs without that service.
struct AdvServices {
    CSaveData* saveData = nullptr;
    QelSDK::CKeybord* keybord = nullptr;
    QelSDK::CMouse* mouse = nullptr;
    QelSDK::CMouseCursor* cursor = nullptr;
    QelSDK::CSEPlayer* se = nullptr;
    QelSDK::CBGMPlayerEx* bgm = nullptr;
    QelSDK::CVoicePlayer* voice = nullptr;
    CNoticeBanner* banner = nullptr;
    CTexturePreloader* preloader = nullptr;
    std::function<int(const std::string& comment)> quickSave;
    std::function<bool()> hasQuickSave;
    // Whether a scene of that number can be made: requests for scenes
    // nobody can open are never raised (they would hold the story).
    std::function<bool(int sceneNo)> canOpen;
    std::function<void()> resetFrameClock;
    // The device the SnapShot statement renders the layers with.
    QelSDK::CRenderDevice* device = nullptr;
    // Records a picture as seen (the picture statements).
    std::function<void(int imageNo)> markCG;
};

// One sound effect the script loaded, by player slot.
struct AdvSoundEffect {
    std::string file;
    bool streamed = false;
    bool looping = false;
    int volume = 100;
};

inline constexpr int kScriptVariableCount = 500;
// Items one call of the runner reads at most before it waits a frame.
inline constexpr int kItemsPerRun = 10000;

class CSceneAdvImpl {
public:
    using Tokens = std::vector<std::string>;

    CSceneAdvImpl();
    virtual ~CSceneAdvImpl() = default;
    CSceneAdvImpl(const CSceneAdvImpl&) = delete;
    CSceneAdvImpl& operator=(const CSceneAdvImpl&) = delete;

    // The collaborators; the scene keeps them alive. Without a keyboard,
    // Ctrl counts as released.
    void SetSystemData(CSystemData* systemData) { systemData_ = systemData; }
    void SetTextWindow(IScriptTextWindow* window) { textWindow_ = window; }
    void SetKeybord(const QelSDK::CKeybord* keybord) { keybord_ = keybord; }
    // The application's services; the keyboard also becomes the runner's.
    void SetServices(const AdvServices& services);
    // The story's windows (any may be null). The text window also becomes
    // the runner's.
    void SetWindows(CTextWindow* text, CMenuWindow* choice, CSystemMenuWindow* menu,
                    CBackLogWindow* backlog);

    // The scene's start: variables, id lists, the script (or, later, the
    // resume file), the first run, the stamps.
    void Start(const CSceneAdvInput& input);
    // Copies the saved variables back and fills the output.
    void End(CSceneAdvOutput& output);
    // One frame: keys, then the handler of the wait state.
    void Update();

    // The scene picture (layers, camera, the choice window while a choice
    // is open), then the windows of the wait state.
    void Draw(QelSDK::CRenderDevice& device);
    CSceneAdvPicture& GetPicture() { return picture_; }
    const CTextWindow* GetTextWindow() const { return window_; }

    // Resume data (CSceneAdvResume.cpp): the whole story state as a
    // compressed tagged data file, written at every save from the story and
    // read once when such a slot is loaded.
    //   scene.GetResumeData(bytes);        // 0
    //   fresh.LoadResumeData(bytes);       // false: the scene was rebuilt
    // LoadResumeData answers true, and changes nothing, when the bytes are
    // not a tagged data file. A resume file is outside input: every value is
    // bounded as it is read (a wrong kind reads as 0 or empty).
    virtual int GetResumeData(std::vector<std::uint8_t>& bytes);
    virtual bool LoadResumeData(const std::vector<std::uint8_t>& bytes);
    // The save thumbnail: the scene picture without windows, rendered into
    // the back buffer and area-averaged from the 640 x 480 game area into
    // the surface (84 x 63 for the save slots). 0 drawn; 1 no back buffer.
    virtual int DrawThumbnail(QelSDK::CRenderDevice& device, QelSDK::ISurfaceBuffer& surface);

    // Interrupt requests: true while the story asks for a scene over it.
    bool IsInterruptRequest() const;
    // The request's scene and text; reports when there is none.
    void GetInterruptRequest(CSceneAdvOutput_Interrupt& request) const;
    // The scene opened over the story has closed.
    void ResumeFromInterrupt();
    int GetInterruptCode() const { return interruptRequest_; }

    // Skip, instant and voice rules the statements use.
    bool SkipTest() const;
    bool IsInstant() const;
    bool IsVoiceOn(int voice) const;
    void SkipToEnd();
    void PushPageToBackLog();
    void StartLipSync(int layer);
    void StopLipSync();
    // Restarts the application's frame limiter after a load, so that the
    // time spent loading does not count as lateness.
    void ResetFrameClock();
    // Statement frames: 0 while instant.
    int InstantFrames(int frames) const { return IsInstant() ? 0 : frames; }

    // Reads "system\imagelist.txt" and "system\Soundlist.txt".
    void LoadIdLists();

    // Runs items until one must wait (true: a statement stopped, a text run
    // went to the window, or kItemsPerRun items were read and the scene waits
    // one frame) or the script ends (false).
    bool RunScript();
    // One statement item: true when the runner must stop for this frame.
    bool ExecuteStatement(const std::string& item);
    // The statement number of a keyword (angle brackets included, any case);
    // 0 when unknown.
    int LookupStatement(const std::string& keyword) const;

    // Expressions over the variables (32-bit, wrapping).
    int EvaluateExpression(const std::string& argument);
    // The number an argument such as "bg123" names: evaluated from its first
    // digit or '-'; 90100101 with a report when it has none.
    int FileNumberArgument(const std::string& argument);
    // "[n]" replaced by variable n, "\n" by a line feed.
    std::string ExpandMessageText(const std::string& text) const;

    // Picture paths resolve through the picture list.
    std::string ImagePath(int n) const { return ImagePathFromNumber(n, imageList_); }

    CScriptReader& GetReader() { return reader_; }
    const QelSDK::CDataValue& GetVariable(int n) const { return variables_.at(n); }
    void SetVariable(int n, const QelSDK::CDataValue& value) { variables_.at(n) = value; }

    int GetScriptNumber() const { return scriptNumber_; }
    void SetScriptNumber(int n) { scriptNumber_ = n; }
    int GetItemIndex() const { return itemIndex_; }
    void SetItemIndex(int n) { itemIndex_ = n; }
    int GetWaitState() const { return waitState_; }
    int GetWaitCounter() const { return waitCounter_; }
    int GetAutoWait() const { return autoWait_; }
    bool IsSkipping() const { return skipFlag_; }
    void SetSkipping(bool on) { skipFlag_ = on; }
    int GetSavedState() const { return savedState_; }
    bool IsChoiceOpen() const { return choiceOpen_; }
    bool IsReplay() const { return replay_; }
    bool IsEndingMode() const { return endingMode_; }
    void SetEndingMode(bool on) { endingMode_ = on; }
    int GetBgmTrack() const { return bgmTrack_; }
    int GetBgmVolume() const { return bgmVolume_; }
    const std::map<int, AdvSoundEffect>& GetSoundEffects() const { return soundEffects_; }
    const std::vector<std::string>& GetPageVoices() const { return pageVoices_; }
    const std::vector<int>& GetLipSyncLayers() const { return lipSyncLayers_; }
    bool GetSkipMode() const { return skipMode_; }
    void SetSkipMode(bool on) { skipMode_ = on; }
    bool GetAutoFlag() const { return autoFlag_; }
    void SetAutoFlag(bool on) { autoFlag_ = on; }
    // Set by "<Exit>": the scene has finished.
    bool IsFinished() const { return finished_; }

    const IdList& GetImageList() const { return imageList_; }
    // The textures "<LoadCache>" keeps loaded while the scene lives.
    const std::list<QelSDK::CTextuerImage>& GetPreloadList() const { return preloadList_; }
    const IdList& GetSoundList() const { return soundList_; }

protected:
    friend const std::array<StatementRow, kStatementCount>& StatementTable();

    // Flow statements.
    bool OnCalc(const Tokens& tokens);
    bool OnIf(const Tokens& tokens);
    bool OnEndIf(const Tokens& tokens);
    bool OnJump(const Tokens& tokens);
    bool OnLabel(const Tokens& tokens);
    bool OnExit(const Tokens& tokens);

    // Text, window and choice statements.
    bool OnTextWindow(const Tokens& tokens);
    bool OnTextSpeed(const Tokens& tokens);
    bool OnLineWait(const Tokens& tokens);
    bool OnPageWait(const Tokens& tokens);
    bool OnNoWait(const Tokens& tokens);
    bool OnText(const Tokens& tokens);
    bool OnName(const Tokens& tokens);
    bool OnFont(const Tokens& tokens);
    bool OnWait(const Tokens& tokens);
    bool OnMenuStart(const Tokens& tokens);
    bool OnMenuAdd(const Tokens& tokens);
    bool OnMenuEnd(const Tokens& tokens);

    // Sound statements.
    bool OnVoice(const Tokens& tokens);
    bool OnBgmPlay(const Tokens& tokens);
    bool OnBgmStop(const Tokens& tokens);
    bool OnBgmFade(const Tokens& tokens);
    bool OnBgmVolume(const Tokens& tokens);
    bool OnSELoad(const Tokens& tokens);
    bool OnSEStream(const Tokens& tokens);
    bool OnSEPlay(const Tokens& tokens);
    bool OnSEStop(const Tokens& tokens);
    bool OnSEFadeIn(const Tokens& tokens);
    bool OnSEFadeOut(const Tokens& tokens);
    bool OnSEVolume(const Tokens& tokens);
    // The player slot of a script slot (10 to 99); -1 with a report when
    // the script slot lies outside 0 to 89.
    int PlayerSlot(const std::string& argument);
    bool LoadSoundEffect(const Tokens& tokens, bool streamed);

    // Picture and layer statements (CSceneAdvLayerStatements.cpp).
    bool OnLoadPicture(const Tokens& tokens);
    bool OnLoadBG2(const Tokens& tokens);
    bool OnLoadAnimation(const Tokens& tokens);
    bool OnCreate(const Tokens& tokens);
    bool OnSnapShot(const Tokens& tokens);
    bool OnSpriteLoad(const Tokens& tokens);
    bool OnSpriteChange(const Tokens& tokens);
    bool OnSetBGMask(const Tokens& tokens);
    bool OnErase(const Tokens& tokens);
    bool OnOffset(const Tokens& tokens);
    bool OnScroll(const Tokens& tokens);
    bool OnScrollEx(const Tokens& tokens);
    bool OnScale(const Tokens& tokens);
    bool OnColorR(const Tokens& tokens);
    bool OnColorG(const Tokens& tokens);
    bool OnColorB(const Tokens& tokens);
    bool OnAlpha(const Tokens& tokens);
    bool OnRotate(const Tokens& tokens);
    bool OnDefaultRotate(const Tokens& tokens);
    bool OnBltMode(const Tokens& tokens);
    bool OnLayerReset(const Tokens& tokens);
    bool OnLayerSkip(const Tokens& tokens);
    bool OnLayerState(const Tokens& tokens);
    bool OnEyeAnim(const Tokens& tokens);
    bool OnEyeBlink(const Tokens& tokens);
    // "<SetBGMask>" of a list id on layer `layer`.
    void SetLayerMask(int layer, int id);

    // Screen-effect, camera and layer-effect statements
    // (CSceneAdvEffectStatements.cpp).
    bool OnZanzoBegin(const Tokens& tokens);
    bool OnZanzoEnd(const Tokens& tokens);
    bool OnEffect(const Tokens& tokens);
    bool OnBlur(const Tokens& tokens);
    bool OnBlurAlpha(const Tokens& tokens);
    bool OnYugami(const Tokens& tokens);
    bool OnYugamiEnd(const Tokens& tokens);
    bool OnYugamiSpeed(const Tokens& tokens);
    bool OnWaveBegin(const Tokens& tokens);
    bool OnWavePos(const Tokens& tokens);
    bool OnWaveAlpha(const Tokens& tokens);
    bool OnWaveEnd(const Tokens& tokens);
    bool OnTVNoiseBegin(const Tokens& tokens);
    bool OnTVNoiseBure(const Tokens& tokens);
    bool OnTVNoiseEnd(const Tokens& tokens);
    bool OnCamera(const Tokens& tokens);

    // Progress and preload statements (CSceneAdvProgress.cpp).
    bool OnLoadCache(const Tokens& tokens);
    bool OnMemoryFlag(const Tokens& tokens);
    bool OnEndingMode(const Tokens& tokens);
    bool OnHanko(const Tokens& tokens);
    bool OnThreadEffect(const Tokens& tokens);
    bool OnThreadLoad(const Tokens& tokens);
    bool OnThreadClear(const Tokens& tokens);
    bool OnThreadWait(const Tokens& tokens);

    // Wait state 6, the picture view: no statement enters it.
    void UpdatePictureView();
    void DrawPictureView(QelSDK::CRenderDevice& device);

    // Wait-state handlers and their helpers.
    bool HandleKeys();
    void UpdateTextState();
    void UpdateTimedWait();
    void UpdateLineOrPageWait();
    void UpdateChoice();
    void UpdateSystemMenu();
    void UpdateHidden();
    void UpdateBackLog();
    void UpdateFrame();
    void Run();
    void OpenSystemMenu();
    void ToggleAuto();
    void PopCursor();
    void PushCursor();
    bool KeyPressed(unsigned key) const;
    bool KeyReleased(unsigned key) const;
    bool LeftPressed() const;
    bool RightPressed() const;
    // Resume helpers (CSceneAdvResume.cpp).
    void ResetWindows();
    void StartFromResumeFile(const std::string& path);
    void RestoreScriptData(const QelSDK::CDataTag& tag);
    void RestoreFlagTable(const QelSDK::CDataTag& tag);
    // False when the tag's empty file name ends the reading.
    bool RestoreSoundEffect(const QelSDK::CDataTag& tag);

    // A scene for an interrupt request, when one can be made.
    bool CanOpen(int sceneNo) const { return services_.canOpen && services_.canOpen(sceneNo); }

    // The next item for the runner or a flow statement, counted against the
    // runner's budget.
    std::string ReadItem();
    // Whether the read marks hold this item (scripts below 250, items below
    // 8192; others are neither marked nor asked).
    bool HasReadMark(int item) const;
    void DecideSkip();
    void LookAheadPage(const std::string& run);
    // Reads variable n as a number for an expression; 0 with a report when
    // n is out of range or the variable holds no number.
    int ReadNumberVariable(int n);

    CSystemData* systemData_ = nullptr;
    IScriptTextWindow* textWindow_ = nullptr;
    const QelSDK::CKeybord* keybord_ = nullptr;

    CScriptReader reader_;
    std::array<QelSDK::CDataValue, kScriptVariableCount> variables_;
    IdList imageList_;
    IdList soundList_;
    std::map<std::string, int> keywords_;

    AdvServices services_;
    CSceneAdvPicture picture_;
    CTextWindow* window_ = nullptr;
    CMenuWindow* choice_ = nullptr;
    CSystemMenuWindow* menu_ = nullptr;
    CBackLogWindow* backlog_ = nullptr;

    std::list<QelSDK::CTextuerImage> preloadList_;
    // Layer updates "<LayerSkip>" may still run this frame: a script of many
    // such statements cannot hold a frame for more than an hour's updates.
    int layerSkipBudget_ = CScriptLayer::kMaxReplayFrames;
    QelSDK::CTextuerImage viewPicture_;  // shown in wait state 6
    std::map<int, AdvSoundEffect> soundEffects_;
    std::vector<std::string> pageVoices_;
    std::vector<int> lipSyncLayers_;
    int bgmTrack_ = -1;
    int bgmVolume_ = 100;
    int savedState_ = 0;
    int interruptRequest_ = 4;
    bool choiceOpen_ = false;
    bool replay_ = false;
    bool endingMode_ = false;

    int waitState_ = 0;
    int waitCounter_ = 0;
    int scriptNumber_ = 0;
    int itemIndex_ = 0;
    bool skipFlag_ = false;
    bool skipMode_ = false;
    bool autoFlag_ = false;
    int autoWait_ = -1;
    bool finished_ = false;
    int itemsThisRun_ = 0;
};
