// The table of layer effects.
#include "LayerEffectFactory.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>
#include <vector>

#include "CLayerDrawEffect001.h"
#include "CLayerDrawEffect002.h"
#include "CLayerDrawEffect003.h"
#include "CLayerDrawEffect004.h"
#include "CLayerDrawEffect005.h"
#include "CLayerDrawEffect006.h"
#include "CLayerDrawEffect007.h"
#include "CLayerDrawEffect008.h"
#include "CLayerDrawEffect009.h"
#include "CLayerDrawEffect010.h"
#include "CLayerDrawEffect011.h"
#include "CLayerDrawEffect012.h"
#include "CLayerDrawEffect013.h"
#include "CLayerDrawEffect014.h"
#include "CLayerDrawEffect015.h"
#include "CLayerDrawEffect016.h"
#include "CLayerDrawEffect017.h"
#include "CLayerDrawEffect018.h"
#include "CLayerDrawEffect019.h"
#include "CLayerDrawEffect020.h"
#include "CLayerDrawEffect021.h"
#include "CLayerDrawEffect022.h"
#include "CLayerDrawEffect023.h"
#include "CLayerDrawEffect024.h"
#include "CLayerDrawEffect025.h"
#include "CLayerDrawEffect026.h"
#include "CLayerDrawEffect027.h"
#include "CLayerDrawEffect028.h"
#include "CLayerDrawEffect029.h"
#include "CLayerDrawEffect030.h"
#include "CLayerDrawEffect031.h"
#include "CLayerDrawEffect032.h"
#include "CLayerDrawEffect033.h"
#include "CLayerDrawEffect034.h"
#include "CLayerDrawEffect035.h"
#include "CLayerDrawEffect037.h"
#include "CLayerDrawEffect038.h"
#include "CLayerDrawEffect039.h"
#include "CLayerDrawEffect040.h"
#include "CLayerDrawEffect041.h"
#include "CLayerDrawEffect042.h"
#include "CLayerDrawEffect043.h"
#include "CLayerDrawEffect044.h"
#include "CLayerDrawEffect045.h"
#include "CLayerDrawEffect046.h"
#include "CLayerDrawEffect047.h"
#include "CLayerDrawEffect048.h"
#include "CLayerDrawEffect049.h"
#include "CLayerDrawEffect050.h"
#include "CLayerDrawEffect051.h"
#include "CLayerDrawEffect052.h"
#include "CLayerDrawEffect053.h"
#include "CLayerDrawEffect054.h"
#include "CLayerDrawEffect055.h"
#include "CLayerDrawEffect056.h"
#include "CLayerDrawEffect057.h"
#include "CLayerDrawEffect058.h"
#include "CLayerDrawEffect059.h"
#include "CLayerDrawEffect060.h"
#include "CLayerDrawEffect061.h"
#include "CLayerDrawEffect062.h"
#include "CLayerDrawEffect063.h"
#include "CLayerDrawEffect064.h"
#include "CLayerDrawEffect065.h"
#include "CLayerDrawEffect066.h"
#include "CLayerDrawEffect067.h"
#include "CLayerDrawEffect068.h"
#include "CLayerDrawEffect069.h"
#include "CLayerDrawEffect070.h"
#include "CLayerDrawEffect071.h"
#include "CLayerDrawEffect072.h"
#include "CLayerDrawEffect073.h"
#include "CLayerDrawEffect074.h"
#include "CLayerDrawEffect075.h"
#include "CLayerDrawEffect076.h"
#include "QelSDK/Auxiliary/QelDebug.h"

using namespace QelSDK;

