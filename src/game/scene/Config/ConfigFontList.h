#pragma once
// The fonts the configuration screen offers: the fixed-pitch TrueType
// faces of the Shift-JIS character set, by full name, in the order the
// system enumerates them; vertical faces (an at sign first) are left out.

#include <string>
#include <vector>

namespace ConfigFontList {

// The names (CP932) of the offered faces.
std::vector<std::string> Enumerate();

// The index of the stored name in the list: its first exact match, else
// that of the face the name stands for (the system gothic is listed under
// its stand-in's name); -1 when neither is listed.
int Find(const std::vector<std::string>& fonts, const std::string& name);

}  // namespace ConfigFontList
