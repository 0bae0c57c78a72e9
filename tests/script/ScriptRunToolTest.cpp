// The headless runner tool end to end: the demo's first scenario, exit
// codes, escapes and the assertion lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "QelSDK/Auxiliary/QelText.h"
#include "QelTestSupport.h"

namespace {

// Runs the script_run tool as a process of its own and compares its exit code and what it printed.
// RunTool() has the shell send both streams to files in the current folder and reads them back
// into a ToolRun. Each test therefore makes a scratch folder first, and a second run in it
// replaces the output of the first.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened gives an empty string and no error.
    s << in.rdbuf();
    return s.str();
}

// Runs the tool in the current folder.
ToolRun RunTool(const std::string& arguments) {
    const std::string command =
        std::string(QEL_TEST_BINARY_DIR) + "/tools/script_run " + arguments + " >out.txt 2>err.txt";
    ToolRun run;
    int status = std::system(command.c_str());
    // The exit status has a meaning only after a normal exit; any other end becomes -1, which no
    // test expects.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText("out.txt");
    run.err = ReadText("err.txt");
    return run;
}

TEST(ScriptRunTool, RunsTheFirstScenarioOfTheDemo) {
    qeltest::ScratchDir dir;
    // The demo's scripts are UTF-8 sources; the game reads them as CP932.
    dir.WriteFile("script/script016.txt", QelSDK::ToSjis(ReadText(std::string(QEL_SOURCE_DIR) +
                                                                  "/demo/script/script016.txt")));
    ToolRun run = RunTool("script/script016.txt");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "page: [] 朝の鐘が鳴っている。\\n丘の上の町は、まだ眠っているようだ。\n"
              "text: 朝の鐘が鳴っている。\\\\n\n"
              "text: 丘の上の町は、まだ眠っているようだ。\n"
              "text: ――カーン。\n"
              "text: ――カーン。\n"
              "text: ――カーン。\n"
              "text: 鐘は三度鳴った。空は晴れている。\n"
              "text: 家に帰ることにした。\n"
              "text: {ぼたん ボタン}をひとつ押すと、{まど 窓}の外で鐘が応えた。\n"
              "text: 一行目は丘の道。\\\\n二行目は川の橋。\\\\n三行目は町の門。\n"
              "[2] = 0\n"
              "[50] = 3\n"
              "[51] = 1\n"
              "items 71\n");
}

TEST(ScriptRunTool, WritesEscapesAndAssertions) {
    qeltest::ScratchDir dir;
    // The page drops the backslash of "\b" as an escape, while the text line keeps it and prints
    // it doubled. The unset [9] counts as 0 after its assertion, and the run goes on through all
    // five items.
    dir.WriteFile("s.txt", QelSDK::ToSjis("a\\b\tc\r\nd<Name \"名\"><PW><Calc 1, [9]><Wait>"));
    ToolRun run = RunTool("s.txt");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "page: [\"名\"] ab\\tc\\r\\nd\ntext: a\\\\b\\tc\\r\\nd\n[1] = 0\nitems 5\n");
    EXPECT_EQ(run.err,
              "assert: 変数は値である必要があります\n"
              "assert: 引数の数があいません 1 個あります <Wait>\n");
}

TEST(ScriptRunTool, ExitCodesTellHowTheRunEnded) {
    qeltest::ScratchDir dir;
    EXPECT_EQ(RunTool("missing.txt").exitCode, 1);
    EXPECT_EQ(RunTool("").exitCode, 1);  // no file named
    dir.WriteFile("loop.txt", "<Label a>x<Jump a>");
    // The limit of three calls ends the endless loop, with one "x" for each call. The jump takes
    // the item index back with it, so the count is 2 and does not grow with the rounds.
    ToolRun loop = RunTool("--calls 3 loop.txt");
    EXPECT_EQ(loop.exitCode, 2);
    EXPECT_EQ(loop.out, "page: [] x\ntext: x\ntext: x\ntext: x\nitems 2\n");
    // <Exit> ends the run as a success, and the text behind it is neither shown nor counted.
    dir.WriteFile("exit.txt", "<Calc 7, 70><Exit>never");
    ToolRun exit = RunTool("exit.txt");
    EXPECT_EQ(exit.exitCode, 0);
    EXPECT_EQ(exit.out, "[7] = 70\nitems 2\n");
}

}  // namespace