namespace LayerEffect {
namespace {

// Turns an effect number and the statement's arguments into an effect object, by way of a constant
// table that gives each number a make function, a least argument count and two draw flags.
// MakeEffect finds the row, checks the count and only then calls the row's function, which creates
// the object and normally hands the converted arguments to its Init. The make functions rely on
// that check and do not repeat it, so they are meant to be reached through MakeEffect. An unknown
// number, too few arguments or a failed allocation of the object gives an empty pointer.
int A(const CDataTag& args, unsigned i) { return args.GetInt(i, 0); }

template <class Effect>
std::shared_ptr<Effect> New() {
    // With nothrow, a failed allocation of the object yields null instead of an exception, which
    // is why the make functions test the pointer before they call Init.
    return std::shared_ptr<Effect>(new (std::nothrow) Effect());
}

// The row asks for no arguments, so an empty list is accepted and Init then receives 0.
std::shared_ptr<CLayerDrawEffectBase> Make001(const CDataTag& args) {
    auto e = New<CLayerDrawEffect001>();
    // When e is null, Init is skipped and the empty pointer travels back through MakeEffect to its
    // caller.
    if (e) e->Init(A(args, 0));
    return e;
}

// The parameter is unused but has to stay, because the function pointers in the table share one
// signature. Arguments given to this effect are ignored without a report.
std::shared_ptr<CLayerDrawEffectBase> Make002(const CDataTag&) {
    auto e = New<CLayerDrawEffect002>();
    if (e) e->Init();
    return e;
}

std::shared_ptr<CLayerDrawEffectBase> Make003(const CDataTag& args) {
    auto e = New<CLayerDrawEffect003>();
    if (e) e->Init(A(args, 0));
    return e;
}

std::shared_ptr<CLayerDrawEffectBase> Make004(const CDataTag&) {
    auto e = New<CLayerDrawEffect004>();
    if (e) e->Init();
    return e;
}

// Uses the fourteen values its row demands: a0 to a5 fill the box and a6 to a13 follow it. Of
// these only a9 is passed on as a float.
std::shared_ptr<CLayerDrawEffectBase> Make006(const CDataTag& args) {
    auto e = New<CLayerDrawEffect006>();
    if (!e) return e;
    // The values are placed by position, so their order here must match the order of the fields in
    // Effect006Box.
    const Effect006Box box{A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4), A(args, 5)};
    e->Init(box, A(args, 6), A(args, 7), A(args, 8), static_cast<float>(A(args, 9)), A(args, 10),
            A(args, 11), A(args, 12), A(args, 13));
    return e;
}

// One argument: (a0, 20); two or more: (a0, a1).
std::shared_ptr<CLayerDrawEffectBase> Make007(const CDataTag& args) {
    auto e = New<CLayerDrawEffect007>();
    // The default of 20 has to be chosen by count, since a missing value would read as 0. An
    // explicit 0 as second value is kept: (5) gives (5, 20), while (5, 0) gives (5, 0).
    if (e) e->Init(A(args, 0), args.GetValueCount() == 1 ? 20 : A(args, 1));
    return e;
}

// None: (0, 0); one: (a0, 0); two: (a0, a1); three or more: made, but
// its Init is never called.
std::shared_ptr<CLayerDrawEffectBase> Make014(const CDataTag& args) {
    auto e = New<CLayerDrawEffect014>();
    // Values not given read as 0, so this single call covers the counts 0, 1 and 2.
    if (e && args.GetValueCount() < 3) e->Init(A(args, 0), A(args, 1));
    return e;
}

// The picture number, the box as six floats, then the ten limits.
std::shared_ptr<CLayerDrawEffectBase> Make015(const CDataTag& args) {
    auto e = New<CLayerDrawEffect015>();
    if (!e) return e;
    auto F = [&](unsigned i) { return static_cast<float>(A(args, i)); };
    // One picture number, six box values and ten limits make the 17 that the row demands. If a
    // value is added, the row's count must grow with it, or a statement that is one short would
    // pass the check and read 0 here.
    const Effect015Box box{F(1), F(2), F(3), F(4), F(5), F(6)};
    const Effect015Params params{A(args, 7),  A(args, 8),  A(args, 9),  A(args, 10), A(args, 11),
                                 A(args, 12), A(args, 13), A(args, 14), A(args, 15), A(args, 16)};
    e->Init(A(args, 0), box, params);
    return e;
}

// A point of three floats: (a0, a1, 0).
std::shared_ptr<CLayerDrawEffectBase> Make056(const CDataTag& args) {
    auto e = New<CLayerDrawEffect056>();
    // The row demands two values, so both coordinates were really given when this runs; z is fixed
    // at 0.
    if (e) e->Init({static_cast<float>(A(args, 0)), static_cast<float>(A(args, 1)), 0.0f});
    return e;
}

// Serves the effects whose Init takes nothing. The table names the class for each row, and
// arguments in the statement are accepted but ignored.
template <class Effect>
std::shared_ptr<CLayerDrawEffectBase> MakePlain(const CDataTag&) {
    auto e = New<Effect>();
    if (e) e->Init();
    return e;
}

// Serves the effects whose Init takes one integer. Whether that value may be left out is decided
// by the row, not here: row 11 needs none and passes 0 for an empty list, while row 12 needs one
// and has an empty list reported.
template <class Effect>
std::shared_ptr<CLayerDrawEffectBase> MakeFirst(const CDataTag& args) {
    auto e = New<Effect>();
    if (e) e->Init(A(args, 0));
    return e;
}

// None given: (0, 0); one: (a0, 0); two or more: (a0, a1). Missing
// arguments read as 0, so one form serves all three.
template <class Effect>
std::shared_ptr<CLayerDrawEffectBase> MakeFirstTwo(const CDataTag& args) {
    auto e = New<Effect>();
    if (e) e->Init(A(args, 0), A(args, 1));
    return e;
}

// Exactly two values: (a0, a1, 0); otherwise (a0, a1, a2) after the row's
// check of three.
std::shared_ptr<CLayerDrawEffectBase> Make026(const CDataTag& args) {
    auto e = New<CLayerDrawEffect026>();
    // The row lets in exactly two values or at least three, so a shorter list does not get this
    // far. For example, (4, 5) gives (4, 5, 0).
    if (e) e->Init(A(args, 0), A(args, 1), args.GetValueCount() == 2 ? 0 : A(args, 2));
    return e;
}

// The fifteen values of a streak field (034, 062): box, speed range,
// axis, angle, direction range and rate.
LayerEffect::StreakParams StreakArgs(const CDataTag& args) {
    // The nested braces fill StreakParams by position, so this order is tied to the order of its
    // fields. Effects 034 and 062 both depend on it. Only the axis, a8 to a10, is converted to
    // floats.
    return {{A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4), A(args, 5)},
            A(args, 6),
            A(args, 7),
            {static_cast<float>(A(args, 8)), static_cast<float>(A(args, 9)),
             static_cast<float>(A(args, 10))},
            A(args, 11),
            A(args, 12),
            A(args, 13),
            A(args, 14)};
}

