#pragma once
// The parsed form of a LightWave scene's text: one record per line (its
// first token and the text after it) and one per block ("{ Name" ...
// "}") holding its lines.

#include <string>
#include <vector>

namespace QelSDK {

struct LWSLINE {
    std::string keyword;
    // The line after the keyword and its spaces; empty when the keyword
    // ends the line.
    std::string text;
    std::vector<LWSLINE> children;
};

}  // namespace QelSDK
