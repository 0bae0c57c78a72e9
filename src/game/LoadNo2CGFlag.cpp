/*
 * Fills a map from image number to bit index out of a table of pairs, reporting repeated numbers.
 */
#include "LoadNo2CGFlag.h"

#include "CGFlagTable.h"
#include "QelSDK/Auxiliary/QelDebug.h"

void LoadCGFlagPairs(CGFlagMap& map, const CGFlagPair* pairs, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // Checked before Set, which would replace an earlier entry without a word.
        QelSDK::AssertReport(QEL_HERE, map.Contains(pairs[i].imageNo),
                             SJIS(" %d はすでに登録されています"), pairs[i].imageNo);
        map.Set(pairs[i].imageNo, pairs[i].bitIndex);
    }
}

void LoadNo2CGFlag(CGFlagMap& map) {
    std::size_t count = 0;
    const CGFlagPair* pairs = GetCGFlagTable(count);
    LoadCGFlagPairs(map, pairs, count);
}
