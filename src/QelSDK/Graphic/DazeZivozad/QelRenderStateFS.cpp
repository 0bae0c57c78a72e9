/*
 * Turns a render state into the two forms the pixel routines work from: a byte string that names
 * the routine, and a copy whose out-of-list values are replaced by fixed fallbacks. Both functions
 * depend only on the state passed in and cap the coordinate count at kMaxTexCoordsFS. The key is
 * made from the values as given and does no replacing itself.
 */
#include "QelSDK/Graphic/DazeZivozad/QelRenderStateFS.h"

namespace QelSDK {

namespace {

// The sum wraps at 256 and only its low byte is kept; a value of 3 gives 0x64.
char KeyByte(std::uint32_t value) { return static_cast<char>((0x61u + value) & 0xFFu); }

std::uint32_t Within(std::uint32_t value, std::uint32_t last, std::uint32_t fallback) {
    return value <= last ? value : fallback;
}

}  // namespace

std::string MakePixelRoutineKey(const FSRENDERSTATE& state) {
    const std::uint32_t n =
        state.texCoordCount < kMaxTexCoordsFS ? state.texCoordCount : kMaxTexCoordsFS;
    // Bytes not written below keep the filler 0x61. With n = 2 the key has 60 bytes, stage 1
    // starts at byte 40, and each stage fills 12 of its 20.
    std::string key(20 + 20 * n, KeyByte(0));
    key[4] = KeyByte(state.alphaTest);
    key[5] = KeyByte(state.alphaFunc);
    key[6] = KeyByte(state.zEnable);
    key[7] = KeyByte(state.zFunc);
    key[8] = KeyByte(state.alphaBlend);
    key[9] = KeyByte(state.srcBlend);
    key[10] = KeyByte(state.destBlend);
    key[11] = KeyByte(state.blendOp);
    key[12] = KeyByte(state.formatSupported);
    for (std::uint32_t s = 0; s < n; ++s) {
        const FSSTAGESTATE& st = state.stage[s];
        const std::uint32_t values[12] = {st.colorOp,   st.colorArg0, st.colorArg1, st.colorArg2,
                                          st.alphaOp,   st.alphaArg0, st.alphaArg1, st.alphaArg2,
                                          st.minFilter, st.magFilter, st.addressU,  st.addressV};
        for (int i = 0; i < 12; ++i) key[20 + 20 * s + i] = KeyByte(values[i]);
    }
    return key;
}

FSRENDERSTATE NormalisePixelState(const FSRENDERSTATE& state) {
    using namespace fsvalue;
    FSRENDERSTATE out = state;
    // Flags count by their first byte.
    out.zEnable = (state.zEnable & 0xFFu) != 0;
    out.alphaBlend = (state.alphaBlend & 0xFFu) != 0;
    out.formatSupported = (state.formatSupported & 0xFFu) != 0;
    out.texCoordCount =
        state.texCoordCount < kMaxTexCoordsFS ? state.texCoordCount : kMaxTexCoordsFS;
    // kBlendOne is the last factor in the list, so 10 and above become kBlendZero.
    out.srcBlend = Within(state.srcBlend, kBlendOne, kBlendZero);
    out.destBlend = Within(state.destBlend, kBlendOne, kBlendZero);
    out.blendOp = Within(state.blendOp, kBlendOpMax, kBlendOpAdd);
    // All four stages are put in range, including those at or above the coordinate count.
    for (FSSTAGESTATE& st : out.stage) {
        st.colorOp = Within(st.colorOp, kOpDotProduct3, kOpDisable);
        st.alphaOp = Within(st.alphaOp, kOpDotProduct3, kOpDisable);
        st.colorArg1 = Within(st.colorArg1, kArgTexture, kArgCurrent);
        st.colorArg2 = Within(st.colorArg2, kArgTexture, kArgCurrent);
        st.alphaArg1 = Within(st.alphaArg1, kArgTexture, kArgCurrent);
        st.alphaArg2 = Within(st.alphaArg2, kArgTexture, kArgCurrent);
        st.addressU = Within(st.addressU, kAddressMirrorOnce, kAddressClamp);
        st.addressV = Within(st.addressV, kAddressMirrorOnce, kAddressClamp);
    }
    return out;
}

}  // namespace QelSDK
