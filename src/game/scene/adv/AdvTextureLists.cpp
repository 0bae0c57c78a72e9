// The fixed texture lists of the preload statements.
#include <cstdio>

#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/AdvAssetPaths.h"

// Returns whole paths, written out with their "adv\" prefix, so EffectPaths is not involved. The
// order is that of the literals.
std::vector<std::string> GetLoadCacheList(int n) {
    switch (n) {
        case 0:
            // The Japanese file name goes through SJIS and the plain ASCII names do not need it.
            // The std::string in front makes the + a concatenation of text.
            return {"adv\\effect\\013\\Parts01.png",
                    std::string("adv\\effect\\") + SJIS("汎用青Oグラデ.png"),
                    "adv\\effect\\013\\parts02.png",
                    "adv\\effect\\004\\parts01.png",
                    "adv\\effect\\004\\parts02.png",
                    "adv\\effect\\012\\Parts01.png",
                    "adv\\effect\\014\\Parts01.png",
                    "adv\\event\\01\\01_005_02.bmp"};
        case 1:
            // The two pictures of folder 013 are listed twice, so a caller gets 16 entries for 14
            // different paths.
            return {"adv\\effect\\kiri\\shippo.png",
                    "adv\\effect\\kiri\\Wa.png",
                    "adv\\effect\\kiri\\maru.png",
                    "adv\\effect\\013\\Parts01.png",
                    std::string("adv\\effect\\") + SJIS("汎用青Oグラデ.png"),
                    "adv\\effect\\013\\parts02.png",
                    "adv\\effect\\018\\parts01.png",
                    "adv\\effect\\019\\parts01.png",
                    "adv\\effect\\020\\parts01.png",
                    "adv\\effect\\013\\Parts01.png",
                    "adv\\effect\\013\\parts02.png",
                    "adv\\effect\\026\\parts00.png",
                    "adv\\effect\\026\\parts10.png",
                    "adv\\effect\\026\\parts20.png",
                    "adv\\event\\01\\01_156_02.bmp",
                    "adv\\event\\01\\01_156_03.bmp"};
        case 2:
            return {"adv\\sprite\\particle_hosoi.png", "adv\\sprite\\sprite002.png"};
        // A number such as 3 gives an empty list and no message, so the caller cannot tell it from
        // a list with nothing in it.
        default:
            return {};
    }
}

namespace {

// Names below "adv\effect\" unless they begin with "adv\".
std::vector<std::string> EffectPaths(std::initializer_list<std::string> names) {
    std::vector<std::string> paths;
    // "013\parts01.png" becomes "adv\effect\013\parts01.png", while a name that already starts
    // with "adv\" is kept. The comparison is exact, so the prefix must be in lower case; a name
    // shorter than four characters simply fails it and gets the folder.
    for (const std::string& name : names)
        paths.push_back(name.compare(0, 4, "adv\\") == 0 ? name : "adv\\effect\\" + name);
    return paths;
}

}  // namespace

