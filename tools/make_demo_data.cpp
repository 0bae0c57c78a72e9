// Stages the demo game's data for packing:
//   make_demo_data DEMO_DIR STAGE_DIR
// copies every file below DEMO_DIR into STAGE_DIR, turning the text files
// (.txt) from UTF-8 into CP932, and draws the demo pictures into it with
// the engine's PNG writer and synthesises the demo sounds into it. Every
// archive the game mounts gets a folder. A text that CP932 cannot hold
// stops the tool.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DemoConfigPictures.h"
#include "DemoEffectPictures.h"
#include "DemoEffectShowcase.h"
#include "DemoGalleryPictures.h"
#include "DemoLayerPictures.h"
#include "DemoLogoPictures.h"
#include "DemoMenuPictures.h"
#include "DemoPictures.h"
#include "DemoPreloadPictures.h"
#include "DemoSavePictures.h"
#include "DemoSounds.h"
#include "QelSDK/Auxiliary/QelText.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk, line endings included. A file that cannot be
// opened gives false; an empty one gives true and an empty string.
bool ReadAll(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Parent folders are made first because an output stream does not create them; a folder that
// cannot be made throws instead of returning false.
bool WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Text appended to a staged file (the showcase to the first scenario).
std::string g_appendTo, g_appendText;

// Copies one file, changing its bytes if it is the append target or ends in .txt. The extension
// test is case-sensitive, so a file ending in .TXT is copied as raw bytes.
bool Stage(const fs::path& from, const fs::path& to) {
    std::string bytes;
    if (!ReadAll(from, bytes)) return false;
    // Appending comes before the conversion, so the added text goes through the same CP932
    // conversion and check as the file's own.
    if (from.generic_string() == g_appendTo) bytes += g_appendText;
    if (from.extension() == ".txt") {
        std::string sjis = QelSDK::ToSjis(bytes);
        // The round trip detects loss: a character that does not come back from CP932 as itself
        // makes the two strings differ.
        if (QelSDK::FromSjis(sjis) != bytes) {
            std::fprintf(stderr, "make_demo_data: %s holds text CP932 cannot hold\n",
                         from.string().c_str());
            return false;
        }
        bytes = sjis;
    }
    return WriteAll(to, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_demo_data DEMO_DIR STAGE_DIR\n");
        return 2;
    }
    // Both paths are made absolute because the current folder changes below. With a relative
    // STAGE_DIR of "out", the later sound writes would otherwise land in out/out.
    const fs::path demo = fs::absolute(argv[1]);
    const fs::path stage = fs::absolute(argv[2]);
    std::error_code ec;
    // Deletes what the stage folder holds, to keep files of an earlier run out of the archives.
    // This overload reports through ec instead of throwing.
    fs::remove_all(stage, ec);
    fs::create_directories(stage);
    // The first scenario ends in the layer-effect showcase.
    const std::vector<demo::ShowcaseRow> showcase =
        demo::ReadShowcase((demo / "tables" / "effectshow.txt").string());
    if (showcase.empty()) {
        std::fprintf(stderr, "make_demo_data: the effect showcase has no rows\n");
        return 1;
    }
    // Built from the same absolute root as the paths walked below, because Stage compares the two
    // as strings. Both globals must be set before the first Stage call.
    g_appendTo = (demo / "script" / "script016.txt").generic_string();
    g_appendText = demo::ShowcaseScript(showcase);
    // Folders are skipped as entries and come into being when WriteAll stores a file in them, so
    // an empty source folder is not staged.
    for (const auto& entry : fs::recursive_directory_iterator(demo)) {
        if (!entry.is_regular_file() || entry.path().filename() == "CMakeLists.txt") continue;
        if (!Stage(entry.path(), stage / fs::relative(entry.path(), demo))) {
            std::fprintf(stderr, "make_demo_data: cannot stage %s\n",
                         entry.path().string().c_str());
            return 1;
        }
    }
    // The engine writes below the current folder.
    fs::current_path(stage);
    // The picture paths are relative and resolve against the stage folder, which is now the
    // current one. A null image counts as a failure, as does a nonzero result from Save.
    for (const demo::Picture& picture : demo::Pictures()) {
        fs::create_directories(fs::path(picture.path).parent_path());
        auto image = picture.draw().ToImage();
        if (!image || image->Save(picture.path) != 0) {
            std::fprintf(stderr, "make_demo_data: cannot write %s\n", picture.path);
            return 1;
        }
    }
    for (const demo::LayerPicture& picture : demo::LayerPictures()) {
        fs::create_directories(fs::path(picture.path).parent_path());
        if (demo::SaveLayerPicture(picture) != 0) {
            std::fprintf(stderr, "make_demo_data: cannot write %s\n", picture.path.c_str());
            return 1;
        }
    }
    std::vector<demo::LayerPicture> menus = demo::MenuPictures();
    // Moving spares a copy of the pixels. It needs a list that nobody else keeps: PreloadPictures
    // and SavePictures return fresh vectors, and the range-for keeps each one alive until its loop
    // ends.
    for (demo::LayerPicture& picture : demo::LogoPictures()) menus.push_back(std::move(picture));
    for (demo::LayerPicture& picture : demo::PreloadPictures()) menus.push_back(std::move(picture));
    for (demo::LayerPicture& picture : demo::SavePictures()) menus.push_back(std::move(picture));
    for (const demo::LayerPicture& picture : menus) {
        fs::create_directories(fs::path(picture.path).parent_path());
        if (demo::SaveLayerPicture(picture) != 0) {
            std::fprintf(stderr, "make_demo_data: cannot write %s\n", picture.path.c_str());
            return 1;
        }
    }
    for (const demo::EffectPicture& picture : demo::EffectPictures()) {
        if (demo::SaveEffectPicture(picture) != 0) {
            std::fprintf(stderr, "make_demo_data: cannot write %s\n", picture.path.c_str());
            return 1;
        }
    }
    for (const demo::LayerPicture& picture : demo::ConfigPictures()) {
        fs::create_directories(fs::path(picture.path).parent_path());
        if (demo::SaveLayerPicture(picture) != 0) {
            std::fprintf(stderr, "make_demo_data: cannot write %s\n", picture.path.c_str());
            return 1;
        }
    }
    for (const demo::Sound& sound : demo::ConfigSounds()) {
        const std::string bytes = sound.make();
        if (bytes.empty() || !WriteAll(stage / sound.path, bytes)) {
            std::fprintf(stderr, "make_demo_data: cannot write %s\n", sound.path);
            return 1;
        }
    }
    for (const demo::LayerPicture& picture : demo::GalleryPictures()) {
        fs::create_directories(fs::path(picture.path).parent_path());
        if (demo::SaveLayerPicture(picture) != 0) {
            std::fprintf(stderr, "make_demo_data: cannot write %s\n", picture.path.c_str());
            return 1;
        }
    }
    for (const demo::Track& track : demo::GalleryTracks()) {
        if (track.bytes.empty() || !WriteAll(stage / track.path, track.bytes)) {
            std::fprintf(stderr, "make_demo_data: cannot write %s\n", track.path.c_str());
            return 1;
        }
    }
    // The table holds functions, so each sound is synthesised on its turn and its bytes are freed
    // before the next. An empty result counts as a failure, and WriteAll makes folders such as
    // voice/01haru.
    for (const demo::Sound& sound : demo::Sounds()) {
        const std::string bytes = sound.make();
        if (bytes.empty() || !WriteAll(stage / sound.path, bytes)) {
            std::fprintf(stderr, "make_demo_data: cannot write %s\n", sound.path);
            return 1;
        }
    }
    // Every archive the game mounts exists; one the demo has nothing for
    // yet holds a placeholder, since an empty archive is an error.
    for (const char* name : {"adv", "bgm", "script", "se", "sec", "std", "system", "voice"}) {
        const fs::path folder = stage / name;
        fs::create_directories(folder);
        // This has to follow all the staging above, or a folder that is filled later would get a
        // placeholder too. A subfolder alone already makes a folder count as not empty.
        if (fs::is_empty(folder) && !WriteAll(folder / "placeholder.txt", "demo\r\n")) return 1;
    }
    return 0;
}
