#pragma once
// Which bit of the system data's CG table an event picture sets when the
// story shows it. The built-in table pairs event-picture numbers (90000000
// and above) with bit indices 16 x CG number + variant, so that one CG and
// its variants form one group of 16 bits.
//
// Typical use: CApp fills its map once at start-up (LoadNo2CGFlag); every
// picture statement then passes its image number to CApp::MarkCG, which
// looks it up here (Find).

#include <cstddef>
#include <cstdint>
#include <map>

struct CGFlagPair {
    std::int32_t imageNo;
    std::int32_t bitIndex;
};

class CGFlagMap {
public:
    // The bit index of the image number, or -1 when it is not an event
    // picture of the table.
    int Find(int imageNo) const {
        auto found = map_.find(imageNo);
        return found == map_.end() ? -1 : found->second;
    }
    bool Contains(int imageNo) const { return map_.count(imageNo) != 0; }
    void Set(int imageNo, int bitIndex) { map_[imageNo] = bitIndex; }
    std::size_t GetCount() const { return map_.size(); }

private:
    std::map<int, int> map_;
};

// Inserts the pairs in their order. An image number already in the map is
// reported (" %d はすでに登録されています"); going on, the later pair wins.
void LoadCGFlagPairs(CGFlagMap& map, const CGFlagPair* pairs, std::size_t count);

// Inserts the built-in table.
void LoadNo2CGFlag(CGFlagMap& map);
