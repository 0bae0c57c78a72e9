// The statement table, the tokenizer, the dispatcher and the flow
// statements of the story scene.
#include <cstring>

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "scene/adv/CSceneAdvImpl.h"

namespace {

using enum ArgumentCheck;

// Turns a "<Keyword arguments>" item into a handler call. The constructor maps each keyword of the
// statement table to its number; ExecuteStatement splits the item, finds the row by that number,
// checks the argument count and calls the handler through its member pointer. A handler returns
// true to make RunScript stop for now and false to go on with the next item. OnIf and OnJump move
// the reader themselves and advance itemIndex_ with each item, which keeps the read marks on the
// right items.
constexpr const char* kNeed1 = "引数が足りません 1個必要です %s";
constexpr const char* kNeed2 = "引数が足りません 2個必要です %s";
constexpr const char* kNeed3 = "引数が足りません 3個必要です %s";
constexpr const char* kNeed4 = "引数が足りません 4個必要です %s";
constexpr const char* kNeed5 = "引数が足りません 5個必要です %s";
constexpr const char* kNeed6 = "引数が足りません 6個必要です %s";
constexpr const char* kNeed2More = "引数が足りません 2個以上必要です %s";
constexpr const char* kNeed3More = "引数が足りません 3個以上必要です %s";

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }

}  // namespace

