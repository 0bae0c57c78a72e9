#pragma once
// Two story scenes over the same windows' services, the recording driver,
// a sound-effect player on the dummy device and the fake input driver: one
// to save from and a fresh one to resume into, as a loaded slot does.
#include <memory>
#include <string>
#include <vector>

#include "../input/FakeInputDriver.h"
#include "../windows/WindowFixture.h"
#include "CSystemData.h"
#include "GameRoutine/CSaveData.h"
#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "QelSDK/Input/QelKeybord.h"
#include "QelSDK/Input/QelMouse.h"
#include "scene/adv/CBackLogWindow.h"
#include "scene/adv/CMenuWindow.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CSceneAdvInput.h"
#include "scene/adv/CSystemMenuWindow.h"
#include "scene/adv/CTextWindow.h"

namespace advtest {

inline int Int(const QelSDK::CDataValue& v) {
    int n = -12345;
    v.GetInt(n);
    return n;
}

// One scene with its own four windows.
struct Story {
    CTextWindow text;
    CMenuWindow choice;
    CSystemMenuWindow menu;
    CBackLogWindow backlog;
    CSceneAdvImpl adv;
};

class ResumeFixture : public windowstest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        sound.Start(dir);
        dir.WriteFile("system/imagelist.txt", "");
        dir.WriteFile("system/Soundlist.txt", "1 se\\bell.wav\n2 se\\rain.wav\n");
        for (const char* name : {"se/bell.wav", "se/rain.wav"})
            dir.WriteFile(name, qeltest::MakeWave(44100, 2, qeltest::CountingFrames(2, 44100)));
        input = std::make_shared<qeltest::FakeInputDriver>();
        ASSERT_EQ(mouse.Initialize(input), 0);
        ASSERT_EQ(keybord.Initialize(input), 0);
        system.SetDefault();
        services.saveData = &save;
        services.keybord = &keybord;
        services.mouse = &mouse;
        services.se = &sound.se;
        Prepare(saved);
        Prepare(fresh);
    }
    void Prepare(Story& s) {
        s.text.Init(&device);
        s.text.SetSystemData(&system);
        auto font = device.GetFont(0, 12, 24);
        s.choice.Init(&keybord, &mouse, font, &sound.se);
        s.menu.Init(&keybord, &mouse, &sound.se);
        s.backlog.Init(&keybord, &mouse, font, nullptr);
        s.adv.SetSystemData(&system);
        s.adv.SetWindows(&s.text, &s.choice, &s.menu, &s.backlog);
        s.adv.SetServices(services);
    }
    // Starts the scene to save from on script 16 holding the text (UTF-8).
    void Start(const char* script) {
        dir.WriteFile("script/script016.txt", QelSDK::ToSjis(script));
        saved.adv.Start(CSceneAdvInput(16));
    }
    // The fresh scene started from the bytes as from a resume file.
    void Resume(const std::vector<std::uint8_t>& bytes) {
        dir.WriteFile("data/resume001.dat", std::string(bytes.begin(), bytes.end()));
        CSceneAdvInput in;
        in.resumeFile = "data/resume001.dat";
        fresh.adv.Start(in);
    }
    std::vector<std::uint8_t> Text(const std::string& utf8) {
        const std::string sjis = QelSDK::ToSjis(utf8);
        return std::vector<std::uint8_t>(sjis.begin(), sjis.end());
    }
    void Frame(Story& s) {
        mouse.Update();
        keybord.Update();
        s.adv.Update();
    }
    void Frames(Story& s, int n) {
        for (int i = 0; i < n; ++i) Frame(s);
    }
    void Tap(Story& s, int key) {
        input->keybord->keys[key] = true;
        Frame(s);
        input->keybord->keys[key] = false;
        Frame(s);
    }
    // The tags of resume bytes, by name in file order.
    static std::vector<std::shared_ptr<QelSDK::CDataTag>> Tags(
        const std::vector<std::uint8_t>& bytes) {
        QelSDK::CDataFileParser parser;
        std::vector<std::shared_ptr<QelSDK::CDataTag>> out;
        if (parser.LoadFromMemory(bytes) != 0) return out;
        while (auto tag = parser.GetNextTag()) out.push_back(tag);
        return out;
    }

    windowstest::SoundSlots sound;
    std::shared_ptr<qeltest::FakeInputDriver> input;
    QelSDK::CMouse mouse;
    QelSDK::CKeybord keybord;
    CSystemData system;
    CSaveData save;
    AdvServices services;
    Story saved;
    Story fresh;
};

}  // namespace advtest
