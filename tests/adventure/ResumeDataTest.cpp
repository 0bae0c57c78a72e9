// Resume data: a saved scene comes back whole in a fresh one (script,
// position, item index, wait state, variables, layers, camera, text page,
// choice, music, looping sounds, screen effect); the values against a file
// written by hand; hostile files load only what is sound.
#include <gmock/gmock.h>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelMouseCursor.h"
#include "ResumeFixture.h"
#include "platform/window/MessageBox.h"

using advtest::Int;
using ::testing::ElementsAre;

namespace {

// Key codes used as indexes into the fake driver's key table by Tap, which holds the key for one
// frame and releases it in the next.
constexpr int kEnter = 13, kEsc = 27;

// The two helpers turn a scene into lists of strings, so that a saved and a resumed scene compare
// in one EXPECT_EQ and a failure shows the element that differs.
class ResumeData : public advtest::ResumeFixture {
protected:
    // Every variable as its file text (kind and value).
    static std::vector<std::string> Variables(const CSceneAdvImpl& adv) {
        std::vector<std::string> out;
        // ToText puts texts in quotes and leaves numbers bare, so a variable that came back as "5"
        // instead of 5 counts as a difference.
        for (int n = 0; n < kScriptVariableCount; ++n) out.push_back(adv.GetVariable(n).ToText());
        return out;
    }
    // The scene's layers as number, kind and channel values.
    static std::vector<std::string> Layers(CSceneAdvImpl& adv) {
        std::vector<std::string> out;
        for (const auto& [number, layer] : adv.GetPicture().Layers()) {
            const LAYERDRAWSTATE s = layer.GetDrawState();
            char line[160];
            // Coordinates and scale are rounded to two decimals, so smaller float differences
            // pass. snprintf cuts a line that outgrows the buffer instead of writing past it.
            std::snprintf(line, sizeof line, "%d k%d %.2f,%.2f s%.2f c%08x", number,
                          layer.GetKind(), s.x, s.y, s.scaleX, s.color);
            out.push_back(line);
        }
        return out;
    }
};

// Effects 1 and 2 appear in the scene's sound table under 11 and 12, and the -1 makes the first
// one loop. The id of the chosen item lands in variable 2, so only "south" (9) makes the If branch
// set variable 61; "north" (7) skips it.
const char* const kChoiceScript =
    "<SELoad 1, 1><SEPlay 1, -1><SELoad 2, 2><Calc 60, 5>"
    "<MenuStart><MenuAdd 7, north><MenuAdd 9, south><MenuEnd>"
    "<If [2] == 9><Calc 61, 1><EndIf>あいうえお<LW>かきくけこ<LW>";

TEST_F(ResumeData, ARoundTripGivesTheSameScene) {
    Start(kChoiceScript);
    CSceneAdvImpl& a = saved.adv;
    // Start alone runs the script up to the open choice, which is wait state 4; no frame is needed
    // before saving.
    ASSERT_EQ(a.GetWaitState(), 4);
    a.SetVariable(250, QelSDK::CDataValue(QelSDK::ToSjis("名前")));
    // One above the smallest int, so sign and full width must both survive being written as text.
    a.SetVariable(301, QelSDK::CDataValue(-2147483647));
    a.GetPicture().GetLayer(3).CreateColor(64, 32, 255, 0, 0);
    a.GetPicture().GetLayer(3).SetPosition(100, 50, 0);
    a.GetPicture().GetLayer(3).SetAlpha(100, 30);
    // A negative layer number has to come back under the same key, just like the positive one
    // above.
    a.GetPicture().GetLayer(-7).CreateColor(8, 8, 0, 0, 255);
    a.GetPicture().GetCamera().MoveTo(300, 200, 50, 0);
    a.GetPicture().UpdateFrame();
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(a.GetResumeData(bytes), 0);
    // Both scenes play through the same sound player. If the saved scene's loop were left running,
    // the IsPlay(11) check below would pass even if the resume started nothing. The stop comes
    // after the save, so the bytes still hold the loop.
    sound.se.StopAll();

    Resume(bytes);
    CSceneAdvImpl& b = fresh.adv;
    EXPECT_FALSE(b.IsFinished());
    // The resume input names only a file, so the script number has to come out of the saved data.
    EXPECT_EQ(b.GetScriptNumber(), 16);
    EXPECT_EQ(b.GetReader().GetPosition(), a.GetReader().GetPosition());
    EXPECT_EQ(b.GetItemIndex(), a.GetItemIndex());
    EXPECT_EQ(b.GetWaitState(), 4);
    EXPECT_TRUE(b.IsChoiceOpen());
    EXPECT_EQ(fresh.choice.GetItems().size(), 2u);
    EXPECT_EQ(Variables(b), Variables(a));
    EXPECT_EQ(Layers(b), Layers(a));
    EXPECT_EQ(b.GetPicture().GetCamera().GetLookAt().x, a.GetPicture().GetCamera().GetLookAt().x);
    ASSERT_EQ(b.GetSoundEffects().size(), 2u);
    EXPECT_TRUE(b.GetSoundEffects().at(11).looping);
    // The looping effect plays again; the one-shot is only loaded.
    EXPECT_TRUE(sound.se.IsPlay(11));
    EXPECT_FALSE(sound.se.IsPlay(12));
    // The fresh scene writes the very same data.
    std::vector<std::uint8_t> again;
    b.GetResumeData(again);
    // Comparing whole files also covers the saved values that the checks above don't look at, and
    // the order in which they are written.
    EXPECT_EQ(again, bytes);

    // And it goes on from the choice.
    fresh.choice.OnGuiEvent(1, QelSDK::GUI_CLICKED);
    Frame(fresh);
    // Event 1 is the item's index in the menu, not its id: index 1 is "south" with id 9, which is
    // what variable 2 receives. The If after the menu then holds and sets variable 61.
    EXPECT_EQ(Int(b.GetVariable(2)), 9);
    EXPECT_EQ(Int(b.GetVariable(61)), 1);
}

TEST_F(ResumeData, TheTextPageAndTheLineWaitComeBack) {
    Start(kChoiceScript);
    // Index 0 chooses id 7, so the If branch is skipped and the script goes straight to the text;
    // 80 frames are enough to reach the first line wait, state 2.
    saved.choice.OnGuiEvent(0, QelSDK::GUI_CLICKED);
    Frames(saved, 80);
    ASSERT_EQ(saved.adv.GetWaitState(), 2);
    std::vector<std::uint8_t> bytes;
    saved.adv.GetResumeData(bytes);

    Resume(bytes);
    EXPECT_EQ(fresh.adv.GetWaitState(), 2);
    EXPECT_FALSE(fresh.adv.IsChoiceOpen());
    EXPECT_EQ(fresh.text.GetPageTexts(), saved.text.GetPageTexts());
    EXPECT_EQ(fresh.text.IsPageDone(), saved.text.IsPageDone());
    // Both go on alike to the next line wait.
    for (advtest::Story* s : {&saved, &fresh}) {
        // The scenes share one keyboard. Tap ends with the key released, so the second scene sees
        // a new press just as the first did.
        Tap(*s, kEnter);
        Frames(*s, 80);
        EXPECT_EQ(s->adv.GetWaitState(), 2);
    }
    EXPECT_EQ(fresh.text.GetPageTexts(), saved.text.GetPageTexts());
    EXPECT_EQ(fresh.adv.GetItemIndex(), saved.adv.GetItemIndex());
}

TEST_F(ResumeData, OneSavedFromTheSystemMenuResumesWithTheMenuClosed) {
    Start("あ<LW>い<LW>");
    Frames(saved, 20);
    ASSERT_EQ(saved.adv.GetWaitState(), 2);
    Tap(saved, kEsc);
    ASSERT_EQ(saved.adv.GetWaitState(), 5);
    std::vector<std::uint8_t> bytes;
    saved.adv.GetResumeData(bytes);
    Resume(bytes);
    // State 5 is the open system menu. The resumed scene gets the line wait that lay beneath it,
    // and nothing is left to return to, hence the saved state 0.
    EXPECT_EQ(fresh.adv.GetWaitState(), 2);
    EXPECT_EQ(fresh.adv.GetSavedState(), 0);
}

TEST_F(ResumeData, NoMusicWritesNoBgmTagAndEmptyTextsAreNotWritten) {
    Start("<BgmPlay 3><BgmVolume 80, 0>あ<LW>");
    saved.adv.SetVariable(7, QelSDK::CDataValue(std::string()));
    saved.adv.SetVariable(8, QelSDK::CDataValue(std::string("x")));
    std::vector<std::uint8_t> bytes;
    saved.adv.GetResumeData(bytes);
    std::vector<std::string> names;
    std::shared_ptr<QelSDK::CDataTag> flags, bgm;
    for (const auto& tag : Tags(bytes)) {
        names.push_back(tag->GetName());
        if (tag->GetName() == "flagtable") flags = tag;
        if (tag->GetName() == "playbgm") bgm = tag;
    }
    // The tags in file order. This scene has no layer, no open choice and no loaded effect, so
    // there is no tag for any of them.
    EXPECT_THAT(names, ElementsAre("scriptdata", "flagtable", "textwindow", "playbgm", "camera"));
    ASSERT_TRUE(bgm);
    EXPECT_EQ(bgm->GetInt(0, -1), 3);
    EXPECT_EQ(bgm->GetInt(1, -1), 80);
    ASSERT_TRUE(flags);
    std::vector<int> indexes;
    // The table is a flat list of index and value pairs. Testing i + 1 keeps the loop off a lone
    // last value and avoids unsigned wraparound on an empty tag.
    for (unsigned i = 0; i + 1 < flags->GetValueCount(); i += 2)
        indexes.push_back(flags->GetInt(i, -1));
    EXPECT_THAT(indexes, ::testing::Contains(8));
    EXPECT_THAT(indexes, ::testing::Not(::testing::Contains(7)));
    // Variables never set hold empty texts: only the start's numbers and x.
    EXPECT_EQ(indexes.size(), 1u + 21u + 210u + 9u + 2u);

    // Without music the load fades out and the track is -1.
    saved.adv.SetVariable(8, QelSDK::CDataValue(std::string()));
    Start("<BgmStop>あ<LW>");
    saved.adv.GetResumeData(bytes);
    for (const auto& tag : Tags(bytes)) EXPECT_NE(tag->GetName(), "playbgm");
    Resume(bytes);
    EXPECT_EQ(fresh.adv.GetBgmTrack(), -1);
}

// The "scriptdata" values against a file written by hand, both ways.
TEST_F(ResumeData, ScriptDataValuesMatchAFileWrittenByHand) {
    Start("あいう<LW>えお<LW>");
    // Counting from 0, the values checked here are: 0 script, 1 position, 2 wait state, 3 item
    // index, 5 wait counter, 6 screen mode, 11 to 14 blur alpha, blend and centre, 15 wave speed,
    // 18 and 19 wave frames and elapsed frames, 20 to 23 page voices. Fractions are stored as
    // quoted texts.
    const std::string hand =
        "#scriptdata 16, 5, 2, 1, 0, 40, 6, 0, \"0.000000\", \"0.000000\", \"0.000000\", "
        "200, 1, 100, 120, \"2.500000\", 10, 200, 30, 99, \"voice\\a.ogg\", \"\", "
        "\"voice\\b.ogg\", \"\", 0\n"
        "#flagtable 2, 9, 250, \"名前\"\n";
    // LoadResumeData returns true on failure, so ASSERT_FALSE here means that the file was
    // accepted.
    ASSERT_FALSE(fresh.adv.LoadResumeData(Text(hand)));
    CSceneAdvImpl& b = fresh.adv;
    EXPECT_EQ(b.GetReader().GetPosition(), 5);
    EXPECT_EQ(b.GetWaitState(), 2);
    EXPECT_EQ(b.GetItemIndex(), 1);
    EXPECT_EQ(b.GetWaitCounter(), 40);
    EXPECT_EQ(Int(b.GetVariable(2)), 9);
    EXPECT_EQ(b.GetVariable(250).ToText(), "\"" + QelSDK::ToSjis("名前") + "\"");
    // The file has four voice places with empty ones in between; only the filled ones are kept, in
    // order.
    EXPECT_THAT(b.GetPageVoices(), ElementsAre("voice\\a.ogg", "voice\\b.ogg"));
    ASSERT_EQ(b.GetPicture().GetScreenMode(), 6);
    const auto fx = b.GetPicture().GetScreenEffectState();
    EXPECT_EQ(fx.blurAlpha, 200);
    EXPECT_EQ(fx.blurBlend, 1);
    EXPECT_EQ(fx.blurCentreX, 100);
    EXPECT_EQ(fx.blurCentreY, 120);
    EXPECT_FLOAT_EQ(fx.waveSpeed, 2.5f);
    // Elapsed frames above the frames come back as the frames.
    EXPECT_EQ(fx.waveAlpha.frames, 30);
    EXPECT_EQ(fx.waveAlpha.elapsed, 30);

    std::vector<std::uint8_t> bytes;
    b.GetResumeData(bytes);
    const auto tags = Tags(bytes);
    // Guards the tags[0] accesses below; "scriptdata" is the first tag written.
    ASSERT_FALSE(tags.empty());
    std::vector<std::string> values;
    for (unsigned i = 0; i < tags[0]->GetValueCount(); ++i)
        values.push_back(tags[0]->GetValue(i).ToText());
    // Two places differ from the file that was read: the elapsed frames went from 99 to 30, and
    // the voices have moved up to the first two places with the empty ones behind them.
    EXPECT_THAT(values, ElementsAre("16", "5", "2", "1", "0", "40", "6", "0", "\"0.000000\"",
                                    "\"0.000000\"", "\"0.000000\"", "200", "1", "100", "120",
                                    "\"2.500000\"", "10", "200", "30", "30", "\"voice\\a.ogg\"",
                                    "\"voice\\b.ogg\"", "\"\"", "\"\"", "0"));
}

TEST_F(ResumeData, ADistortionWithAmountZeroResumesWithoutAnEffect) {
    Start("あ<LW>");
    ASSERT_FALSE(fresh.adv.LoadResumeData(
        Text("#scriptdata 16, 0, 2, 0, 0, 0, 5, 7, \"0.1\", \"0.2\", \"0.000000\"\n")));
    // Value 10 is the distortion's amplitude and decides the outcome: at 0 the stored mode 5
    // becomes 0, while 12.5 in the next load keeps mode 5 and its phase of 7.
    EXPECT_EQ(fresh.adv.GetPicture().GetScreenMode(), 0);
    ASSERT_FALSE(fresh.adv.LoadResumeData(
        Text("#scriptdata 16, 0, 2, 0, 0, 0, 5, 7, \"0.1\", \"0.2\", \"12.5\"\n")));
    EXPECT_EQ(fresh.adv.GetPicture().GetScreenMode(), 5);
    EXPECT_EQ(fresh.adv.GetPicture().GetScreenEffectState().rasterPhase, 7);
    EXPECT_FLOAT_EQ(fresh.adv.GetPicture().RasterAmplitude(), 12.5f);
}

// Hostile files: each loads only what is sound and the scene runs on.
TEST_F(ResumeData, HostileFilesLoadOnlyWhatIsSound) {
    struct Case {
        const char* name;
        const char* text;
        int waitState;
        int position;  // -1: not checked
        bool choice;
    };
    // All cases load into the same scene one after another, so each also shows that nothing is
    // left from the one before: the choice opened by the huge item count must be gone in the next
    // case. A position of -2 stands for anywhere valid, checked separately below.
    const Case cases[] = {
        {"wait state outside 0 to 4", "#scriptdata 16, 0, 7, 0\n", 0, 0, false},
        {"negative wait state", "#scriptdata 16, 0, -3, 0\n", 0, 0, false},
        {"choice without its items", "#scriptdata 16, 0, 4, 0\n", 0, 0, false},
        {"choice with its items", "#scriptdata 16, 0, 4\n#selectmenu 1, 5, \"a\"\n", 4, 0, true},
        {"huge item count", "#scriptdata 16, 0, 4\n#selectmenu 99999999, 5, \"a\"\n", 4, 0, true},
        {"position past the end", "#scriptdata 16, 999999, 2\n", 2, -2, false},
        {"negative position", "#scriptdata 16, -5, 2\n", 2, -2, false},
        {"values of the wrong kind", "#scriptdata 16, \"x\", \"y\", \"z\", 0, \"w\"\n", 0, 0,
         false},
        {"short tag", "#scriptdata 16\n", 0, 0, false},
        {"empty tags", "#scriptdata\n#flagtable\n#textwindow\n#layer\n#camera\n#playse\n", 0, -1,
         false},
        {"huge text segment count", "#scriptdata 16, 0, 2\n#textwindow 0, 0, 2000000000, \"a\"\n",
         2, 0, false},
    };
    Start("あいう<LW>");
    // Positions are compared in bytes of the converted script: three characters of two bytes and
    // the four of the tag make 10.
    const int end = static_cast<int>(QelSDK::ToSjis("あいう<LW>").size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qeltest::MessageBoxAnswer boxes(platform::IDNO);
        // Even these files count as loaded; bad values are replaced or dropped one by one instead
        // of failing the whole load.
        ASSERT_FALSE(fresh.adv.LoadResumeData(Text(c.text)));
        EXPECT_EQ(fresh.adv.GetWaitState(), c.waitState);
        EXPECT_EQ(fresh.adv.IsChoiceOpen(), c.choice);
        if (c.position == -2) {
            EXPECT_TRUE(fresh.adv.GetReader().AtEnd() || fresh.adv.GetReader().GetPosition() == 0);
            EXPECT_GE(fresh.adv.GetReader().GetPosition(), 0);
            EXPECT_LE(fresh.adv.GetReader().GetPosition(), end);
        } else if (c.position >= 0) {
            EXPECT_EQ(fresh.adv.GetReader().GetPosition(), c.position);
        }
        // A bad value may load quietly and only do harm when used, so the scene is also updated
        // and drawn.
        Frames(fresh, 3);
        fresh.adv.Draw(device);
    }
}

TEST_F(ResumeData, BadSoundAndVariableEntriesArePassedOver) {
    Start("あ<LW>");
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    // The first table reads as the pairs (600, 1), (-1, 2), ("3", 4) and (20, 21), with 22 left
    // over; only variable 20 is set. The second table stands after the empty file name on purpose,
    // to show where reading stops.
    const std::string text =
        "#scriptdata 16, 0, 2\n"
        "#flagtable 600, 1, -1, 2, \"3\", 4, 20, 21, 22\n"
        "#playse 3, \"se\\bell.wav\", 0, 1, 100\n"
        "#playse 4000000000, \"se\\bell.wav\", 0, 1, 100\n"
        "#playse 15, \"se\\bell.wav\", 0, 1, 100000\n"
        "#playse 16, \"\", 0, 1, 100\n"
        "#flagtable 30, 31\n";
    ASSERT_FALSE(fresh.adv.LoadResumeData(Text(text)));
    // Indexes outside 0 to 499, or not numbers, are passed over; the odd
    // value at the end has no pair.
    EXPECT_EQ(Int(fresh.adv.GetVariable(20)), 21);
    EXPECT_EQ(fresh.adv.GetVariable(22).ToText(), "\"\"");
    // A system slot is never taken; the volume is bounded.
    EXPECT_FALSE(sound.se.IsPlay(3));
    // Only 15 remains, so the number too large for an int was dropped as well as the system slot.
    ASSERT_EQ(fresh.adv.GetSoundEffects().size(), 1u);
    EXPECT_EQ(fresh.adv.GetSoundEffects().at(15).volume, 100);
    EXPECT_TRUE(sound.se.IsPlay(15));
    // The empty file name ended the reading: the last table was not read.
    EXPECT_EQ(fresh.adv.GetVariable(30).ToText(), "\"\"");
}

TEST_F(ResumeData, BytesThatAreNoDataFileChangeNothing) {
    Start("あ<LW>");
    std::vector<std::uint8_t> bytes;
    saved.adv.GetResumeData(bytes);
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        Text("no tag here"),
        // The compressed form cut short, and with a body that does not inflate.
        std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2),
        [&] {
            auto b = bytes;
            // The first 128 bytes stay as written, so the failure comes from the changed bytes
            // after them.
            for (std::size_t i = 128; i < b.size(); ++i) b[i] ^= 0x5A;
            return b;
        }(),
    };
    for (const auto& b : bad) {
        EXPECT_TRUE(fresh.adv.LoadResumeData(b));
        // The fresh scene was never started, so script 0 and no layers are its initial state,
        // which a failed load must leave alone.
        EXPECT_EQ(fresh.adv.GetScriptNumber(), 0);
        EXPECT_TRUE(fresh.adv.GetPicture().Layers().empty());
    }
}