// Built on the first call and shared from then on. Keywords carry their brackets, as
// ExtractKeyword returns them. Rows are not strictly in number order (74 stands before 73), so a
// number must be searched for, not used as an index. OnIf and OnJump compare with 65, 66 and 71
// directly, and the page look ahead with 4, 5 and 7; renumbering those rows means changing these
// places too.
const std::array<StatementRow, kStatementCount>& StatementTable() {
    using A = CSceneAdvImpl;
    // Some messages name another count than the one checked (ScrollEx,
    // BgmFade, Rotate): they are the statements' own texts.
    static const std::array<StatementRow, kStatementCount> table = {{
        {"<TEXTWINDOW>", 1, kNone, 0, nullptr, &A::OnTextWindow},
        {"<TEXTSPEED>", 2, kNone, 0, nullptr, &A::OnTextSpeed},
        {"<LW>", 3, kNone, 0, nullptr, &A::OnLineWait},
        {"<PW>", 4, kNone, 0, nullptr, &A::OnPageWait},
        {"<NW>", 5, kNone, 0, nullptr, &A::OnNoWait},
        {"<Text>", 6, kNone, 0, nullptr, &A::OnText},
        {"<Name>", 7, kNone, 0, nullptr, &A::OnName},
        {"<LoadBG>", 8, kAtLeast, 2, kNeed2, &A::OnLoadPicture},
        {"<LoadBG2>", 9, kAtLeast, 2, kNeed2, &A::OnLoadBG2},
        {"<Load>", 10, kAtLeast, 2, kNeed2, &A::OnLoadPicture},
        {"<LoadAnimation>", 11, kAtLeast, 3, kNeed3, &A::OnLoadAnimation},
        {"<Create>", 12, kAtLeast, 6, kNeed6, &A::OnCreate},
        {"<SnapShot>", 13, kAtLeast, 1, kNeed1, &A::OnSnapShot},
        {"<SpriteLoad>", 14, kAtLeast, 2, kNeed2, &A::OnSpriteLoad},
        {"<SpriteChange>", 15, kAtLeast, 2, kNeed2, &A::OnSpriteChange},
        {"<SetBGMask>", 16, kAtLeast, 2, kNeed2, &A::OnSetBGMask},
        {"<ZanzoBegin>", 17, kQuietAtLeast, 3, nullptr, &A::OnZanzoBegin},
        {"<ZanzoEnd>", 18, kQuietAtLeast, 1, nullptr, &A::OnZanzoEnd},
        {"<Effect>", 19, kAtLeast, 2, kNeed2More, &A::OnEffect},
        {"<Blur>", 20, kAtLeast, 1, kNeed1, &A::OnBlur},
        {"<BlurAlpha>", 21, kAtLeast, 2, kNeed2, &A::OnBlurAlpha},
        {"<Yugami>", 22, kAtLeast, 4, kNeed4, &A::OnYugami},
        {"<YugamiEnd>", 23, kAtLeast, 1, kNeed1, &A::OnYugamiEnd},
        {"<YugamiSpeed>", 24, kAtLeast, 2, kNeed2, &A::OnYugamiSpeed},
        {"<WaveBegin>", 25, kAtLeast, 1, kNeed1, &A::OnWaveBegin},
        {"<WavePos>", 26, kAtLeast, 3, kNeed3, &A::OnWavePos},
        {"<WaveAlpha>", 27, kAtLeast, 2, kNeed2, &A::OnWaveAlpha},
        {"<WaveEnd>", 28, kNone, 0, nullptr, &A::OnWaveEnd},
        {"<TVNoiseBegin>", 29, kNone, 0, nullptr, &A::OnTVNoiseBegin},
        {"<TVNoiseBure>", 30, kAtLeast, 2, kNeed2, &A::OnTVNoiseBure},
        {"<TVNoiseEnd>", 31, kNone, 0, nullptr, &A::OnTVNoiseEnd},
        // Kind 6 needs a fourth argument; its handler checks that.
        {"<Erase>", 32, kAtLeast, 3, kNeed3, &A::OnErase},
        {"<Offset>", 33, kAtLeast, 3, kNeed3, &A::OnOffset},
        {"<Scroll>", 34, kAtLeast, 3, kNeed3More, &A::OnScroll},
        {"<ScrollEx>", 35, kAtLeast, 3, kNeed4, &A::OnScrollEx},
        {"<Scale>", 36, kAtLeast, 3, kNeed3More, &A::OnScale},
        {"<ColorR>", 37, kAtLeast, 3, kNeed3, &A::OnColorR},
        {"<ColorG>", 38, kAtLeast, 3, kNeed3, &A::OnColorG},
        {"<ColorB>", 39, kAtLeast, 3, kNeed3, &A::OnColorB},
        {"<Alpha>", 40, kAtLeast, 3, kNeed3, &A::OnAlpha},
        {"<Rotate>", 41, kAtLeast, 5, "引数が足りません 5個以上個必要です %s", &A::OnRotate},
        {"<DefaultRotate>", 42, kAtLeast, 5, kNeed5, &A::OnDefaultRotate},
        {"<BltMode>", 43, kAtLeast, 2, kNeed2, &A::OnBltMode},
        {"<LayerReset>", 44, kAtLeast, 1, kNeed1, &A::OnLayerReset},
        {"<LayerSkip>", 45, kAtLeast, 2, kNeed2, &A::OnLayerSkip},
        {"<LayerState>", 46, kAtLeast, 3, kNeed3, &A::OnLayerState},
        {"<EyeAnim>", 47, kAtLeast, 2, kNeed2, &A::OnEyeAnim},
        {"<EyeBlink>", 48, kAtLeast, 1, kNeed1, &A::OnEyeBlink},
        // Each camera operation checks its own arguments.
        {"<Camera>", 49, kQuietAtLeast, 1, nullptr, &A::OnCamera},
        {"<Voice>", 50, kAtLeast, 2, kNeed2, &A::OnVoice},
        {"<VoiceLoad>", 51, kUndefined, 0, nullptr, nullptr},
        {"<VoicePlay>", 52, kUndefined, 0, nullptr, nullptr},
        {"<BgmPlay>", 53, kAtLeast, 1, kNeed1, &A::OnBgmPlay},
        {"<BgmStop>", 54, kNone, 0, nullptr, &A::OnBgmStop},
        {"<BgmFade>", 55, kAtLeast, 1, kNeed2More, &A::OnBgmFade},
        {"<BgmVolume>", 56, kAtLeast, 2, kNeed2, &A::OnBgmVolume},
        {"<SELoad>", 57, kAtLeast, 2, kNeed2, &A::OnSELoad},
        {"<SEStream>", 58, kAtLeast, 2, kNeed2, &A::OnSEStream},
        {"<SEPlay>", 59, kAtLeast, 2, kNeed2, &A::OnSEPlay},
        {"<SEStop>", 60, kNone, 0, nullptr, &A::OnSEStop},
        {"<SEFadeIn>", 61, kQuietAtLeast, 2, nullptr, &A::OnSEFadeIn},
        {"<SEFadeOut>", 62, kQuietAtLeast, 2, nullptr, &A::OnSEFadeOut},
        {"<SEVolume>", 63, kQuietAtLeast, 3, nullptr, &A::OnSEVolume},
        {"<Calc>", 64, kAtLeast, 2, kNeed2, &A::OnCalc},
        {"<If>", 65, kQuietAtLeast, 1, nullptr, &A::OnIf},
        {"<EndIf>", 66, kNone, 0, nullptr, &A::OnEndIf},
        {"<MenuStart>", 67, kNone, 0, nullptr, &A::OnMenuStart},
        {"<MenuAdd>", 68, kNoneOrTwo, 0, nullptr, &A::OnMenuAdd},
        {"<MenuEnd>", 69, kNone, 0, nullptr, &A::OnMenuEnd},
        {"<Jump>", 70, kQuietAtLeast, 1, nullptr, &A::OnJump},
        {"<Label>", 71, kNone, 0, nullptr, &A::OnLabel},
        {"<Exit>", 72, kNone, 0, nullptr, &A::OnExit},
        {"<Font>", 74, kAtLeast, 2, kNeed2, &A::OnFont},
        {"<Wait>", 73, kExactly, 1, "引数の数があいません %d 個あります %s", &A::OnWait},
        {"<LoadCache>", 75, kQuietAtLeast, 1, nullptr, &A::OnLoadCache},
        {"<MemoryFlag>", 76, kQuietAtLeast, 1, nullptr, &A::OnMemoryFlag},
        {"<EndingMode>", 77, kQuietAtLeast, 1, nullptr, &A::OnEndingMode},
        {"<Hanko>", 78, kQuietAtLeast, 1, nullptr, &A::OnHanko},
        {"<ThreadEffect>", 79, kAtLeast, 1, kNeed1, &A::OnThreadEffect},
        {"<ThreadLoad>", 80, kAtLeast, 1, kNeed1, &A::OnThreadLoad},
        {"<ThreadClear>", 81, kNone, 0, nullptr, &A::OnThreadClear},
        {"<ThreadWait>", 82, kNone, 0, nullptr, &A::OnThreadWait},
    }};
    return table;
}