// Exactly one value: a preset; otherwise the fifteen values (the row
// checked there are fifteen).
std::shared_ptr<CLayerDrawEffectBase> Make034(const CDataTag& args) {
    auto e = New<CLayerDrawEffect034>();
    if (!e) return e;
    // The count must be tested first, because a lone a0 is a preset number here and not the first
    // value of the box. The row rejects an empty list and counts from 2 to 14, so what remains
    // after this branch has all fifteen values.
    if (args.GetValueCount() == 1) {
        e->Init(A(args, 0));
        return e;
    }
    e->Init(StreakArgs(args));
    return e;
}

// Exactly one value: (a0, 0); otherwise (a0, a1) after the row's check of
// two.
std::shared_ptr<CLayerDrawEffectBase> Make045(const CDataTag& args) {
    auto e = New<CLayerDrawEffect045>();
    // A single value is below the row's need of two and gets through only because the row also
    // lists 1 as an exact count.
    if (e) e->Init(A(args, 0), args.GetValueCount() == 1 ? 0 : A(args, 1));
    return e;
}

// None given: (0, 320, 240); one: (a0, 320, 240); two or more: (a0, a1,
// a2), a missing a2 reading 0.
std::shared_ptr<CLayerDrawEffectBase> Make059(const CDataTag& args) {
    auto e = New<CLayerDrawEffect059>();
    if (!e) return e;
    // (320, 240) is the middle of the 640 x 480 screen. The two defaults are used or dropped
    // together: (7) gives (7, 320, 240), but (7, 100) gives (7, 100, 0) and not (7, 100, 240).
    if (args.GetValueCount() < 2)
        e->Init(A(args, 0), 320, 240);
    else
        e->Init(A(args, 0), A(args, 1), A(args, 2));
    return e;
}

// Exactly one value: (a0, 255); otherwise (a0, a1 percent).
std::shared_ptr<CLayerDrawEffectBase> Make060(const CDataTag& args) {
    auto e = New<CLayerDrawEffect060>();
    // The single-value form passes 255 directly as the alpha. It cannot be left to the percent
    // conversion, since a missing a1 would read as 0 percent.
    if (e) e->Init(A(args, 0), args.GetValueCount() == 1 ? 255 : PercentAlpha(A(args, 1)));
    return e;
}

// Unlike 034 there is no preset form: the row needs fifteen values and lists no exact count, so a
// lone value is reported and no effect is made.
std::shared_ptr<CLayerDrawEffectBase> Make062(const CDataTag& args) {
    auto e = New<CLayerDrawEffect062>();
    if (!e) return e;
    e->Init(StreakArgs(args));
    return e;
}

