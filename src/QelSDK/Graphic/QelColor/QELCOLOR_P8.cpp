/*
 * Supplies one static all-zero palette, valid for the whole run, and reports writes to palette
 * formats.
 */
#include "QelSDK/Graphic/QelColor/QELCOLOR_P8.h"

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK::color {

const std::uint8_t* EmptyPalette() {
    static const std::uint8_t zeros[kPaletteBytes] = {};
    return zeros;
}

void ReportPaletteWrite() { AssertReport(QEL_HERE, true, SJIS("未実装です")); }

}  // namespace QelSDK::color
