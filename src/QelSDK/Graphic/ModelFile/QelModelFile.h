#pragma once
// One layer of a model file in device memory: a vertex buffer for the
// whole layer and one part (index buffer, texture, material) per group of
// triangles, with the bone names of a skinned layer. Loaded layers are
// shared through a process-wide cache keyed by the lower-cased file name
// and the layer, so many models of one layer hold one copy.
//   CModelFile model; if (model.Load("chara\\body.lwo", 0) == 0) ...
//   model.GetVertexBuffer(); for (i < GetPartCount()) model.GetPart(i);
// Loading needs the parser factory and the current driver, both published
// by the render device.

#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Graphic/ModelFile/QelModelData.h"
#include "QelSDK/Graphic/QelDeviceResource.h"
#include "QelSDK/Graphic/QelIndexBuffer.h"
#include "QelSDK/Graphic/QelPolygonMaterial.h"
#include "QelSDK/Graphic/QelTextuerImage.h"
#include "QelSDK/Graphic/QelVertexBuffer.h"

namespace QelSDK {

struct MODELPART {
    std::shared_ptr<IIndexBuffer> indices;
    // Empty when the material names no texture; present but not loaded
    // when its file could not be loaded.
    std::shared_ptr<CTextuerImage> textuer;
    // Empty when the part's material number names no material.
    std::shared_ptr<POLYGONMATERIAL> material;
    int reserved = 0;
    int primitiveType = 0;
};

class IModelFile : public IDeviceResource {
public:
    virtual std::shared_ptr<IVertexBuffer> GetVertexBuffer() = 0;
    virtual MODELPART GetPart(unsigned int index) = 0;
    virtual int GetPartCount() = 0;
    // -1 when the layer has no bone of that name or no bones.
    virtual int GetBoneIndex(const std::string& name) = 0;
};

class CModelFile : public IModelFile {
public:
    struct MODELCACHEDATA {
        std::shared_ptr<IVertexBuffer> vertices;
        std::vector<MODELPART> parts;
        std::shared_ptr<BONELIST> bones;
    };

    CModelFile();
    ~CModelFile() override;
    CModelFile(const CModelFile&) = delete;
    CModelFile& operator=(const CModelFile&) = delete;

    // 0 loaded (or shared from the cache); 1 the file was not read; 2 no
    // parser knows it (or there is no parser factory); 3 parsing failed;
    // 4 the layer could not be built; 5 no vertex buffer (or no driver);
    // 6 no index buffer. Whatever was held is dropped first; the requested
    // name (lower-cased) and layer are kept either way, so that a device
    // reset retries this very model.
    int Load(const std::string& name, int layer);

    // Drops the device data; the cache entry goes with its last holder.
    // The name and layer stay for OnResetDevice.
    void OnLostDevice() override;
    // Loads the kept name and layer again; 0 when there is none.
    int OnResetDevice() override;
    // Drops the data and forgets the name.
    void Release() override;

    // Each reports "ファイルが読み込まれていない状態で呼ばれました" and
    // answers empty when nothing is loaded.
    std::shared_ptr<IVertexBuffer> GetVertexBuffer() override;
    MODELPART GetPart(unsigned int index) override;
    int GetPartCount() override;
    int GetBoneIndex(const std::string& name) override;

    const std::string& GetFileName() const { return fileName_; }
    int GetLayer() const { return layer_; }
    bool IsLoaded() const { return static_cast<bool>(data_); }

private:
    int Read(const std::string& name, int layer);
    bool CheckLoaded();

    std::shared_ptr<MODELCACHEDATA> data_;
    std::string fileName_;
    int layer_ = -1;
};

// The number of cached layers (for checks).
std::size_t GetModelCacheCount();

}  // namespace QelSDK
