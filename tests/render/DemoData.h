#pragma once
// The demo game's cursor data as the build stages it: "system\mouse.txt"
// turned into CP932 and its picture drawn by the demo picture tool.

#include <fstream>
#include <sstream>
#include <string>

#include "../../tools/DemoPictures.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelTestSupport.h"

namespace qeltest {

inline std::string ReadDemoText(const std::string& relative) {
    std::ifstream in(std::string(QEL_SOURCE_DIR) + "/demo/" + relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return QelSDK::ToSjis(s.str());
}

// Writes system/mouse.txt and system/mouse.png below the scratch folder.
inline bool WriteDemoCursor(const ScratchDir& dir) {
    dir.WriteFile("system/mouse.txt", ReadDemoText("system/mouse.txt"));
    auto image = demo::DrawMousePicture().ToImage();
    return image && image->Save("system/mouse.png") == 0;
}

}  // namespace qeltest
