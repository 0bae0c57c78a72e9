/*
 * Keeps the state of the start-up settings dialog and turns it into settings, without touching a
 * window. The tables tie control ids to settings fields, screen modes and help texts, so loading
 * and storing are loops over the same rows. OnInitDialog has to run first: it fills the checked,
 * disabled and help maps that the other methods read. Clicks then change only those maps, and the
 * settings are written back in one go when OnCommand receives OK or the start button. The result
 * stays kRunning until a command, a close or a failed start sets it.
 */
#include "CStartupDialog.h"

#include <cstdio>

#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Auxiliary/Windows/QelGetCurrentDir.h"
#include "platform/window/MessageBox.h"

namespace {

// Check boxes and the fields they stand for (frame skip is inverted).
struct CheckField {
    int id;
    // A pointer to member, so one loop can read and write whichever settings field belongs to the
    // box.
    std::uint8_t STARTUPSETTINGS::*field;
    // Inversion is applied both on loading and on storing, and so cancels out: frameSkip 1 shows
    // an unchecked box, and an unchecked box stores 1.
    bool inverted;
};
const CheckField kCheckFields[] = {
    {CStartupDialog::kCheckTnL, &STARTUPSETTINGS::hardwareTnL, false},
    {CStartupDialog::kCheckMultiBuffer, &STARTUPSETTINGS::multiBuffering, false},
    {CStartupDialog::kCheckVSync, &STARTUPSETTINGS::vsyncWait, false},
    {CStartupDialog::kCheckNoFrameSkip, &STARTUPSETTINGS::frameSkip, true},
    {CStartupDialog::kCheck16Bit, &STARTUPSETTINGS::texture16Bit, false},
    {CStartupDialog::kCheckSupport, &STARTUPSETTINGS::supportInfo, false},
    {CStartupDialog::kCheckExtend, &STARTUPSETTINGS::extendScreen, false},
    {CStartupDialog::kCheckAsync, &STARTUPSETTINGS::asyncLoad, false},
    {CStartupDialog::kCheckShiftFix, &STARTUPSETTINGS::switchShiftFix, false},
    {CStartupDialog::kCheckSafeMode, &STARTUPSETTINGS::safeMode, false},
};
// The index is the stored screenMode value (0 gives 1000, 2 gives 1002), so the order must not
// change.
constexpr int kRadios[] = {CStartupDialog::kRadioFull16, CStartupDialog::kRadioFull32,
                           CStartupDialog::kRadioWindow};

// The help texts in the order they are registered. The high-quality-movie
// box (1014) is not in the dialog, so its text is never registered.
struct Help {
    int id;
    const char* utf8;
};
// The "%s" in the text of 1015 is a placeholder that OnMouseOver replaces with a file path.
const Help kHelps[] = {
    {1000, "画面解像度を下げることにより描画処理を軽減させます。"},
    {1001, "高解像度で描画することによりきれいな画面でプレイできます。"},
    {1002, "解像度を変更せずにプレイします。"},
    {1003, "ほとんどの描画処理をビデオカードに処理させます\nビデオカードの性能が低い場合はチェックを外すことを推奨します\nチェックすることによってマシンの動作が安定しなくなる場合があります。"},
    {1006, "複数のフレームバッファを使用することにより描画処理を向上させます\nウィンドウモードでは反映されません。"},
    {1007, "画面のちらつきを抑えます\nウィンドウモードでは反映されません。"},
    {1008, "処理落ちが発生しても描画をスキップさせないようにします\nマシンスペックが低い場合動作が不安定になる場合があります\nウィンドウモードでは反映されません。"},
    {1011, "描画する画像を減色してメモリ消費量を節約します\nビデオメモリが16MB以下のマシンではチェックすることを推奨します。"},
    {1004, "この設定で起動します。"},
    {1005, "終了します。"},
    {1015, "ゲームを起動した直後に現在のPC情報を保存します。\n作成されたファイルはサポートの際に必要になります。\n保存先：%s"},
    {1020, "現在使用しているディスプレイが液晶であり\nモニタの縦横比が4:3でない時(1280x1024等)にチェックすることを推奨します。\nご使用のディスプレイによっては効果がない場合があります\nウィンドウモードでは反映されません。"},
    {1016, "一部のデータをバックグラウンドで読み込みさせます\nプレイ中に突然停止してしまう場合はチェックをはずしてください。"},
    {1017, "画面切り替え時に発生する、ピクセルのズレを低減します\nmatrox系ビデオカードを使用している場合はチェックすることを推奨します。"},
    {1018, "すべての処理を可能な限りソフトウェアで実行します。\n動作が著しく低下しますので通常はチェックしないで下さい。"},
};

}  // namespace