// Replaces the contents of out in every branch and never appends. The result says whether the
// effect is known, not whether it has textures: effect 38 can return true with an empty list. Of
// the arguments, a matters only to effects 26 and 38, and b only to 26.
bool FindEffectTextureList(int effect, int a, int b, std::vector<std::string>& out) {
    // Already a full path, so EffectPaths passes it through unchanged in the cases that use it.
    const std::string gradient = std::string("adv\\effect\\") + SJIS("汎用青Oグラデ.png");
    switch (effect) {
        case 1:
        case 2:
        case 3:
            out = EffectPaths({"kiri\\shippo.png", gradient});
            return true;
        case 4:
            out = EffectPaths({"004\\parts01.png", "004\\parts02.png"});
            return true;
        // The character picture comes from the shared constant, so this list follows when that
        // path is changed. It begins with "adv\" and therefore gets no second prefix.
        case 5:
            out = EffectPaths(
                {"005\\bg.bmp", "005\\bom.png", kEffect005CharacterPicture, "005\\parts01.png"});
            return true;
        // These two take the first picture of effects 1 to 3 without the gradient.
        case 7:
        case 23:
            out = EffectPaths({"kiri\\shippo.png"});
            return true;
        case 8:
            out = EffectPaths({"008_009\\BG01.png", "008_009\\BG02.bmp", "008_009\\Fire.png",
                               "008_009\\hirahira.png"});
            return true;
        // Shares its folder and Fire.png with effect 8, so replacing that picture changes the
        // list's content for both.
        case 9:
            out = EffectPaths({"008_009\\009_Parts01.png", "008_009\\Fire.png"});
            return true;
        case 10:
            out = EffectPaths({"010\\Parts01.png"});
            return true;
        case 11:
            out = EffectPaths({"011\\Parts01.png"});
            return true;
        case 12:
            out = EffectPaths({"012\\Parts01.png"});
            return true;
        case 13:
            out = EffectPaths({"013\\parts01.png", "013\\parts02.png"});
            return true;
        case 14:
            out = EffectPaths({"014\\Parts01.png"});
            return true;
        case 16:
            out = EffectPaths({"016\\parts01.png"});
            return true;
        // An event picture and the gradient, both full paths, so no effect folder is put in front.
        case 17:
            out = EffectPaths({"adv\\event\\01\\01_012_02.bmp", gradient});
            return true;
        case 18:
            out = EffectPaths({"018\\Parts01.png"});
            return true;
        case 19:
            out = EffectPaths({"019\\parts01.png"});
            return true;
        case 20:
            out = EffectPaths({"020\\parts01.png"});
            return true;
        // The file name is made from the arguments: a = 1 and b = 0 give "parts10.png". The
        // numbers are not padded. Even two ints of 11 characters make a path of 46, which fits the
        // buffer.
        case 26: {
            char name[64];
            std::snprintf(name, sizeof(name), "adv\\effect\\026\\parts%d%d.png", a, b);
            out = {name};
            return true;
        }
        case 27:
            out = EffectPaths({"027\\Parts01.png", "027\\Parts02.png"});
            return true;
        case 28:
            out = EffectPaths({"028\\Parts01.png", "028\\Parts02.png"});
            return true;
        case 35:
            out = EffectPaths({"035\\Parts01.png", "035\\Parts02.png"});
            return true;
        case 37:
            out = EffectPaths({"037\\Parts01.png"});
            return true;
        // Here a selects the variant: 0 needs three pictures, 1 needs two, and both include
        // parts01.png. Any other value is still a known effect, with nothing to load.
        case 38:
            if (a == 0)
                out = EffectPaths({"038\\ryu.png", "038\\ryu_line.png", "038\\parts01.png"});
            else if (a == 1)
                out = EffectPaths({"038\\parts01.png", "038\\ryu_type2.png"});
            else
                out.clear();
            return true;
        case 45:
            out = EffectPaths({"045\\Parts01.png"});
            return true;
        case 48:
            out = EffectPaths({"048\\bg01.png", "048\\bg02.png"});
            return true;
        case 64:
            out = EffectPaths({"064\\bg01.png", "064\\bg02.png"});
            return true;
        case 65:
            out = EffectPaths({"065\\bg01.png", "065\\bg02.png"});
            return true;
        case 66:
            out = EffectPaths({"066\\bg01.png", "066\\bg02.png"});
            return true;
        case 67:
            out = EffectPaths({"067\\bg01.png", "067\\bg02.png"});
            return true;
        case 68:
            out = EffectPaths({"068\\Parts01.png"});
            return true;
        // Uses event pictures in place of a folder of its own. The first is the path
        // ImagePathFromNumber builds for 90732956, when that number is not in the picture list and
        // the BMP exists.
        case 69:
            out = EffectPaths({"adv\\event\\07\\07_329_56.bmp", "adv\\event\\07\\07_329_58.bmp"});
            return true;
        case 73:
            out = EffectPaths({"adv\\event\\06\\06_203_55.bmp", "adv\\event\\06\\06_203_56.bmp",
                               "adv\\event\\06\\06_203_57.bmp", "adv\\event\\06\\06_203_58.bmp"});
            return true;
        // The pictures are not in numeric order, and out keeps them as written here: 86, 85, 88,
        // 87.
        case 74:
            out = EffectPaths({"adv\\event\\25\\25_063_86.bmp", "adv\\event\\25\\25_063_85.bmp",
                               "adv\\event\\25\\25_063_88.bmp", "adv\\event\\25\\25_063_87.bmp"});
            return true;
        // Numbers without a case, such as 6 or 15, end here. Clearing out keeps a list from an
        // earlier call from being taken for this effect's.
        default:
            out.clear();
            return false;
    }
}