// Null for a number without a row, which includes the 0 that LookupStatement gives for an unknown
// keyword.
const StatementRow* FindStatement(int number) {
    for (const StatementRow& row : StatementTable())
        if (row.number == number) return &row;
    return nullptr;
}

// "<Jump a>" gives "<Jump>": the part before the first blank with the bracket closed again. An
// item without a blank is returned whole.
std::string ExtractKeyword(const std::string& item) {
    size_t i = 0;
    while (i < item.size() && item[i] != ' ' && item[i] != '\t') i += QelSDK::GetCharWidth(item, i);
    if (i >= item.size()) return item;
    return item.substr(0, i) + ">";
}

// Appends to tokens without clearing it, so a caller that reuses the vector must clear it first.
// The keyword becomes token 0 and the arguments start at 1: <Calc 3,"a b"> gives <Calc>, 3 and "a
// b" with its quotes.
void TokenizeStatement(const std::string& item, std::vector<std::string>& tokens) {
    tokens.push_back(ExtractKeyword(item));
    const size_t size = item.size();
    size_t i = 0;
    while (i < size && item[i] != ' ' && item[i] != '\t' && item[i] != '\n')
        i += QelSDK::GetCharWidth(item, i);
    if (i >= size) return;  // no arguments
    ++i;
    std::string current;
    while (i < size) {
        char c = item[i];
        if (IsSeparator(c)) {
            // Empty pieces are not kept, so "1,,2" is two arguments and a position cannot be left
            // blank with commas.
            if (!current.empty()) tokens.push_back(std::move(current));
            // A moved-from string has no specified content, so it is emptied before the next
            // argument is collected.
            current.clear();
            ++i;
        } else if (c == '>') {
            break;
        } else if (c == '"') {
            // Up to the closing quote, separators and ">" are plain text. The quotes stay in the
            // token, and characters directly before the opening quote belong to the same argument.
            // Without a closing quote the argument runs to the end of the item.
            current.push_back(c);
            ++i;
            while (i < size) {
                size_t width = QelSDK::GetCharWidth(item, i);
                current.append(item, i, width);
                i += width;
                if (width == 1 && current.back() == '"') break;
            }
            tokens.push_back(std::move(current));
            current.clear();
        } else {
            size_t width = QelSDK::GetCharWidth(item, i);
            current.append(item, i, width);
            i += width;
        }
    }
    // The last argument is ended by ">" or the end of the item, not by a separator, so it is still
    // waiting here.
    if (!current.empty()) tokens.push_back(std::move(current));
}

