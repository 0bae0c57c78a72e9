// The whole-row conversions of QELCOLOR_Rows.h for one instruction set.
// QELCOLOR_Rows.h includes this file once per set, inside that set's
// namespace, after defining there the register type R, kPixels (pixels per
// register of 16-bit lanes) and the operations used here; so it has no
// include guard and includes nothing.

// The same rules on kPixels pixels at once, held as two registers of 16-bit
// lanes: `bg` with B in the low and G in the high byte, `ra` with R and A.
// Lanes<F>::Load and Store read and write kPixels stored pixels; kAlpha
// tells whether the format stores A.
template <int F>
struct Lanes {
    static constexpr bool kRuns = false;
};

template <int N>
inline R Up(R v, std::uint16_t m) {
    return And(Shl16<N>(v), m);
}
template <int N>
inline R Down(R v, std::uint16_t m) {
    return And(Shr16<N>(v), m);
}

// The 32-bit formats: split into the two halves of each pixel and back.
template <bool Opaque>
struct Lanes32 {
    static constexpr bool kRuns = true;
    static constexpr bool kAlpha = !Opaque;
    static constexpr int kBytes = 4;
    // `WantAlpha` false: the destination drops A, so its bits may be left.
    template <bool WantAlpha = true>
    static void Load(const std::uint8_t* s, R& bg, R& ra) {
        const R lo = LoadU(s), hi = LoadU(s + sizeof(R));
        // Sign extension lets the signed pack keep each half exactly.
        bg = Pack16(Sar32<16>(Shl32<16>(lo)), Sar32<16>(Shl32<16>(hi)));
        ra = Pack16(Sar32<16>(lo), Sar32<16>(hi));
        if constexpr (Opaque && WantAlpha) ra = Or(ra, Mask16(0xFF00));
    }
    static void Store(std::uint8_t* d, R bg, R ra) {
        if constexpr (Opaque) ra = Or(ra, Mask16(0xFF00));
        R lo, hi;
        Interleave16(bg, ra, lo, hi);
        StoreU(d, lo);
        StoreU(d + sizeof(R), hi);
    }
};
template <>
struct Lanes<PF_A8R8G8B8> : Lanes32<false> {};
template <>
struct Lanes<PF_X8R8G8B8> : Lanes32<true> {};

template <>
struct Lanes<PF_A4R4G4B4> {
    static constexpr bool kRuns = true;
    static constexpr bool kAlpha = true;  // whether A is stored
    static constexpr int kBytes = 2;
    static void Load(const std::uint8_t* s, R& bg, R& ra) {
        const R x = LoadU(s);
        const R lowPair = Or(And(x, 0x000F), Up<4>(x, 0x0F00));         // B, G
        const R highPair = Or(Down<8>(x, 0x000F), Down<4>(x, 0x0F00));  // R, A
        bg = Or(lowPair, Shl16<4>(lowPair));                            // v * 17
        ra = Or(highPair, Shl16<4>(highPair));
    }
    static void Store(std::uint8_t* d, R bg, R ra) {
        StoreU(d, Or(Or(Down<4>(bg, 0x000F), Down<8>(bg, 0x00F0)),
                     Or(Up<4>(ra, 0x0F00), And(ra, 0xF000))));
    }
};

template <>
struct Lanes<PF_R5G6B5> {
    static constexpr bool kRuns = true;
    static constexpr bool kAlpha = false;  // whether A is stored
    static constexpr int kBytes = 2;
    static void Load(const std::uint8_t* s, R& bg, R& ra) {
        const R x = LoadU(s);
        bg = Or(Or(Up<3>(x, 0x00F8), Down<2>(x, 0x0007)), Or(Up<5>(x, 0xFC00), Down<1>(x, 0x0300)));
        ra = Or(Or(Down<8>(x, 0x00F8), Shr16<13>(x)), Mask16(0xFF00));
    }
    static void Store(std::uint8_t* d, R bg, R ra) {
        StoreU(d, Or(Or(Down<3>(bg, 0x001F), Down<5>(bg, 0x07E0)), Up<8>(ra, 0xF800)));
    }
};

// R, G and B of the 5-bit formats, each field replicated to 8 bits.
inline R Widen555BG(R x) {
    return Or(Or(Up<3>(x, 0x00F8), Down<2>(x, 0x0007)), Or(Up<6>(x, 0xF800), Up<1>(x, 0x0700)));
}
inline R Widen555R(R x) { return Or(Down<7>(x, 0x00F8), Down<12>(x, 0x0007)); }
inline R Fields555(R bg, R ra) {
    return Or(Or(Down<3>(bg, 0x001F), Down<6>(bg, 0x03E0)), Up<7>(ra, 0x7C00));
}

template <>
struct Lanes<PF_X1R5G5B5> {
    static constexpr bool kRuns = true;
    static constexpr bool kAlpha = false;  // whether A is stored
    static constexpr int kBytes = 2;
    static void Load(const std::uint8_t* s, R& bg, R& ra) {
        const R x = LoadU(s);
        bg = Widen555BG(x);
        ra = Or(Widen555R(x), Mask16(0xFF00));
    }
    // Bit 15 keeps what the destination held.
    static void Store(std::uint8_t* d, R bg, R ra) {
        StoreU(d, Or(Fields555(bg, ra), And(LoadU(d), 0x8000)));
    }
};

template <>
struct Lanes<PF_A1R5G5B5> {
    static constexpr bool kRuns = true;
    static constexpr bool kAlpha = true;  // whether A is stored
    static constexpr int kBytes = 2;
    static void Load(const std::uint8_t* s, R& bg, R& ra) {
        const R x = LoadU(s);
        bg = Widen555BG(x);
        ra = Or(Widen555R(x), And(Sar16<15>(x), 0xFF00));  // bit 15 spread over A
    }
    static void Store(std::uint8_t* d, R bg, R ra) {
        StoreU(d, Or(Fields555(bg, ra), And(ra, 0x8000)));
    }
};
// Converts whole groups of kPixels pixels; answers how many it converted.
template <int S, int D>
std::int64_t ConvertLanes(std::uint8_t* d, const std::uint8_t* s, std::int64_t n) {
    constexpr int SB = Lanes<S>::kBytes, DB = Lanes<D>::kBytes;
    std::int64_t j = 0;
    for (; j + kPixels <= n; j += kPixels) {
        R bg, ra;
        if constexpr (SB == 4) {
            Lanes<S>::template Load<Lanes<D>::kAlpha>(s + j * SB, bg, ra);
        } else {
            Lanes<S>::Load(s + j * SB, bg, ra);
        }
        Lanes<D>::Store(d + j * DB, bg, ra);
    }
    return j;
}
