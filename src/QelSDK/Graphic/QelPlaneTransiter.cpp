/*
 * Chooses and runs the pixel routine for the formats of the surfaces given. Tables built at
 * compile time hold a function pointer per source and destination pair for copy, stretch and
 * average, and one per format for fill; null marks what cannot be written. The public calls lock
 * the surfaces, turn the rectangles into areas and check the formats before they index a table. A
 * call that finds nothing to do still returns 0, since the other codes stand for a missing
 * argument.
 */
#include "QelSDK/Graphic/QelPlaneTransiter.h"

#include <array>
#include <memory>
#include <utility>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelColor/QELCOLOR_Average.h"
#include "QelSDK/Graphic/QelColor/QELCOLOR_Routines.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"

namespace QelSDK {
namespace {

using color::Area;
using color::Format;
using color::Routine;
using color::Transfer;

constexpr int kFormats = 9;  // A8R8G8B8 to the palette formats

// The tables take the enum's value as their index without a test, so the formats in this range
// must have the values 0 to kFormats - 1, and others must be turned away here first.
bool InFamily(PIXELFORMAT f) { return f >= PF_A8R8G8B8 && f <= PF_A8P8; }
bool IsPalette(PIXELFORMAT f) { return f == PF_P8 || f == PF_A8P8; }

// The routines of one kind, one per (source, destination) that can run;
// none where the pair cannot be written.
template <template <int, int> class Kind, int S, int D>
constexpr Routine Entry() {
    // The branch not taken is never instantiated, so the routine does not have to compile for a
    // pair that cannot be written.
    if constexpr (Kind<S, D>::kRuns) {
        return &Kind<S, D>::Run;
    } else {
        return nullptr;
    }
}

template <template <int, int> class Kind, std::size_t... I>
constexpr std::array<Routine, sizeof...(I)> MakeTable(std::index_sequence<I...>) {
    // The flat index holds the source in its quotient and the destination in its remainder. Entry
    // 21 is source 2, destination 3, and Pick finds it again as 2 * 9 + 3.
    return {Entry<Kind, I / kFormats, I % kFormats>()...};
}

template <int S, int D>
struct Copy {
    static constexpr bool kRuns = Format<D>::kWritable;
    static void Run(const Transfer& t) { color::CopyRoutine<S, D>(t); }
};
template <int S, int D>
struct Stretch {
    static constexpr bool kRuns = Format<D>::kWritable;
    static void Run(const Transfer& t) { color::StretchRoutine<S, D>(t); }
};
// The mean is narrowed into the source format first, so a palette source
// has no average either.
template <int S, int D>
struct Average {
    static constexpr bool kRuns = Format<S>::kWritable && Format<D>::kWritable;
    static void Run(const Transfer& t) { color::AverageRoutine<S, D>(t); }
};

constexpr auto kIndices = std::make_index_sequence<kFormats * kFormats>();
constexpr auto kCopy = MakeTable<Copy>(kIndices);
constexpr auto kStretch = MakeTable<Stretch>(kIndices);
constexpr auto kAverage = MakeTable<Average>(kIndices);

// The fill routine of each format; none for the palette formats.
using Filler = void (*)(const ISurfaceBufferInfo&, const Area&, color::BGRA8);

template <int F>
constexpr Filler FillEntry() {
    if constexpr (Format<F>::kWritable) {
        return &color::FillRoutine<F>;
    } else {
        return nullptr;
    }
}

template <std::size_t... F>
constexpr std::array<Filler, kFormats> MakeFillTable(std::index_sequence<F...>) {
    return {FillEntry<F>()...};
}

constexpr auto kFill = MakeFillTable(std::make_index_sequence<kFormats>());

Routine Pick(const std::array<Routine, kFormats * kFormats>& table, PIXELFORMAT src,
             PIXELFORMAT dst) {
    return table[static_cast<std::size_t>(src) * kFormats + static_cast<std::size_t>(dst)];
}

Area Resolve(const RECT* r, const ISurfaceBufferInfo& info) {
    if (!r) return {0, 0, info.GetWidth(), info.GetHeight()};
    // The edges are widened to 64 bits before the subtraction, so extreme values do not overflow.
    // Nothing is clipped or put in order here: left 10 and right 4 give a width of -6, which the
    // callers have to deal with.
    return {r->left, r->top, std::int64_t{r->right} - r->left, std::int64_t{r->bottom} - r->top};
}

const std::uint8_t* SourcePalette(const ISurfaceBufferInfo& src) {
    if (!IsPalette(src.GetFormat())) return nullptr;
    // Null means that the format has no palette, so a palette surface that lacks one gets the
    // substitute instead.
    return src.GetPalette() ? src.GetPalette() : color::EmptyPalette();
}

void CheckStretchSize(std::int64_t size) {
    // The cast makes a negative size a large number, so -1 is reported as well. No result goes
    // back, so the caller does not stop because of it.
    AssertReport(QEL_HERE, static_cast<std::uint32_t>(size) > 65535,
                 SJIS("65535ピクセルを超える転送はできません"));
}

void CheckFormats(ISurfaceBuffer* dst, ISurfaceBuffer* src) {
    AssertReport(QEL_HERE, dst->GetFormat() == PF_NONE, SJIS("転送先のピクセルフォーマットが不明"));
    AssertReport(QEL_HERE, src->GetFormat() == PF_NONE, SJIS("転送元のピクセルフォーマットが不明"));
}

// Transit over two surfaces that are locked already.
void TransitLocked(const ISurfaceBufferInfo& dst, const RECT* dstRect,
                   const ISurfaceBufferInfo& src, const RECT* srcRect) {
    Transfer t{&dst, &src, Resolve(dstRect, dst), Resolve(srcRect, src), SourcePalette(src)};
    if (t.d.width <= 0 || t.d.height <= 0) return;
    // Formats outside the tables leave without a report, and before the size checks.
    if (!InFamily(src.GetFormat()) || !InFamily(dst.GetFormat())) return;
    // Only the sizes choose the routine, not the positions: 64 x 64 to 64 x 64 is a copy, 64 x 64
    // to 32 x 64 a stretch.
    const bool equal = t.d.width == t.s.width && t.d.height == t.s.height;
    if (!equal) {
        CheckStretchSize(t.d.width);
        CheckStretchSize(t.d.height);
        CheckStretchSize(t.s.width);
        CheckStretchSize(t.s.height);
    }
    Routine routine = Pick(equal ? kCopy : kStretch, src.GetFormat(), dst.GetFormat());
    // In both tables only the destination's format can make the entry null; a palette source is
    // read through the palette in the transfer.
    if (!routine) {
        color::ReportPaletteWrite();
        return;
    }
    routine(t);
}

}  // namespace

int CPlaneTransiter::Fill(ISurfaceBuffer* surface, const RECT* rect, const std::uint8_t* color) {
    if (!surface || !color) return 1;
    AssertReport(QEL_HERE, surface->GetFormat() == PF_NONE, SJIS("ピクセルフォーマットが不明"));
    std::shared_ptr<ISurfaceBufferInfo> info;
    // The lock must stay in scope until the routine has run. info is declared before it and so
    // still exists when the lock is destroyed.
    CSurfaceBufferLock lock(surface, info);
    if (!info) return 0;
    // The area is held inside the surface.
    Area a = Resolve(rect, *info);
    // The far edges are worked out before left and top are moved, since they depend on the old
    // values. On a surface 100 wide, left -10 and width 50 give right 40, then left 0 and width
    // 40.
    const std::int64_t right = std::min<std::int64_t>(a.left + a.width, info->GetWidth());
    const std::int64_t bottom = std::min<std::int64_t>(a.top + a.height, info->GetHeight());
    a.left = std::max<std::int64_t>(a.left, 0);
    a.top = std::max<std::int64_t>(a.top, 0);
    a.width = right - a.left;
    a.height = bottom - a.top;
    // An area beyond the surface ends here: left 120 on a width of 100 gives -20.
    if (a.width <= 0 || a.height <= 0) return 0;
    const PIXELFORMAT format = info->GetFormat();
    if (!InFamily(format)) return 0;  // block-compressed, depth: nothing to fill
    const Filler routine = kFill[static_cast<std::size_t>(format)];
    if (!routine) {
        color::ReportPaletteWrite();
        return 0;
    }
    routine(*info, a, {color[0], color[1], color[2], color[3]});
    return 0;
}

int CPlaneTransiter::Transit(ISurfaceBuffer* dst, const RECT* dstRect, ISurfaceBuffer* src,
                             const RECT* srcRect) {
    if (!dst) return 1;
    if (!src) return 2;
    CheckFormats(dst, src);
    std::shared_ptr<ISurfaceBufferInfo> srcInfo, dstInfo;
    // Both locks are held until the function returns; the source is locked first and let go last.
    CSurfaceBufferLock srcLock(src, srcInfo);
    CSurfaceBufferLock dstLock(dst, dstInfo);
    if (srcInfo && dstInfo) TransitLocked(*dstInfo, dstRect, *srcInfo, srcRect);
    return 0;
}

int CPlaneTransiter::SmoothTransit(ISurfaceBuffer* dst, const RECT* dstRect, ISurfaceBuffer* src,
                                   const RECT* srcRect) {
    if (!dst) return 1;
    if (!src) return 2;
    CheckFormats(dst, src);
    std::shared_ptr<ISurfaceBufferInfo> srcInfo, dstInfo;
    CSurfaceBufferLock srcLock(src, srcInfo);
    CSurfaceBufferLock dstLock(dst, dstInfo);
    if (!srcInfo || !dstInfo) return 0;
    Transfer t{dstInfo.get(), srcInfo.get(), Resolve(dstRect, *dstInfo), Resolve(srcRect, *srcInfo),
               SourcePalette(*srcInfo)};
    // Equal sizes take the plain copy, which also serves a palette source that kAverage has no
    // entry for. Areas that are equal but empty end inside TransitLocked.
    if (t.d.width == t.s.width && t.d.height == t.s.height) {
        // Nothing to average; the surfaces stay locked once.
        TransitLocked(*dstInfo, dstRect, *srcInfo, srcRect);
        return 0;
    }
    if (t.d.width <= 0 || t.d.height <= 0 || t.s.width <= 0 || t.s.height <= 0) return 0;
    // A partial overlap passes. Left -20 with width 30 ends at 10 and goes on, while width 20 ends
    // at 0 and stops.
    if (t.s.left >= srcInfo->GetWidth() || t.s.top >= srcInfo->GetHeight() ||
        t.s.left + t.s.width <= 0 || t.s.top + t.s.height <= 0) {
        return 0;  // the source rectangle lies wholly outside its surface
    }
    if (!InFamily(srcInfo->GetFormat()) || !InFamily(dstInfo->GetFormat())) return 0;
    Routine routine = Pick(kAverage, srcInfo->GetFormat(), dstInfo->GetFormat());
    // Here a palette format on either side makes the entry null, so the report also comes for a
    // palette source.
    if (!routine) {
        color::ReportPaletteWrite();
        return 0;
    }
    routine(t);
    return 0;
}

}  // namespace QelSDK
