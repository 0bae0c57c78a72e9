#pragma once
// The settings screen's work: its controls on one GUI manager, the two
// pages, the font list with its sample, the text sample, the focus graph,
// and the store into the system data.
//
//   CSceneConfigImpl impl(app, scene);
//   impl.Init(fromGame);              // reads the settings, page 0
//   ... impl.Update(); impl.Draw(device); ...  // until the scene finishes
//   impl.End();                       // gives the cursor back

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUICheckButton.h"
#include "QelSDK/Etc/Gui/QelGUIManager.h"
#include "QelSDK/Etc/Gui/QelGUISlider.h"
#include "QelSDK/Graphic/QelFont.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class CApp;
class IScene;

class CSceneConfigImpl {
public:
    enum Id : int {
        kDefaults = 0,
        kClose = 1,
        kSETest = 2,
        kVoiceTest = 3,
        kPrevFont = 4,
        kNextFont = 5,
        kTab0 = 6,
        kTab1 = 7,
        kVoiceGroup0 = 8,
        kVoiceGroup1 = 10,
        kEffect = 12,
        kSkipUnread = 14,
        kAutoSkipRead = 16,
        kMode0 = 18,
        kMode1 = 19,
        kMode2 = 20,
        kSoundAll = 21,
        kSoundBGM = 22,
        kSoundSE = 23,
        kSoundVoice = 24,
        kFirstRow = 25,
        kLastRow = 35,
        kMaster = 36,
        kBGMVolume = 37,
        kSEVolume = 38,
        kVoiceVolume = 39,
        kTextSpeed = 40,
        kAutoSpeed = 41,
        kOpacity = 42,
        kFontScroll = 43,
    };
    static constexpr int kRows = 11;
    static constexpr const char* kSEFile = "se\\system\\Config\\ConfigSE.wav";
    static constexpr const char* kVoiceFile = "se\\system\\Config\\ConfigVoice.ogg";
    static constexpr const char* kPartsFile = "system\\config\\parts01.png";
    static constexpr const char* kPage0File = "system\\config\\bg1.png";
    static constexpr const char* kPage1File = "system\\config\\bg2.png";
    static constexpr const char* kSystemGothic = "ＭＳ ゴシック";  // UTF-8; SJIS() for use

    CSceneConfigImpl(CApp* app, IScene* scene);
    ~CSceneConfigImpl();
    CSceneConfigImpl(const CSceneConfigImpl&) = delete;
    CSceneConfigImpl& operator=(const CSceneConfigImpl&) = delete;

    // The fonts are enumerated here: `fonts` replaces the enumeration when
    // given (tests).
    void Init(bool fromGame, const std::vector<std::string>* fonts = nullptr);
    void End();
    void Update();
    void Draw(QelSDK::CRenderDevice& device);
    void OnGUI(int id, int event);
    // The focus graph: the part an arrow key leads to, -1 for none.
    int Navigate(int id, int key) const;

    // --- state, for the scene's checks ---
    int GetPage() const { return page_; }
    int GetScreenMode() const { return screenMode_; }
    const std::vector<std::string>& GetFonts() const { return fonts_; }
    int GetSelectedFont() const { return selected_; }
    int GetFirstRow() const { return firstRow_; }
    const std::shared_ptr<QelSDK::IFont>& GetSampleFont() const { return sampleFont_; }
    // The reveal's character limit and which sample text shows (0 or 1).
    int GetSampleLimit() const { return reveal_.GetValue(); }
    int GetSampleText() const { return sampleText_; }
    QelSDK::CGUIParts* GetPart(int id) const;
    QelSDK::CGUICheckButton* GetCheck(int id) const;
    QelSDK::CGUISlider* GetSlider(int id) const;
    // The alpha a control's listener draws at.
    int GetAlpha(int id) const;

private:
    void CreateControls();
    void CreateFontRows();
    void ReadSettings();
    void Finish();
    void Store();
    void Defaults();

    // A pair's on member is `on`, its off member on + 1.
    void SetPair(int on, bool value);
    bool IsOn(int id) const;
    void ApplyAutoSkipEnabling();
    void ApplySoundDimming();
    void ApplySoundSwitches();
    void ApplyOneSwitch(int id);
    void ApplyVolumes(int slider);
    void SetRadio(int mode);
    void ChooseScreenMode(int mode);
    void EnterPage(int page);
    void SetAlpha(int id, std::uint8_t alpha);
    void Show(int id, bool shown);

    // The font list.
    void SelectFont(int index);
    void ShowFont(int index);
    void RefreshRows();
    void ClickRow(int id);
    void PreviousFont();
    void NextFont();

    void RestartSample();
    void AdvanceSample();

    // pair(a) of the focus graph: a while it is unchecked, else a + 1.
    int PairFocus(int a) const;
    int ScreenFocus() const;
    int RowFocusDown(int id) const;

    CApp* app_;
    IScene* scene_;
    bool fromGame_ = false;
    bool pushedCursor_ = false;
    int page_ = 0;
    int screenMode_ = 0;
    std::array<bool, 3> modeAvailable_{true, true, true};

    std::vector<std::string> fonts_;
    int selected_ = -1;
    int firstRow_ = 0;
    int selectionRow_ = -1;  // the row id that shows the selection, -1 none
    std::string storedFont_;
    std::shared_ptr<QelSDK::IFont> sampleFont_;

    QelSDK::CLinearValue<int> reveal_{0, 0, 0, 0};
    int countdown_ = 0;
    int sampleText_ = 0;

    // Declared before the controls: their listeners draw from it.
    QelSDK::CTextuerImage parts_;
    QelSDK::CTextuerImage tittleBackground_;
    QelSDK::CTextuerImage pageBackground_;
    QelSDK::CGUIManager gui_;
    std::map<int, std::unique_ptr<QelSDK::CGUIParts>> controls_;
};