// None: (255, 255, 0); one: (a0, a0, 0); two or more: (a0, a1, a2), the
// opacities as bytes (a missing a2 reads 0).
std::shared_ptr<CLayerDrawEffectBase> Make063(const CDataTag& args) {
    auto e = New<CLayerDrawEffect063>();
    if (!e) return e;
    const int n = static_cast<int>(args.GetValueCount());
    // The opacities are taken as bytes, not percentages. The cast keeps the low eight bits, so 256
    // becomes 0 and 300 becomes 44.
    const auto from = static_cast<std::uint8_t>(n == 0 ? 255 : A(args, 0));
    // A single value serves as both opacities, so (80) gives (80, 80, 0); with two or more, a1 is
    // the second opacity, so (80, 200) gives (80, 200, 0).
    const auto to = static_cast<std::uint8_t>(n == 0 ? 255 : n == 1 ? A(args, 0) : A(args, 1));
    e->Init(from, to, n >= 2 ? A(args, 2) : 0);
    return e;
}

// The five values; those not given read as 0.
std::shared_ptr<CLayerDrawEffectBase> Make070(const CDataTag& args) {
    auto e = New<CLayerDrawEffect070>();
    // The row demands only the first value, so (3) is accepted and gives (3, 0, 0, 0, 0).
    if (e) e->Init(A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4));
    return e;
}

// The twelve values of a shower: the box, speed a6 / 1000, angle a7 in
// degrees, size a8 / 1000, rate, mode and warm-up.
ShowerParams ShowerArgs(const CDataTag& args) {
    // Shared by effects 061 and 071. The fields are set by name, so unlike StreakArgs this does
    // not depend on their order in the struct.
    ShowerParams p;
    p.xMin = A(args, 0);
    p.startY = A(args, 1);
    p.xMax = A(args, 2);
    p.lowerY = A(args, 3);
    p.zMin = A(args, 4);
    p.zMax = A(args, 5);
    // Arguments are whole numbers, so speed and size are written in thousandths to allow
    // fractions: 1500 gives 1.5.
    p.speed = static_cast<float>(A(args, 6)) * 0.001f;
    // The factor is pi / 180, turning degrees into radians: 90 gives about 1.5708.
    p.angle = static_cast<float>(A(args, 7)) * 0.017453292f;
    p.size = static_cast<float>(A(args, 8)) * 0.001f;
    p.rate = A(args, 9);
    p.mode = A(args, 10);
    p.warmUp = A(args, 11);
    return p;
}

// Exactly one value: a preset; exactly twelve: the values; thirteen or
// more: the values and the alpha a12 in percent.
std::shared_ptr<CLayerDrawEffectBase> Make071(const CDataTag& args) {
    auto e = New<CLayerDrawEffect071>();
    if (!e) return e;
    // The row lets through 1, 12, and 13 or more. The final else therefore has a real a12; without
    // the row's check, a count such as 5 would land there too, with its missing values read as 0.
    const auto count = args.GetValueCount();
    if (count == 1)
        e->InitPreset(A(args, 0));
    else if (count == 12)
        e->Init(ShowerArgs(args));
    else
        e->InitAlpha(ShowerArgs(args), PercentAlpha(A(args, 12)));
    return e;
}

// One value: a preset; twelve: the shower values; thirteen or more: the
// same with an opacity in percent.
std::shared_ptr<CLayerDrawEffectBase> Make061(const CDataTag& args) {
    auto e = New<CLayerDrawEffect061>();
    if (!e) return e;
    const auto count = args.GetValueCount();
    // A lone value is a preset number, so it must not reach ShowerArgs, which would take it for
    // the left edge of the box.
    if (count == 1) {
        e->Init(A(args, 0));
        return e;
    }
    // Counts of twelve and up share this Init, and a thirteenth value adds the opacity step after
    // it. With exactly twelve, the opacity stays as Init leaves it.
    e->Init(ShowerArgs(args));
    if (count >= 13) e->SetOpacity(PercentAlpha(A(args, 12)));
    return e;
}

std::shared_ptr<CLayerDrawEffectBase> Make072(const CDataTag& args) {
    auto e = New<CLayerDrawEffect072>();
    // The row demands nothing, so an empty statement is accepted and passes six zeros.
    if (e) e->Init(A(args, 0), A(args, 1), A(args, 2), A(args, 3), A(args, 4), A(args, 5));
    return e;
}