CSceneAdvImpl::CSceneAdvImpl() {
    // The camera starts looking at the middle of the layer plane.
    picture_.GetCamera().Reset();
    // Keywords are lowered here and again in LookupStatement, which makes them case-insensitive;
    // two rows differing only in case would share one entry and the later would win.
    for (const StatementRow& row : StatementTable())
        keywords_[QelSDK::ToLower(row.keyword)] = row.number;
}

int CSceneAdvImpl::LookupStatement(const std::string& keyword) const {
    auto found = keywords_.find(QelSDK::ToLower(keyword));
    // 0 is free to mean "unknown" because no row has that number.
    return found == keywords_.end() ? 0 : found->second;
}

// A statement that is unknown or fails a refusing check returns false, so the script passes over
// it and goes on.
bool CSceneAdvImpl::ExecuteStatement(const std::string& item) {
    Tokens tokens;
    TokenizeStatement(item, tokens);
    const StatementRow* row = FindStatement(LookupStatement(tokens[0]));
    // Rows marked kUndefined are in the table but count as unknown. Leaving here also means that
    // row is not null below.
    if (!row || row->check == kUndefined) {
        QelSDK::AssertReport(QEL_HERE, true, SJIS("定義されていない命令文です %s"),
                             tokens[0].c_str());
        return false;
    }
    // Token 0 is the keyword and does not count.
    const int arguments = static_cast<int>(tokens.size()) - 1;
    switch (row->check) {
        case kAtLeast:
            if (arguments < row->minimum) {
                QelSDK::AssertReport(QEL_HERE, true, QelSDK::ToSjis(row->message).c_str(),
                                     tokens[0].c_str());
                return false;
            }
            break;
        case kQuietAtLeast:
            // Same test as kAtLeast, but the statement is passed over without a report.
            if (arguments < row->minimum) return false;
            break;
        case kExactly:
            // Reports only: the handler is called with whatever count there is, so it cannot take
            // tokens[1] for granted.
            QelSDK::AssertReport(QEL_HERE, arguments != row->minimum,
                                 QelSDK::ToSjis(row->message).c_str(),
                                 static_cast<int>(tokens.size()), item.c_str());
            break;
        case kNoneOrTwo:
            // Refuses a single argument and nothing else; the handler sees none, two or more.
            if (arguments == 1) return false;
            break;
        case kNone:
        case kUndefined:
            break;
    }
    return row->handler ? (this->*row->handler)(tokens) : false;
}

// Both arguments are expressions. With 7 in variable 3, "<Calc 3 [3]+1>" stores 8 there, and
// "<Calc [1] 5>" stores into the variable whose number is in variable 1. The result replaces a
// text held before.
bool CSceneAdvImpl::OnCalc(const Tokens& tokens) {
    int n = EvaluateExpression(tokens[1]);
    int value = EvaluateExpression(tokens[2]);
    bool outside = n < 0 || n >= kScriptVariableCount;
    QelSDK::AssertReport(QEL_HERE, outside, SJIS("範囲外の番号に入れようとしています %d"), n);
    if (!outside) variables_[n] = QelSDK::CDataValue(value);
    return false;
}

