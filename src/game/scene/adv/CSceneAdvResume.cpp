// The story scene's resume data and save thumbnail. The data is a tagged
// data file, compressed, with these tags in order: "scriptdata",
// "flagtable", "textwindow", "selectmenu" (only while a choice is open),
// one "layer" per layer, "playbgm" (only while the script's music plays),
// one "playse" per loaded sound effect and "camera". Floats are written as
// "%f" strings. A resume file comes from outside: every value is bounded
// here or by the object that owns it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "CSystemData.h"
#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelBackBuffer.h"
#include "QelSDK/Graphic/QelMouseCursor.h"
#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "QelSDK/Sound/QelBGMPlayerEx.h"
#include "QelSDK/Sound/QelSEPlayer.h"
#include "scene/adv/CMenuWindow.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CTextWindow.h"

using QelSDK::CDataTag;

namespace {

constexpr int kPageVoiceSlots = 4;
constexpr int kFirstScriptSlot = 10, kLastScriptSlot = 99;
constexpr int kGameWidth = 640, kGameHeight = 480;

std::shared_ptr<CDataTag> NewTag(const char* name) {
    auto tag = std::make_shared<CDataTag>();
    tag->SetName(name);
    return tag;
}

// A "%f" text stored as a string value.
void AddFloatText(CDataTag& tag, float v) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
    tag.AddString(text);
}

// Reads a tag's values by index: a missing value or one of the wrong kind
// reads as 0 or empty (no log for a missing one).
class TagValues {
public:
    explicit TagValues(const CDataTag& tag) : tag_(tag) {}
    int Int(unsigned i, int def = 0) const {
        return i < tag_.GetValueCount() ? tag_.GetInt(i, def) : def;
    }
    std::string String(unsigned i) const {
        std::string out;
        if (i < tag_.GetValueCount()) tag_.GetString(out, i, std::string());
        return out;
    }
    // A "%f" text (string or number value); one that is not finite is 0.
    float Float(unsigned i) const {
        const float v = TagFloat(tag_, i, 0.0f);
        return std::isfinite(v) ? v : 0.0f;
    }

private:
    const CDataTag& tag_;
};

unsigned char Byte(int v) { return static_cast<unsigned char>(std::clamp(v, 0, 255)); }

}  // namespace

// ---------------------------------------------------------------- writing

int CSceneAdvImpl::GetResumeData(std::vector<std::uint8_t>& bytes) {
    QelSDK::CDataFileParser parser;

    auto script = NewTag("scriptdata");
    const CSceneAdvPicture::ScreenEffectState fx = picture_.GetScreenEffectState();
    script->AddInt(scriptNumber_);
    script->AddInt(reader_.GetPosition());
    // The system menu is not saved: the game resumes in the state under it.
    script->AddInt(waitState_ == 5 ? savedState_ : waitState_);
    script->AddInt(itemIndex_);
    script->AddInt(0);  // the system data's first word, always 0
    script->AddInt(waitCounter_);
    script->AddInt(fx.mode);
    script->AddInt(fx.rasterPhase);
    AddFloatText(*script, fx.rasterAngle);
    AddFloatText(*script, fx.rasterStep);
    AddFloatText(*script, fx.rasterAmplitude);
    script->AddInt(fx.blurAlpha);
    script->AddInt(fx.blurBlend);
    script->AddInt(fx.blurCentreX);
    script->AddInt(fx.blurCentreY);
    AddFloatText(*script, fx.waveSpeed);
    script->AddInt(fx.waveAlpha.start);
    script->AddInt(fx.waveAlpha.target);
    script->AddInt(fx.waveAlpha.frames);
    script->AddInt(fx.waveAlpha.elapsed);
    for (int i = 0; i < kPageVoiceSlots; ++i)
        script->AddString(i < static_cast<int>(pageVoices_.size()) ? pageVoices_[i] : "");
    script->AddInt(fx.noiseShake);
    parser.AddTag(script);

    auto flags = NewTag("flagtable");
    for (int n = 0; n < kScriptVariableCount; ++n) {
        const QelSDK::CDataValue& v = variables_[n];
        if (!v.IsNumber()) {
            std::string text;
            v.GetString(text);
            if (text.empty()) continue;
        }
        flags->AddInt(n);
        flags->AddValue(v);
    }
    parser.AddTag(flags);

    auto text = NewTag("textwindow");
    if (window_) window_->WriteState(*text);
    parser.AddTag(text);

    if ((waitState_ == 4 || savedState_ == 4) && choice_) {
        auto menu = NewTag("selectmenu");
        choice_->WriteState(*menu);
        parser.AddTag(menu);
    }

    for (const auto& layer : picture_.SaveLayers()) parser.AddTag(layer);

    if (bgmTrack_ >= 0) {
        auto bgm = NewTag("playbgm");
        bgm->AddInt(bgmTrack_);
        bgm->AddInt(bgmVolume_);
        parser.AddTag(bgm);
    }

    // A slot the script played or faded without loading has no file; its
    // tag would end the reading of the rest, so it is not written.
    for (const auto& [slot, effect] : soundEffects_) {
        if (effect.file.empty()) continue;
        auto se = NewTag("playse");
        se->AddInt(slot);
        se->AddString(effect.file);
        se->AddInt(effect.streamed ? 1 : 0);
        se->AddInt(effect.looping ? 1 : 0);
        se->AddInt(effect.volume);
        parser.AddTag(se);
    }

    parser.AddTag(picture_.SaveCamera());

    bytes.clear();
    parser.Serialize(bytes, true);
    return 0;
}