// Exactly one value: the variant; any other count: variant 0.
std::shared_ptr<CLayerDrawEffectBase> Make074(const CDataTag& args) {
    auto e = New<CLayerDrawEffect074>();
    // With two or more values even the first is ignored: (3) picks variant 3, but (3, 1) picks
    // variant 0.
    if (e) e->Init(args.GetValueCount() == 1 ? A(args, 0) : 0);
    return e;
}

// The nine stamp flags a0-a8 (the statement passes the player's).
std::shared_ptr<CLayerDrawEffectBase> Make075(const CDataTag& args) {
    auto e = New<CLayerDrawEffect075>();
    if (!e) return e;
    std::vector<int> flags;
    // The list ends up with nine entries whatever the count: flags not given are 0, and values
    // after the ninth are dropped.
    for (unsigned i = 0; i < 9; ++i) flags.push_back(A(args, i));
    e->Init(flags);
    return e;
}

// Rows in ascending number; the later effects add theirs.
constexpr EffectRow kRows[] = {
    {1, 0, false, false, &Make001},
    {2, 0, false, false, &Make002},
    {3, 0, false, false, &Make003},
    {4, 0, false, false, &Make004},
    {5, 0, false, false, &MakePlain<CLayerDrawEffect005>},
    {6, 14, false, true, &Make006},
    {7, 1, false, false, &Make007},
    {8, 0, false, false, &MakePlain<CLayerDrawEffect008>},
    {9, 0, false, false, &MakePlain<CLayerDrawEffect009>},
    {10, 0, false, false, &MakePlain<CLayerDrawEffect010>},
    {11, 0, false, false, &MakeFirst<CLayerDrawEffect011>},
    {12, 1, true, false, &MakeFirst<CLayerDrawEffect012>},
    {13, 1, true, false, &MakeFirst<CLayerDrawEffect013>},
    {14, 0, false, false, &Make014},
    {15, 17, false, true, &Make015},
    {16, 0, false, false, &MakePlain<CLayerDrawEffect016>},
    {17, 0, false, false, &MakePlain<CLayerDrawEffect017>},
    {18, 0, false, false, &MakePlain<CLayerDrawEffect018>},
    {19, 0, false, false, &MakePlain<CLayerDrawEffect019>},
    {20, 0, false, false, &MakeFirst<CLayerDrawEffect020>},
    {21, 0, false, false, &MakePlain<CLayerDrawEffect021>},
    {22, 0, false, false, &MakeFirstTwo<CLayerDrawEffect022>},
    {23, 0, false, false, &MakePlain<CLayerDrawEffect023>},
    {24, 0, false, false, &MakePlain<CLayerDrawEffect024>},
    {25, 0, false, false, &MakePlain<CLayerDrawEffect025>},
    {26, 3, false, false, &Make026, {2, -1}},
    {27, 0, false, false, &MakePlain<CLayerDrawEffect027>},
    {28, 0, false, false, &MakePlain<CLayerDrawEffect028>},
    {29, 1, false, false, &MakeFirst<CLayerDrawEffect029>},
    {30, 0, false, false, &MakePlain<CLayerDrawEffect030>},
    {31, 0, false, false, &MakePlain<CLayerDrawEffect031>},
    {32, 0, false, false, &MakePlain<CLayerDrawEffect032>},
    {33, 0, false, false, &MakePlain<CLayerDrawEffect033>},
    {34, 15, false, true, &Make034, {1, -1}},
    {35, 0, false, false, &MakeFirstTwo<CLayerDrawEffect035>},
    {37, 0, false, false, &MakeFirst<CLayerDrawEffect037>},
    {38, 0, false, false, &MakeFirst<CLayerDrawEffect038>},
    {39, 0, false, false, &MakePlain<CLayerDrawEffect039>},
    {40, 0, false, false, &MakePlain<CLayerDrawEffect040>},
    {41, 0, false, false, &MakePlain<CLayerDrawEffect041>},
    {42, 0, false, false, &MakePlain<CLayerDrawEffect042>},
    {43, 0, false, false, &MakeFirst<CLayerDrawEffect043>},
    {44, 0, false, false, &MakeFirstTwo<CLayerDrawEffect044>},
    {45, 2, false, false, &Make045, {1, -1}},
    {46, 0, false, false, &MakePlain<CLayerDrawEffect046>},
    {47, 0, false, false, &MakePlain<CLayerDrawEffect047>},
    {48, 1, false, false, &MakeFirst<CLayerDrawEffect048>},
    {49, 0, false, false, &MakePlain<CLayerDrawEffect049>},
    {50, 0, false, false, &MakePlain<CLayerDrawEffect050>},
    {51, 0, false, false, &MakePlain<CLayerDrawEffect051>},
    {52, 1, false, false, &MakeFirst<CLayerDrawEffect052>},
    {53, 0, false, false, &MakePlain<CLayerDrawEffect053>},
    {54, 0, false, false, &MakePlain<CLayerDrawEffect054>},
    {55, 0, false, false, &MakePlain<CLayerDrawEffect055>},
    {56, 2, false, false, &Make056},
    {57, 0, false, false, &MakePlain<CLayerDrawEffect057>},
    {58, 0, true, false, &MakePlain<CLayerDrawEffect058>},
    {59, 0, false, false, &Make059},
    {60, 2, false, true, &Make060, {1, -1}},
    {61, 13, false, true, &Make061, {1, 12}},
    {62, 15, false, false, &Make062},
    {63, 0, false, false, &Make063},
    {64, 1, false, false, &MakeFirst<CLayerDrawEffect064>},
    {65, 1, false, false, &MakeFirst<CLayerDrawEffect065>},
    {66, 1, false, false, &MakeFirst<CLayerDrawEffect066>},
    {67, 1, false, false, &MakeFirst<CLayerDrawEffect067>},
    {68, 0, false, false, &MakePlain<CLayerDrawEffect068>},
    {69, 0, false, false, &MakePlain<CLayerDrawEffect069>},
    {70, 1, false, false, &Make070},
    {71, 13, false, false, &Make071, {1, 12}},
    {72, 0, false, false, &Make072},
    {73, 0, false, false, &MakeFirst<CLayerDrawEffect073>},
    {74, 0, false, false, &Make074},
    {75, 0, false, false, &Make075},
    {76, 0, false, false, &MakeFirst<CLayerDrawEffect076>},
};

}  // namespace

