#pragma once
// The items of a LightWave scene: objects (with their model), bones,
// cameras, lights and null objects, each with its motion channels and its
// place in the item tree. Parents own their children; the parent pointer
// does not own.

#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Graphic/ModelFile/QelModelFile.h"
#include "QelSDK/Graphic/QelD3DXMath.h"
#include "QelSDK/Graphic/SceneRenderFile/QelEnvelopeParser.h"
#include "QelSDK/Graphic/SceneRenderFile/QelSceneRenderFileLine.h"

namespace QelSDK {

class ISceneItem {
public:
    enum { kObject = 0, kBone = 1, kCamera = 2, kLight = 3, kNull = 4 };

    explicit ISceneItem(int kind) : motion(std::make_shared<CEnvelopeParser>()), kind(kind) {}
    virtual ~ISceneItem() = default;

    // Levels of parents above this item.
    int GetDepth() const;
    // Whether `item` is this one or one of its parents.
    bool IsSelfOrAncestor(const ISceneItem* item) const;

    ISceneItem* parent = nullptr;
    std::vector<std::shared_ptr<ISceneItem>> children;
    std::shared_ptr<CEnvelopeParser> motion;
    int kind;
};

// Takes the lines of the item the scene reader does not handle itself.
class ISceneItemReader {
public:
    virtual ~ISceneItemReader() = default;
    virtual int ReadLine(const LWSLINE& line) = 0;
};

class CSceneItemModelLW : public ISceneItem, public ISceneItemReader {
public:
    CSceneItemModelLW() : ISceneItem(kObject) {}
    CModelFile& GetModelFile() { return model_; }
    // "LoadObjectLayer layer name": loads model layer (layer - 1), since
    // scene layers count from 1; answers the load's result.
    int ReadLine(const LWSLINE& line) override;

private:
    CModelFile model_;
};

class CSceneItemBoneLW : public ISceneItem, public ISceneItemReader {
public:
    CSceneItemBoneLW() : ISceneItem(kBone) {}
    // Computed once, then kept: the inverse of the rest pose, after the
    // parent bone's.
    D3DXMATRIX GetInverseRestMatrix();
    const std::string& GetBoneName() const { return name_; }
    // "BoneName", "BoneRestPosition", "BoneRestDirection".
    int ReadLine(const LWSLINE& line) override;

private:
    float restPosition_[3] = {};
    float restDirection_[3] = {};  // pitch, heading, bank in degrees
    bool restDone_ = false;
    D3DXMATRIX inverseRest_;
    std::string name_;
};

class CSceneItemCameraLW : public ISceneItem, public ISceneItemReader {
public:
    CSceneItemCameraLW() : ISceneItem(kCamera) {}
    // The inverse of the camera's place at the time, parents included.
    D3DXMATRIX GetViewMatrix(float time) const;
    int ReadLine(const LWSLINE&) override { return 0; }
};

class CSceneItemLightLW : public ISceneItem, public ISceneItemReader {
public:
    CSceneItemLightLW() : ISceneItem(kLight) {}
    int ReadLine(const LWSLINE&) override { return 0; }
};

class CSceneItemNullLW : public ISceneItem, public ISceneItemReader {
public:
    CSceneItemNullLW() : ISceneItem(kNull) {}
    int ReadLine(const LWSLINE&) override { return 0; }
};

}  // namespace QelSDK
