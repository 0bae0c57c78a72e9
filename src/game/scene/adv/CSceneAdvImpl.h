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
#include <map>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelDataValue.h"
#include "scene/adv/AdvAssetPaths.h"
#include "scene/adv/AdvStatements.h"
#include "scene/adv/CScriptReader.h"

namespace QelSDK {
class CKeybord;
}
class CSystemData;
class IScriptTextWindow;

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
    bool GetSkipMode() const { return skipMode_; }
    void SetSkipMode(bool on) { skipMode_ = on; }
    bool GetAutoFlag() const { return autoFlag_; }
    void SetAutoFlag(bool on) { autoFlag_ = on; }
    // Set by "<Exit>": the scene has finished.
    bool IsFinished() const { return finished_; }

    const IdList& GetImageList() const { return imageList_; }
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
