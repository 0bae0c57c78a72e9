// Writes the seed files of the persistent-state fuzz targets:
//   make_state_seeds DIR
// makes DIR/system_data, DIR/save_data and DIR/save_index (the folders are
// made when missing). The files are written by the game's own writers
// (system data, save data, save index) in a scratch game folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

#include "CSaveFileIndex.h"
#include "CSystemData.h"
#include "GameRoutine/CSaveData.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "platform/system/Directory.h"

namespace fs = std::filesystem;

namespace {

// The error_code form reports a failure instead of throwing, and overwriting lets the tool run
// again on the same folder.
bool Copy(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) std::fprintf(stderr, "cannot write %s\n", to.string().c_str());
    return !ec;
}

// The current folder must already be the game folder: the writers get no path, and their output is
// picked up below it. Both system data saves go to the same system.dat, so the first must be
// copied out before the second replaces it. After a failure the && chains skip the remaining saves
// and copies.
bool WriteSeeds(const fs::path& out, const fs::path& game) {
    bool ok = true;
    auto data = std::make_unique<CSystemData>();
    ok = ok && data->Save() == 0 && Copy(game / "data/system.dat", out / "system_data/defaults");
    data->SetScreenMode(2);
    data->SetVolume(0, 10000);
    data->SetTextSpeed(50);
    data->SetAutoSpeed(180);
    data->SetFontName(QelSDK::ToSjis("ＩＰＡゴシック"));
    data->SetStamp(17);
    data->SetTextRead(249, 8191);
    data->SetCGFlag(15359);
    data->SetBGMFlag(9215);
    data->SetSaveCursor(20);
    data->SetSavePage(9);
    ok = ok && data->Save() == 0 && Copy(game / "data/system.dat", out / "system_data/changed");

    CSaveData save;
    save.Reset();
    ok = ok && save.Save(0) == 0 && Copy(game / "data/SaveData000.dat", out / "save_data/reset");
    // Gives each variable its own value, negative at first: 0 gets -1000, 27 gets -1 and 28 gets
    // 36.
    for (int i = 0; i < save.GetValueCount(); ++i) save.SetValue(i, i * 37 - 1000);
    save.SetScenario(57);
    ok = ok && save.Save(1) == 0 && Copy(game / "data/SaveData001.dat", out / "save_data/values");

    CSaveFileIndex index;
    for (int slot : {0, 3, 42, 199, 999}) {
        index.SetEpisode(slot, slot % 7);
        index.SetFlags(slot, slot % 2);
        index.SetDate(slot, "07/02/03 09:05");
        // The second Shift-JIS byte of the first character is 0x5C, the same as a backslash. With
        // the quote, '#' and comma, it tests the escaping of text fields.
        index.SetComment(slot, QelSDK::ToSjis("ソ\"#,\\ コメント"));
        index.SetThumbnailNo(slot, slot == 42 ? 4 : -1);
    }
    ok = ok && index.Save() == 0 && Copy(game / "data/comm.dat", out / "save_index/slots");
    std::ofstream(out / "save_index/plain", std::ios::binary)
        << "#savedataindex 1,2,0,\"07/02/03 09:05\",\"plain\",-1\n#other 7\n";
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_state_seeds DIR\n");
        return 2;
    }
    // Made absolute before the folder changes, or a relative DIR would end up inside the scratch
    // folder.
    fs::path out = fs::absolute(argv[1]);
    for (const char* name : {"system_data", "save_data", "save_index"})
        fs::create_directories(out / name);
    std::random_device random;
    // The random suffix keeps runs at the same time out of each other's files.
    fs::path game = fs::temp_directory_path() / ("qel-state-seeds-" + std::to_string(random()));
    fs::create_directories(game / "data");
    fs::path previous = fs::current_path();
    platform::SetCurrentDirectory(game.string());
    bool ok = WriteSeeds(out, game);
    // Leave the scratch folder before deleting it, since Windows will not remove a process's
    // current folder.
    platform::SetCurrentDirectory(previous.string());
    std::error_code ec;
    // A failed cleanup neither throws nor changes the exit code.
    fs::remove_all(game, ec);
    return ok ? 0 : 1;
}
