// Writes the seed corpus of the movie fuzz target below the folder given
// (the source tree's fuzz/corpus): two tiny MPEG program streams, one with
// MP2 sound and one without.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "../tests/common/MovieFixtures.h"

namespace fs = std::filesystem;

namespace {

bool Write(const fs::path& path, const std::string& bytes) {
    if (bytes.empty()) return false;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_movie_seeds <fuzz/corpus folder>\n";
        return 2;
    }
    const fs::path folder = fs::path(argv[1]) / "movie";
    qeltest::MovieRecipe recipe;
    recipe.width = 33;
    recipe.height = 17;
    recipe.frames = 3;
    recipe.bitRate = 64000;
    recipe.sampleRate = 32000;
    bool ok = Write(folder / "sound.mpg", qeltest::MakeMovie(recipe));
    recipe.sound = false;
    recipe.frames = 4;
    ok = Write(folder / "silent.mpg", qeltest::MakeMovie(recipe)) && ok;
    if (!ok) std::cerr << "make_movie_seeds: the MPEG encoders are missing\n";
    return ok ? 0 : 1;
}