TEST_F(ResumeData, AnUnknownScreenModeIsReportedAndTheRestApplied) {
    Start("あ<LW>");
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    ASSERT_FALSE(fresh.adv.LoadResumeData(
        Text("#scriptdata 16, 0, 2, 0, 0, 0, 4, 0, \"0\", \"0\", \"0\", 90, 1, 10, 20\n")));
    EXPECT_NE(boxes.LastText().find(SJIS("予期してない番号")), std::string::npos);
    EXPECT_EQ(fresh.adv.GetPicture().GetScreenMode(), 0);
    // The blur values are stored although the mode fell back to 0, so an unknown mode does not
    // stop the rest of the tag from being read.
    EXPECT_EQ(fresh.adv.GetPicture().GetScreenEffectState().blurAlpha, 90);
    EXPECT_EQ(fresh.adv.GetPicture().GetScreenEffectState().blurCentreY, 20);
    EXPECT_EQ(fresh.adv.GetWaitState(), 2);
}

TEST_F(ResumeData, ANegativeWaitCounterEndsTheWaitAtOnce) {
    Start("<Wait 5><Calc 60, 1>あ<LW>");
    std::vector<std::uint8_t> bytes;
    saved.adv.GetResumeData(bytes);
    ASSERT_EQ(saved.adv.GetWaitState(), 1);
    // The position is borrowed from the saved scene, which already stands in the wait, so the
    // hand-written file resumes behind the Wait tag with a counter of -50.
    ASSERT_FALSE(fresh.adv.LoadResumeData(Text("#scriptdata 16, " +
                                               std::to_string(saved.adv.GetReader().GetPosition()) +
                                               ", 1, 1, 0, -50\n")));
    EXPECT_EQ(fresh.adv.GetWaitState(), 1);
    Frames(fresh, 2);
    // The Calc after the wait has run within two frames, so the negative counter is not counted
    // through.
    EXPECT_EQ(Int(fresh.adv.GetVariable(60)), 1);
}

TEST_F(ResumeData, AStartFromAMissingResumeFileIsReportedAndEnds) {
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    CSceneAdvInput in;
    in.resumeFile = "data/resume042.dat";
    fresh.adv.Start(in);
    EXPECT_NE(boxes.LastText().find(SJIS("ファイルの読み込みエラー")), std::string::npos);
    // With no file to resume from, the scene ends itself, so its owner need only look at
    // IsFinished.
    EXPECT_TRUE(fresh.adv.IsFinished());
}

TEST_F(ResumeData, AStartFromAResumeFileSetsTheStampsAndTheSavedVariables) {
    Start("あ<LW>");
    Frames(saved, 20);
    std::vector<std::uint8_t> bytes;
    saved.adv.GetResumeData(bytes);
    // The stamp is set after the bytes were taken, in the system data both scenes share. The 1 in
    // variable 15 therefore comes from the start of the resumed scene and not from the file.
    system.SetStamp(4);
    Resume(bytes);
    EXPECT_EQ(Int(fresh.adv.GetVariable(15)), 1);
    EXPECT_EQ(Int(fresh.adv.GetVariable(14)), 0);
    EXPECT_EQ(fresh.adv.GetWaitState(), 2);
}

}  // namespace