// A plain scan that returns the first match, so the lookup does not depend on the rows being in
// ascending order. If a number appeared twice, the later row would never be found. The pointer
// refers to the constant table and stays valid for the whole run.
const EffectRow* FindEffectRow(int n) {
    // The loop variable has to be a reference: the address returned below must be that of the
    // table's row, not of a local copy.
    for (const EffectRow& row : kRows)
        if (row.number == n) return &row;
    return nullptr;
}

// The checks run in a fixed order: the row must exist before its limits can be read, and the count
// must pass before make runs, because the make functions choose between their forms on the
// strength of it.
std::shared_ptr<CLayerDrawEffectBase> MakeEffect(int n, const CDataTag& args) {
    const EffectRow* row = FindEffectRow(n);
    if (!row) {
        AssertReport(QEL_HERE, true, SJIS("指定したエフェクトは存在しません %d"), n);
        return nullptr;
    }
    // Converted to int so that it compares cleanly with the row's int limits, where -1 marks an
    // unused exact count.
    const int count = static_cast<int>(args.GetValueCount());
    // An unused slot holds -1 and so cannot match, as a count is not negative.
    const bool exact = count == row->exactly[0] || count == row->exactly[1];
    // An exact count matters only below the row's need. Effect 61 needs 13 and lists 1 and 12:
    // twelve values pass, and so do thirteen or more, but eleven are reported.
    if (count < row->needs && !exact) {
        // The printed number also counts the layer and the effect number, which come before these
        // arguments in the statement. Effect 26 with one argument therefore asks for 5, not 3.
        AssertReport(QEL_HERE, true, SJIS("引数が足りません %d個必要です EffectNo=%d"),
                     row->needs + 2, n);
        return nullptr;
    }
    // The result can still be empty here, when the object could not be allocated, so callers have
    // to test it even for a valid number and count.
    return row->make(args);
}

// The row is tested first, so an unknown number answers false without a report, unlike in
// MakeEffect.
bool SetsOwnView(int n) {
    const EffectRow* row = FindEffectRow(n);
    return row && row->ownView;
}

// Looks the number up on each call, as SetsOwnView does, and needs no effect object for it.
bool SkipsSnapshot(int n) {
    const EffectRow* row = FindEffectRow(n);
    return row && row->snapSkip;
}

}  // namespace LayerEffect