// ---------------------------------------------------------------- reading

void CSceneAdvImpl::ResetWindows() {
    picture_.GetCamera().Reset();
    if (window_ && systemData_) {
        std::string font;
        systemData_->GetFontName(font);
        window_->SetCenter(320, 430);
        window_->SetFont(font, 12, 24);
        window_->SetSpeed(systemData_->GetTextSpeed());
        window_->SetAlpha(systemData_->GetWindowAlpha());
    }
    picture_.EndScreenEffect();
}

void CSceneAdvImpl::StartFromResumeFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (QelSDK::ReadWholeFile(path, bytes) != 0 || LoadResumeData(bytes)) {
        // Nothing to resume from: the scene ends and the next-scene rules
        // take the player on.
        QelSDK::AssertReport(QEL_HERE, true, SJIS("ファイルの読み込みエラー %s"), path.c_str());
        finished_ = true;
    }
}

void CSceneAdvImpl::RestoreScriptData(const CDataTag& tag) {
    const TagValues v(tag);
    const int number = v.Int(0);
    const std::string path = ScriptPathFromNumber(number);
    if (reader_.Load(path) != 0) {
        QelSDK::AssertReport(QEL_HERE, true, SJIS("ファイルの読み込みエラー %s"), path.c_str());
        reader_.LoadFromMemory("", path);
    }
    scriptNumber_ = number;
    // Outside the text the reader stands on its end mark.
    reader_.SetPosition(v.Int(1));
    itemIndex_ = std::max(0, v.Int(3));
    waitCounter_ = v.Int(5);

    CSceneAdvPicture::ScreenEffectState fx;
    fx.mode = v.Int(6);
    fx.rasterPhase = v.Int(7);
    fx.rasterAngle = v.Float(8);
    fx.rasterStep = v.Float(9);
    fx.rasterAmplitude = v.Float(10);
    fx.blurAlpha = v.Int(11);
    fx.blurBlend = v.Int(12);
    fx.blurCentreX = v.Int(13, 320);
    fx.blurCentreY = v.Int(14, 240);
    fx.waveSpeed = v.Float(15);
    fx.waveAlpha.start = Byte(v.Int(16));
    fx.waveAlpha.target = Byte(v.Int(17));
    fx.waveAlpha.frames = v.Int(18);
    fx.waveAlpha.elapsed = v.Int(19);
    fx.noiseShake = v.Int(24);
    picture_.RestoreScreenEffect(fx);

    pageVoices_.clear();
    for (unsigned i = 20; i < 20 + kPageVoiceSlots; ++i) {
        std::string voice = v.String(i);
        if (!voice.empty()) pageVoices_.push_back(std::move(voice));
    }
    // Checked against the choice once every tag is read.
    waitState_ = v.Int(2);
}

void CSceneAdvImpl::RestoreFlagTable(const CDataTag& tag) {
    const unsigned count = tag.GetValueCount();
    for (unsigned i = 0; i + 1 < count; i += 2) {
        const QelSDK::CDataValue& index = tag.GetValue(i);
        int n = -1;
        if (!index.IsNumber() || index.GetInt(n) != 0) continue;
        if (n < 0 || n >= kScriptVariableCount) continue;
        variables_[n] = tag.GetValue(i + 1);
    }
}