// The list is built on the first call and shared afterwards. The group boxes all have id 0, so an
// id lookup cannot tell them apart. The window also takes its Tab order from this list.
const std::vector<CStartupDialog::Control>& CStartupDialog::Controls() {
    static const std::vector<Control> controls = {
        {1004, 0, "この設定で起動", 135, 10, 100, 25},
        {1005, 0, "Windowsに戻る", 135, 40, 100, 15},
        {1000, 1, "フルスクリーン（速度重視）", 9, 17, 104, 12},
        {1001, 1, "フルスクリーン（画質重視）", 9, 29, 104, 12},
        {1002, 1, "ウィンドウモード", 9, 41, 104, 12},
        {1007, 2, "V-Sync同期を行う", 10, 89, 75, 10},
        {0, 3, "画面解像度", 5, 5, 125, 52},
        {0, 3, "オプション設定", 112, 66, 121, 73},
        {1013, 4, "", 5, 159, 230, 39},
        {0, 3, "フルスクリーン設定", 5, 65, 98, 74},
        {1006, 2, "BackBufferを複数作成", 10, 75, 80, 10},
        {1011, 2, "省メモリモード", 116, 87, 105, 10},
        {1015, 2, "サポートに必要な情報を作成する", 116, 143, 112, 13},
        {1020, 2, "画面サイズ比を維持する", 10, 115, 87, 10},
        {1016, 2, "非同期読み込みを行う", 116, 98, 112, 13},
        {1017, 2, "切り替え時のズレ対策", 116, 110, 112, 13},
        {1003, 2, "可能ならHardwareT&&Lを使用する", 116, 76, 110, 10},
        {1008, 2, "フレームスキップしない", 10, 102, 81, 11},
        {1018, 2, "安全モード", 116, 122, 112, 13},
    };
    return controls;
}

// Gives the raw text, whether or not the control is disabled; the "%s" of 1015 is still in it.
std::string CStartupDialog::HelpOf(int id) {
    for (const Help& h : kHelps)
        if (h.id == id) return QelSDK::ToSjis(h.utf8);
    return "";
}

int CStartupDialog::OnInitDialog() {
    // A missing function counts like a failed creation. The result is set before any control state
    // is filled in, so the dialog is over at once.
    if (!display_.createDirect3D || display_.createDirect3D() != 0) {
        platform::MessageBox(0, SJIS("DirectX9.0がインストールされていない可能性があります"),
                             SJIS("初期化エラー"), platform::MB_OK);
        result_ = 1;
        return 1;
    }
    // Without a hasScreenMode function all three radios are disabled.
    for (int mode = 0; mode < 3; ++mode)
        disabled_[kRadios[mode]] = !display_.hasScreenMode || !display_.hasScreenMode(mode);
    for (const CheckField& c : kCheckFields) {
        const bool on = settings_.*c.field != 0;
        checked_[c.id] = c.inverted ? !on : on;
    }
    // The stored mode's radio; when it is disabled, 1000; when that is
    // disabled too, the first radio that is not.
    int radio = settings_.screenMode >= 0 && settings_.screenMode <= 2
                    ? kRadios[settings_.screenMode]
                    : kRadioFull16;
    if (IsDisabled(radio)) radio = kRadioFull16;
    // Example: stored mode 1 with 1000 and 1001 both disabled falls back to 1000 first, then the
    // loop finds 1002.
    if (IsDisabled(radio)) {
        radio = 0;
        for (int r : kRadios)
            if (!IsDisabled(r)) {
                radio = r;
                break;
            }
    }
    // Radio 0 means that no mode is available. Nothing is checked then, and OK leaves the stored
    // screenMode as it was.
    if (radio != 0) checked_[radio] = true;
    // A disabled radio gets no entry, so pointing at it clears the help field.
    for (const Help& h : kHelps)
        if (!IsDisabled(h.id)) helpMap_[h.id] = QelSDK::ToSjis(h.utf8);
    focus_ = kButtonStart;
    return 0;
}

// The window calls this on each pass. lastHelp_ keeps the text from being built again while the
// pointer rests on one control.
void CStartupDialog::OnMouseOver(int id) {
    auto help = helpMap_.find(id);
    if (help == helpMap_.end()) {
        help_.clear();
        // Forgetting the last control makes the text appear again when the pointer returns to it.
        lastHelp_ = 0;
        return;
    }
    if (id == lastHelp_) return;
    if (id == kCheckSupport) {
        const std::string path = QelSDK::GetCurrentDir() + "/systeminfo.txt";
        const std::string& format = help->second;
        // The path is spliced in rather than formatted, so a "%" inside it stays plain text. The +
        // 2 below skips the placeholder itself.
        const std::size_t at = format.find("%s");
        help_ = at == std::string::npos ? format
                                         : format.substr(0, at) + path + format.substr(at + 2);
    } else {
        help_ = help->second;
    }
    lastHelp_ = id;
}

// Ids other than the OK, start, cancel and quit ones are ignored. Cancel and quit write no
// settings.
void CStartupDialog::OnCommand(int id) {
    if (id == kIdOk || id == kButtonStart) {
        for (int mode = 0; mode < 3; ++mode)
            if (IsChecked(kRadios[mode])) {
                settings_.screenMode = mode;
                break;
            }
        for (const CheckField& c : kCheckFields) {
            const bool on = IsChecked(c.id);
            // Stores exactly 0 or 1, whatever non-zero value the field held before.
            settings_.*c.field = (c.inverted ? !on : on) ? 1 : 0;
        }
        result_ = 0;
    } else if (id == kIdCancel || id == kButtonQuit) {
        OnClose();
    }
}

// Uses find rather than [], so asking about an unknown id answers false and adds no entry.
bool CStartupDialog::IsChecked(int id) const {
    auto it = checked_.find(id);
    return it != checked_.end() && it->second;
}

void CStartupDialog::SetChecked(int id, bool checked) {
    if (!IsDisabled(id)) checked_[id] = checked;
}

bool CStartupDialog::IsDisabled(int id) const {
    auto it = disabled_.find(id);
    return it != disabled_.end() && it->second;
}

// A disabled radio leaves the earlier choice in place. The id must be one of the three radios; any
// other enabled id would uncheck them all.
void CStartupDialog::ClickRadio(int id) {
    if (IsDisabled(id)) return;
    for (int r : kRadios) checked_[r] = r == id;
}
