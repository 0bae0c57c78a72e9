// The table of layer effects.
#include "LayerEffectFactory.h"

#include <iterator>
#include <new>

#include "CLayerDrawEffect001.h"
#include "CLayerDrawEffect002.h"
#include "CLayerDrawEffect003.h"
#include "CLayerDrawEffect004.h"
#include "QelSDK/Auxiliary/QelDebug.h"

using namespace QelSDK;

namespace LayerEffect {
namespace {

int A(const CDataTag& args, unsigned i) { return args.GetInt(i, 0); }

template <class Effect>
std::shared_ptr<Effect> New() {
    return std::shared_ptr<Effect>(new (std::nothrow) Effect());
}

std::shared_ptr<CLayerDrawEffectBase> Make001(const CDataTag& args) {
    auto e = New<CLayerDrawEffect001>();
    if (e) e->Init(A(args, 0));
    return e;
}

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

// Rows in ascending number; the later effects add theirs.
constexpr EffectRow kRows[] = {
    {1, 0, false, false, &Make001},
    {2, 0, false, false, &Make002},
    {3, 0, false, false, &Make003},
    {4, 0, false, false, &Make004},
};

}  // namespace

const EffectRow* FindEffectRow(int n) {
    for (const EffectRow& row : kRows)
        if (row.number == n) return &row;
    return nullptr;
}

std::shared_ptr<CLayerDrawEffectBase> MakeEffect(int n, const CDataTag& args) {
    const EffectRow* row = FindEffectRow(n);
    if (!row) {
        AssertReport(QEL_HERE, true, SJIS("指定したエフェクトは存在しません %d"), n);
        return nullptr;
    }
    if (static_cast<int>(args.GetValueCount()) < row->needs) {
        AssertReport(QEL_HERE, true, SJIS("引数が足りません %d個必要です EffectNo=%d"),
                     row->needs + 2, n);
        return nullptr;
    }
    return row->make(args);
}

bool SetsOwnView(int n) { return n == 12 || n == 13 || n == 58; }
bool SkipsSnapshot(int n) { return n == 6 || n == 15 || n == 34 || n == 60 || n == 61; }

}  // namespace LayerEffect