bool CSceneAdvImpl::RestoreSoundEffect(const CDataTag& tag) {
    const TagValues v(tag);
    const int slot = v.Int(0);
    AdvSoundEffect effect;
    effect.file = v.String(1);
    effect.streamed = v.Int(2) == 1;
    effect.looping = v.Int(3) == 1;
    effect.volume = std::clamp(v.Int(4), 0, 100);
    if (effect.file.empty()) return false;
    // Only the script's slots: the lower ones are the system sounds.
    if (slot < kFirstScriptSlot || slot > kLastScriptSlot) {
        QelSDK::AssertReport(QEL_HERE, true, SJIS("範囲外の番号です %d"), slot);
        return true;
    }
    soundEffects_[slot] = effect;
    if (services_.se) {
        const auto s = static_cast<unsigned>(slot);
        if (services_.se->Load(s, effect.file, effect.streamed) != 0)
            QelSDK::LogMessage(QEL_HERE, 0, SJIS("ファイルの読み込みに失敗 %s"),
                               effect.file.c_str());
        services_.se->SetFade(s, static_cast<float>(effect.volume) * 0.01f, 0);
        if (effect.looping) services_.se->Play(s, -1);
    }
    return true;
}

bool CSceneAdvImpl::LoadResumeData(const std::vector<std::uint8_t>& bytes) {
    QelSDK::CDataFileParser parser;
    if (bytes.empty() || parser.LoadFromMemory(bytes) != 0) return true;
    ResetWindows();
    picture_.ClearLayers();
    soundEffects_.clear();

    bool choiceRead = false;
    bool bgmRead = false;
    int track = -1, volume = 100;
    for (auto tag = parser.GetNextTag(); tag; tag = parser.GetNextTag()) {
        const std::string& name = tag->GetName();
        if (name == "scriptdata") {
            RestoreScriptData(*tag);
        } else if (name == "flagtable") {
            RestoreFlagTable(*tag);
        } else if (name == "textwindow") {
            if (window_) {
                if (systemData_) {
                    window_->SetSpeed(systemData_->GetTextSpeed());
                    window_->SetAlpha(systemData_->GetWindowAlpha());
                }
                window_->ReadState(*tag, 0);
            }
        } else if (name == "selectmenu") {
            if (choice_) choice_->ReadState(*tag, 0);
            choiceRead = true;
        } else if (name == "playbgm") {
            const TagValues v(*tag);
            track = v.Int(0, -1);
            volume = std::clamp(v.Int(1, 100), 0, 100);
            bgmRead = true;
        } else if (name == "playse") {
            if (!RestoreSoundEffect(*tag)) break;
        } else if (name == "layer") {
            picture_.RestoreLayer(*tag);
        } else if (name == "camera") {
            picture_.RestoreCamera(*tag);
        }
    }

    // A wait state outside 0 to 4 resumes as 0, and a choice only when its
    // items came back.
    if (waitState_ < 0 || waitState_ > 4 || (waitState_ == 4 && !choiceRead)) waitState_ = 0;
    savedState_ = 0;
    choiceOpen_ = waitState_ == 4;

    if (bgmRead && track >= 0) {
        if (services_.bgm) {
            services_.bgm->FadePlay(60, track, 0, true);
            services_.bgm->FadeVolume(static_cast<unsigned>(volume), 0);
        }
        bgmTrack_ = track;
        bgmVolume_ = volume;
    } else {
        if (services_.bgm) services_.bgm->FadePlay(60, -1, 0, true);
        bgmTrack_ = -1;
    }
    if (waitState_ == 4) PushCursor();
    if (services_.resetFrameClock) services_.resetFrameClock();
    return false;
}

// ---------------------------------------------------------------- thumbnail

int CSceneAdvImpl::DrawThumbnail(QelSDK::CRenderDevice& device, QelSDK::ISurfaceBuffer& surface) {
    QelSDK::IVideoCardDriver* driver = device.GetDriver().get();
    if (!driver) return 1;
    device.RenderBegin();
    const QelSDK::COLOR32 black(0, 0, 0, 0);
    driver->ClearTarget(&black, nullptr, 0);
    driver->ClearDepth(1.0f, nullptr, 0);
    picture_.DrawScene(device, 0);
    device.RenderEnd();
    QelSDK::IBackBuffer* back = driver->GetBackBuffer();
    std::shared_ptr<QelSDK::ISurfaceBuffer> from = back ? back->GetSurface(0) : nullptr;
    if (!from) return 1;
    const QelSDK::VIEWPORT area = device.GetViewport();
    const QelSDK::RECT game{static_cast<int>(area.left), static_cast<int>(area.top),
                            static_cast<int>(area.left) + kGameWidth,
                            static_cast<int>(area.top) + kGameHeight};
    return QelSDK::CPlaneTransiter::SmoothTransit(&surface, nullptr, from.get(), &game) == 0 ? 0
                                                                                             : 1;
}
