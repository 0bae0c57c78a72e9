#pragma once
// Scripts name their files by number. These turn the numbers into paths of
// the game data (with '\' between the parts, as the data writes them), read
// the two id lists that map numbers to free file names, and hold the fixed
// texture lists of the preload statements.
//
// Number ranges of ImagePathFromNumber (taken unsigned):
//   0 to 999999             background "adv\bg\bg%07d.png" or ".bmp"
//   1000000 to 89999999     stand picture "std\<folder>\s%08d.txt"
//   90000000 and above      the picture list's name, else an event picture

#include <map>
#include <string>
#include <vector>

using IdList = std::map<int, std::string>;

inline constexpr int kCharacterFolderCount = 65;

// Effect 005's character picture: Haru, the heroine of the story. The
// effect loads it and the effect texture list of 5 names it.
inline constexpr char kEffect005CharacterPicture[] = "adv\\effect\\005\\haru.png";

// "script/script%03d.txt".
std::string ScriptPathFromNumber(int n);
// Row `row` of the character folder table; empty outside 0 to 64.
std::string CharacterFolder(int row);
// Whether background n is stored as PNG (50 numbers; the rest are BMP).
bool IsPngBackground(int n);
// The picture path of n; empty for a stand picture whose folder row does not
// exist (65000000 to 89999999).
std::string ImagePathFromNumber(int n, const IdList& imageList);
// "voice\<folder>\v%08d.ogg", or "voice\etc\..." for a negative number or
// one above the folder table.
std::string VoicePathFromNumber(int n);

// Reads a list file ("id name ; comment" lines) into `list`. A file that
// cannot be opened leaves the list as it was, silently; a duplicate id is
// reported and the later name wins.
void LoadIdList(const std::string& path, IdList& list);
// The same over bytes in memory.
void LoadIdListFromMemory(const std::string& bytes, IdList& list);

// The fixed list n (0 to 2) of "<LoadCache>"; empty for any other n.
std::vector<std::string> GetLoadCacheList(int n);
// The textures effect `effect` needs ("<ThreadEffect>"; a and b are the
// statement's further arguments). Unknown effects are reported and give an
// empty list.
std::vector<std::string> GetEffectTextureList(int effect, int a, int b);
// The same without the report: false for an unknown effect.
bool FindEffectTextureList(int effect, int a, int b, std::vector<std::string>& out);
