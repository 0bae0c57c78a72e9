// The story in the real game through the driver tool: the demo's first
// chapter played with Enter and clicks, its state lines (script, item,
// wait, variables, layers, page), F5's quick save with its thumbnail and
// resume data and F6's quick load back into the same place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DriveFixture.h"
#include "QelSDK/Auxiliary/QelDataFileParser.h"

using ::testing::ElementsAre;

namespace {

constexpr int kF5 = 116, kF6 = 117;

// The story's lines of a state dump.
struct StoryState {
    std::map<std::string, std::string> values;  // single-valued keys
    std::map<int, std::string> vars;
    std::map<int, std::string> layers;  // number -> the rest of the line
    std::string page;
    int Int(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? -99999 : std::stoi(it->second);
    }
};

class StoryResumeDrive : public qeltest::DriveFixture {
protected:
    StoryState Story(const std::string& file) const {
        StoryState s;
        std::istringstream in(dir_.ReadFile(file));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string key;
            words >> key;
            std::string rest;
            std::getline(words, rest);
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            if (key == "var") {
                std::istringstream r(rest);
                int n = 0;
                std::string v;
                r >> n >> v;
                s.vars[n] = v;
            } else if (key == "layer") {
                std::istringstream r(rest);
                int n = 0;
                r >> n;
                std::string tail;
                std::getline(r, tail);
                s.layers[n] = tail;
            } else if (key == "page") {
                s.page = rest;
            } else {
                s.values[key] = rest;
            }
        }
        return s;
    }
    bool GameFile(const std::string& name) const { return std::filesystem::exists(game_ / name); }
    static std::string Key(int frame, int vk) {
        return std::to_string(frame) + " key " + std::to_string(vk) + "\n";
    }
};

// Enter presses every 20 frames from `from` to `to`.
std::string Presses(int from, int to) {
    std::string out;
    for (int f = from; f <= to; f += 20) out += std::to_string(f) + " key 13\n";
    return out;
}

TEST_F(StoryResumeDrive, TheChapterPlaysAndItsStateIsDumped) {
    ASSERT_EQ(Drive("10 scene 1 16\n"
                    "120 state a.txt\n" +
                    Presses(130, 400) + "420 state b.txt\n450 click 320 210\n480 state c.txt\n"),
              0)
        << Log();
    const StoryState a = Story("a.txt");
    EXPECT_EQ(a.Int("main"), 1);
    EXPECT_EQ(a.Int("script"), 16);
    EXPECT_EQ(a.vars.at(51), "1");
    EXPECT_EQ(a.vars.at(3), "2");
    const StoryState b = Story("b.txt");
    EXPECT_EQ(b.Int("script"), 16);
    EXPECT_GT(b.Int("item"), a.Int("item"));
    EXPECT_EQ(b.vars.at(50), "3");
    // The choice stands open: its wait state.
    EXPECT_EQ(b.Int("wait"), 4);
    // Its first item ("丘へ行く", id 1) sets variable 2 and the story goes on.
    const StoryState c = Story("c.txt");
    EXPECT_EQ(c.vars.at(2), "1");
    EXPECT_NE(c.Int("wait"), 4);
    EXPECT_EQ(c.page, "丘へ向かうことにした。");
}

TEST_F(StoryResumeDrive, F5SavesAndF6LoadsBackTheSamePlace) {
    // A dump and a key of one frame: the dump shows the state the key finds.
    // The quick load fades in over 36 frames in which the story stands.
    ASSERT_EQ(Drive("10 scene 1 16\n" + Presses(130, 300) + "330 state b.txt\n" + Key(330, kF5) +
                    Presses(380, 440) + "460 state c.txt\n" + Key(470, kF6) + "495 state d.txt\n" +
                    Presses(560, 600) + "640 state e.txt\n"),
              0)
        << Log();
    EXPECT_TRUE(GameFile("data/resume999.dat"));
    EXPECT_TRUE(GameFile("data/thumb999.dat"));
    const StoryState saved = Story("b.txt");
    const StoryState later = Story("c.txt");
    const StoryState loaded = Story("d.txt");
    EXPECT_GT(later.Int("item"), saved.Int("item"));
    EXPECT_EQ(loaded.Int("main"), 1);
    EXPECT_EQ(loaded.Int("script"), saved.Int("script"));
    EXPECT_EQ(loaded.Int("item"), saved.Int("item"));
    EXPECT_EQ(loaded.Int("wait"), saved.Int("wait"));
    EXPECT_EQ(loaded.vars, saved.vars);
    EXPECT_EQ(loaded.layers, saved.layers);
    EXPECT_EQ(loaded.page, saved.page);
    EXPECT_EQ(loaded.Int("bgm"), saved.Int("bgm"));
    // And the story goes on from there.
    EXPECT_GT(Story("e.txt").Int("item"), loaded.Int("item"));
}

// The sound chapter saved while its pictures stand, its music plays and
// the rain loops: the quick load brings all of them back.
TEST_F(StoryResumeDrive, TheQuickLoadRestoresLayersAndMusic) {
    ASSERT_EQ(Drive("10 scene 1 18\n160 state b.txt\n" + Key(160, kF5) + Presses(180, 260) +
                    "280 state c.txt\n" + Key(290, kF6) + "315 state d.txt\n"),
              0)
        << Log();
    const StoryState saved = Story("b.txt");
    const StoryState loaded = Story("d.txt");
    EXPECT_EQ(saved.Int("script"), 18);
    EXPECT_EQ(saved.Int("bgm"), 1);
    EXPECT_FALSE(saved.layers.empty());
    EXPECT_NE(Story("c.txt").Int("item"), saved.Int("item"));
    EXPECT_EQ(loaded.Int("script"), 18);
    EXPECT_EQ(loaded.Int("item"), saved.Int("item"));
    EXPECT_EQ(loaded.Int("wait"), saved.Int("wait"));
    EXPECT_EQ(loaded.layers, saved.layers);
    EXPECT_EQ(loaded.vars, saved.vars);
    EXPECT_EQ(loaded.page, saved.page);
    EXPECT_EQ(loaded.Int("bgm"), 1);

    // The saved file holds the music at its volume and the looping rain.
    std::ifstream in(game_ / "data/resume999.dat", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    QelSDK::CDataFileParser parser;
    ASSERT_EQ(parser.LoadFromMemory(bytes), 0);
    std::map<std::string, std::vector<std::string>> tags;
    while (auto tag = parser.GetNextTag()) {
        std::string values;
        for (unsigned i = 0; i < tag->GetValueCount(); ++i) {
            if (i) values += ' ';
            values += tag->GetValue(i).ToText();
        }
        tags[tag->GetName()].push_back(values);
    }
    EXPECT_THAT(tags["playbgm"], ElementsAre("1 80"));
    EXPECT_THAT(tags["playse"], ::testing::Contains("13 \"se\\rain.ogg\" 0 1 50"));
}

// Chapter 18 runs into 19 without a fade, and after 19 the game routine
// goes back to the title.
TEST_F(StoryResumeDrive, TheLastChaptersChainToTheTitle) {
    ASSERT_EQ(Drive("10 scene 1 18\n" + Presses(60, 640) + "650 state e.txt\n"), 0) << Log();
    EXPECT_EQ(Story("e.txt").Int("main"), 3);
}

}  // namespace
