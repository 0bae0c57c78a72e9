/*
 * Gives scene items their walks up the parent chain, the reading of their own lines, and the
 * inverse matrices of bones and cameras. Lines are read first and the parent links set, then the
 * matrices are asked for, since a bone keeps its first result. Both inverses are built from
 * negated positions and angles multiplied in reverse order, with the ancestors' inverses on the
 * left.
 */
#include "QelSDK/Graphic/SceneRenderFile/QelSceneItem.h"

#include <climits>
#include <string_view>

#include "QelSDK/Graphic/ModelFile/QelDecimalText.h"

namespace QelSDK {

namespace {

// Degrees to radians with the sign turned, so the rest angles come out already inverted: 90
// becomes about -1.5708.
constexpr float kDegree = -0.017453292f;

// Space-separated values of a line (tabs belong to the values).
class Words {
public:
    explicit Words(std::string_view text) : text_(text) {}
    std::string_view Next() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ' ') ++pos_;
        return text_.substr(start, pos_ - start);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

int ISceneItem::GetDepth() const {
    int depth = 0;
    for (const ISceneItem* p = parent; p; p = p->parent) ++depth;
    return depth;
}

bool ISceneItem::IsSelfOrAncestor(const ISceneItem* item) const {
    for (const ISceneItem* p = this; p; p = p->parent)
        if (p == item) return true;
    return false;
}

int CSceneItemModelLW::ReadLine(const LWSLINE& line) {
    if (line.keyword != "LoadObjectLayer") return 0;
    Words words(line.text);
    // The smallest int is passed on unchanged below, because subtracting 1 from it would overflow.
    const int layer = ParseDecimalInt(words.Next());
    const std::string name(words.Next());
    // Scene layers count from 1, model layers from 0.
    return model_.Load(name, layer > INT_MIN ? layer - 1 : layer);
}

int CSceneItemBoneLW::ReadLine(const LWSLINE& line) {
    Words words(line.text);
    if (line.keyword == "BoneName") {
        name_ = std::string(words.Next());
    } else if (line.keyword == "BoneRestPosition") {
        for (float& v : restPosition_) v = ParseDecimalFloat(words.Next());
    } else if (line.keyword == "BoneRestDirection") {
        // Heading, pitch, bank in the file; kept as pitch, heading, bank.
        restDirection_[1] = ParseDecimalFloat(words.Next());
        restDirection_[0] = ParseDecimalFloat(words.Next());
        restDirection_[2] = ParseDecimalFloat(words.Next());
    }
    return 0;
}

D3DXMATRIX CSceneItemBoneLW::GetInverseRestMatrix() {
    // Later changes to the rest pose or the parent are not seen once this is set, so the bone must
    // be fully read and linked before the first call.
    if (restDone_) return inverseRest_;
    D3DXMATRIX t, y, x, z;
    D3DXMatrixTranslation(&t, -restPosition_[0], -restPosition_[1], -restPosition_[2]);
    D3DXMatrixRotationY(&y, restDirection_[1] * kDegree);
    D3DXMatrixRotationX(&x, restDirection_[0] * kDegree);
    D3DXMatrixRotationZ(&z, restDirection_[2] * kDegree);
    // D3DX transforms row vectors, so the leftmost matrix acts first: the position is undone, then
    // heading, pitch and bank. For the same reason the parent's inverse goes on the left. The cast
    // relies on kBone marking only bone items.
    D3DXMATRIX m = t * y * x * z;
    // The tree is bounded in depth, so the parents' chain is short.
    if (parent && parent->kind == kBone)
        m = static_cast<CSceneItemBoneLW*>(parent)->GetInverseRestMatrix() * m;
    inverseRest_ = m;
    restDone_ = true;
    return m;
}

D3DXMATRIX CSceneItemCameraLW::GetViewMatrix(float time) const {
    D3DXMATRIX r = D3DXMatrixIdentityValue();
    for (const ISceneItem* node = this; node; node = node->parent) {
        // Going from the camera up to the root, each node's inverse is put on the left, so the
        // root's is applied first. The angles are in radians already and only need negating. Scale
        // channels play no part, and motion must not be null.
        const CEnvelopeParser& e = *node->motion;
        D3DXMATRIX t, y, x, z;
        D3DXMatrixTranslation(&t, -e.Evaluate(0, time), -e.Evaluate(1, time), -e.Evaluate(2, time));
        D3DXMatrixRotationY(&y, -e.Evaluate(3, time));
        D3DXMatrixRotationX(&x, -e.Evaluate(4, time));
        D3DXMatrixRotationZ(&z, -e.Evaluate(5, time));
        r = t * y * x * z * r;
    }
    return r;
}

}  // namespace QelSDK