// A condition other than 0 just lets the script run on into the block. For 0 the items up to the
// matching EndIf are read and dropped, without being executed or marked as read.
bool CSceneAdvImpl::OnIf(const Tokens& tokens) {
    if (EvaluateExpression(tokens[1]) != 0) return false;
    int depth = 1;
    for (;;) {
        // Goes through ReadItem, so after a long skipped block RunScript may wait a frame.
        std::string item = ReadItem();
        if (item.empty()) return true;  // the runner finds the end
        ++itemIndex_;
        if (item[0] != '<') continue;
        int number = LookupStatement(ExtractKeyword(item));
        // Inner blocks are counted so that their EndIf does not end the search: from 1, an inner
        // If makes 2, its EndIf 1, and the outer EndIf 0.
        if (number == 65) ++depth;
        if (number == 66 && --depth == 0) return false;
    }
}

// Reached when the block was run. If keeps no state that has to be undone, so a Jump may also
// enter or leave a block freely.
bool CSceneAdvImpl::OnEndIf(const Tokens&) { return false; }

// Only a mark to be found; OnJump searches the script for it and keeps no list of labels.
bool CSceneAdvImpl::OnLabel(const Tokens&) { return false; }

bool CSceneAdvImpl::OnJump(const Tokens& tokens) {
    const std::string& label = tokens[1];
    // Labels beginning with "debug", in whatever case, are not jumped to; the script goes on
    // behind the Jump.
    if (label.size() >= 5 && QelSDK::ToLower(label.substr(0, 5)) == "debug") return false;

    Tokens found;
    // The item must not be empty, which both loops check first. The label has to match exactly,
    // including case and quotes, although the keyword itself may be in either case.
    auto isTarget = [&](const std::string& item) {
        if (item[0] != '<' || LookupStatement(ExtractKeyword(item)) != 71) return false;
        found.clear();
        TokenizeStatement(item, found);
        return found.size() > 1 && found[1] == label;
    };
    // The reader already stands behind the Jump, so this pair is where the script continues when
    // no label is found.
    const int start = reader_.GetPosition();
    const int startIndex = itemIndex_;
    // Searching forward first means that of several equal labels the next one after the Jump is
    // taken. On a hit the reader stands just behind the label and itemIndex_ has counted it.
    for (std::string item = ReadItem(); !item.empty(); item = ReadItem()) {
        ++itemIndex_;
        if (isTarget(item)) return false;
    }
    // Once more from the top, up to where the search began.
    reader_.Rewind();
    // Goes back together with the reader; otherwise the read marks would shift for the rest of the
    // script.
    itemIndex_ = 0;
    while (reader_.GetPosition() < start) {
        std::string item = ReadItem();
        if (item.empty()) break;
        ++itemIndex_;
        if (isTarget(item)) return false;
    }
    QelSDK::AssertReport(QEL_HERE, true, SJIS("指定したラベルは見つかりませんでした %s"),
                         label.c_str());
    // itemsThisRun_ is not put back, so the items searched still count towards the limit of this
    // run.
    reader_.SetPosition(start);
    itemIndex_ = startIndex;
    return false;
}

bool CSceneAdvImpl::OnExit(const Tokens&) {
    // RunScript returns true as it does for a wait; finished_ is what tells the two apart.
    finished_ = true;
    return true;
}

std::vector<std::string> GetEffectTextureList(int effect, int a, int b) {
    std::vector<std::string> paths;
    // An unknown number is reported, but the list is returned all the same; the caller gets no
    // other sign of it.
    bool known = FindEffectTextureList(effect, a, b, paths);
    QelSDK::AssertReport(QEL_HERE, !known, SJIS("指定した番号は読み込まれません %d"), effect);
    return paths;
}
