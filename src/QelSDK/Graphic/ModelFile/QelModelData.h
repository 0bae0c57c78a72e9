#pragma once
// What a model parser hands the model loader for one layer: the vertices,
// one index list per part and, for skinned layers, the bone names.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Graphic/QelPolygonMaterial.h"

namespace QelSDK {

class VERTEXLIST {
public:
    virtual ~VERTEXLIST() = default;
    virtual const std::uint8_t* GetData() const = 0;
    virtual int GetCount() const = 0;
    virtual int GetFormat() const = 0;
};

// count x stride bytes, each vertex laid out as GetCustomVertexDesc says.
class VERTEXLIST_NORMAL : public VERTEXLIST {
public:
    VERTEXLIST_NORMAL(int format, int count, std::vector<std::uint8_t> bytes)
        : bytes_(std::move(bytes)), format_(format), count_(count) {}
    const std::uint8_t* GetData() const override { return bytes_.data(); }
    int GetCount() const override { return count_; }
    int GetFormat() const override { return format_; }

private:
    std::vector<std::uint8_t> bytes_;
    int format_;
    int count_;
};

class INDEXLIST {
public:
    virtual ~INDEXLIST() = default;
    virtual const std::uint8_t* GetData() const = 0;
    virtual int GetIndexSize() const = 0;
    virtual int GetCount() const = 0;
    virtual int GetMaterial() const = 0;
    virtual int GetPrimitiveType() const = 0;
};

// 16-bit indices of a triangle list (primitive type 3).
class INDEXLIST_NORMAL : public INDEXLIST {
public:
    INDEXLIST_NORMAL(std::vector<std::uint16_t> indices, int material)
        : indices_(std::move(indices)), material_(material) {}
    const std::uint8_t* GetData() const override {
        return reinterpret_cast<const std::uint8_t*>(indices_.data());
    }
    int GetIndexSize() const override { return 2; }
    int GetCount() const override { return static_cast<int>(indices_.size()); }
    int GetMaterial() const override { return material_; }
    int GetPrimitiveType() const override { return 3; }
    const std::vector<std::uint16_t>& Indices() const { return indices_; }

private:
    std::vector<std::uint16_t> indices_;
    int material_;
};

class BONELIST {
public:
    virtual ~BONELIST() = default;
    // -1 when the name is not in the list.
    virtual int GetBoneIndex(const std::string& name) const = 0;
    virtual int GetBoneCount() const = 0;
};

class BONELIST_NORMAL : public BONELIST {
public:
    int GetBoneIndex(const std::string& name) const override {
        const auto it = bones_.find(name);
        return it == bones_.end() ? -1 : it->second;
    }
    int GetBoneCount() const override { return static_cast<int>(bones_.size()); }
    void SetBone(const std::string& name, int number) { bones_[name] = number; }

private:
    std::map<std::string, int> bones_;
};

struct MODELDATA {
    std::shared_ptr<VERTEXLIST> vertices;
    std::vector<std::shared_ptr<INDEXLIST>> indices;
    std::shared_ptr<BONELIST> bones;
};

struct MODELMATERIAL {
    // As the model file gives it; empty when the material has no texture.
    std::string textureName;
    std::shared_ptr<POLYGONMATERIAL> material;
};

}  // namespace QelSDK
