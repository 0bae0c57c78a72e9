/*
 * Brings one layer of a model file into device buffers and shares the result between models
 * through a map keyed by lower-cased name and layer. Load drops what is held, then Read answers
 * from the map or goes from file bytes through a cloned parser to vertices, textures, index
 * buffers and finally a new map entry. The name and layer outlive the device data, which lets
 * OnResetDevice repeat the load after OnLostDevice. The getters work on the shared data and report
 * when there is none.
 */
#include "QelSDK/Graphic/ModelFile/QelModelFile.h"

#include <cstring>
#include <map>
#include <utility>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/ModelFile/QelModelFileParserFactory.h"
#include "QelSDK/Graphic/QelCustomVertexTemplate.h"
#include "QelSDK/Graphic/QelVertexBufferLock.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "platform/system/FileSystem.h"

namespace QelSDK {

namespace {

// Ordered by the name bytewise, then by the layer.
using MODELKEY = std::pair<std::string, int>;

std::map<MODELKEY, std::shared_ptr<CModelFile::MODELCACHEDATA>>& Cache() {
    static std::map<MODELKEY, std::shared_ptr<CModelFile::MODELCACHEDATA>> cache;
    return cache;
}

struct MATERIALENTRY {
    std::shared_ptr<CTextuerImage> textuer;
    std::shared_ptr<POLYGONMATERIAL> material;
};

}  // namespace

std::size_t GetModelCacheCount() { return Cache().size(); }

CModelFile::CModelFile() { EnterDeviceResource(); }

// The qualified call names this class's own OnLostDevice, the one that would run here anyway,
// since a destructor does not dispatch to a derived override. It needs the name and layer, so they
// are cleared after it.
CModelFile::~CModelFile() {
    LeaveDeviceResource();
    CModelFile::OnLostDevice();
    fileName_.clear();
    layer_ = -1;
}

// OnLostDevice has to run before the name and layer change, because it finds the old cache entry
// by them. During a device reset `name` refers to fileName_ itself, so nothing before Read may
// clear that string.
int CModelFile::Load(const std::string& name, int layer) {
    OnLostDevice();
    fileName_ = ToLower(name);
    layer_ = layer;
    const int result = Read(name, layer);
    if (result != 0) data_.reset();
    return result;
}

int CModelFile::Read(const std::string& name, int layer) {
    // The factory is required even for a layer already in the cache: without one the answer is 2
    // before the lookup happens.
    const std::shared_ptr<CModelFileParserFactory> factory = GetModelFileParserFactory();
    AssertReport(QEL_HERE, !factory, SJIS("s_pFactoryが設定されていません"));
    if (!factory) return 2;

    // The key uses the lower-cased name while the file is opened as the caller spelled it, so two
    // spellings that differ only in case share one entry.
    const MODELKEY key(fileName_, layer);
    if (const auto hit = Cache().find(key); hit != Cache().end()) {
        data_ = hit->second;
        return 0;
    }

    std::vector<std::uint8_t> bytes;
    if (ReadWholeFile(name, bytes) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("%s のファイルが見つかりませんでした"), name.c_str());
        return 1;
    }
    std::shared_ptr<IModelFileParser> parser;
    if (factory->CreateParser(bytes, parser) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("%s の読み取りクラスの作成に失敗"), name.c_str());
        return 2;
    }
    if (parser->Load(bytes) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("%s の読み込みに失敗"), name.c_str());
        return 3;
    }
    auto data = std::make_shared<MODELCACHEDATA>();
    MODELDATA model;
    if (parser->Build(layer, model) != 0 || !model.vertices) {
        LogMessage(QEL_HERE, 0, SJIS("%s-%d の読み込みに失敗"), name.c_str(), layer);
        return 4;
    }

    // Textures are looked for as named, then below the model's folder.
    std::vector<MATERIALENTRY> materials(
        static_cast<std::size_t>(std::max(0, parser->GetMaterialCount())));
    // Textures are loaded once per material, so parts with the same material share one texture
    // object. A texture that fails to load is only logged and does not fail the model.
    for (std::size_t m = 0; m < materials.size(); ++m) {
        const MODELMATERIAL record = parser->GetMaterial(static_cast<unsigned int>(m));
        materials[m].material = record.material;
        if (record.textureName.empty()) continue;
        auto textuer = std::make_shared<CTextuerImage>();
        const std::string path = platform::FileExists(record.textureName)
                                     ? record.textureName
                                     : GetPathDirectory(name) + "\\" + record.textureName;
        if (textuer->Load(path) != 0)
            LogMessage(QEL_HERE, 0, SJIS("%s モデル %s テクスチャの読み込みに失敗"), name.c_str(),
                       record.textureName.c_str());
        materials[m].textuer = std::move(textuer);
    }

    IVideoCardDriver* driver = GetVideoCardDriver();
    const VERTEXLIST& vertices = *model.vertices;
    const int format = vertices.GetFormat();
    const int stride = static_cast<int>(GetCustomVertexSize(format));
    // Without a driver the vertex buffer stays null and the next check returns 5. The index buffer
    // loop below relies on that when it uses the driver without testing it.
    if (driver) data->vertices = driver->CreateVertexBuffer();
    if (!data->vertices || stride == 0 ||
        data->vertices->Create(stride, vertices.GetCount(), static_cast<FVF>(format)) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("頂点バッファの作成に失敗 %d %d %d %s"), stride,
                   vertices.GetCount(), format, name.c_str());
        return 5;
    }
    {
        void* target = nullptr;
        CVertexBufferLock lock(data->vertices, &target);
        if (target)
            std::memcpy(
                target, vertices.GetData(),
                static_cast<std::size_t>(vertices.GetCount()) * static_cast<std::size_t>(stride));
    }

    data->parts.resize(model.indices.size());
    for (std::size_t i = 0; i < model.indices.size(); ++i) {
        const INDEXLIST& list = *model.indices[i];
        MODELPART& part = data->parts[i];
        part.indices = driver->CreateIndexBuffer();
        if (!part.indices || part.indices->Create(list.GetIndexSize(), list.GetCount()) != 0) {
            LogMessage(QEL_HERE, 0, SJIS("インデックスバッファの作成に失敗 %d %d %s"),
                       list.GetIndexSize(), list.GetCount(), name.c_str());
            return 6;
        }
        {
            void* target = nullptr;
            CIndexBufferLock lock(part.indices, &target);
            if (target)
                std::memcpy(target, list.GetData(),
                            static_cast<std::size_t>(list.GetIndexSize()) *
                                static_cast<std::size_t>(list.GetCount()));
        }
        // 65535 and -1 stand for triangles without a known material.
        const int m = list.GetMaterial();
        if (m >= 0 && static_cast<std::size_t>(m) < materials.size()) {
            part.textuer = materials[static_cast<std::size_t>(m)].textuer;
            part.material = materials[static_cast<std::size_t>(m)].material;
        }
        part.primitiveType = list.GetPrimitiveType();
    }
    data->bones = model.bones;
    // The entry is added only once every buffer exists, so the failures above leave no half-built
    // layer for another model to pick up.
    Cache()[key] = data;
    data_ = std::move(data);
    return 0;
}

void CModelFile::OnLostDevice() {
    // Only the last holder besides the cache lets the entry go; a model
    // that holds nothing never erases what others hold.
    const auto it = Cache().find(MODELKEY(fileName_, layer_));
    // The cache and this model account for two references. With two models sharing a layer the
    // first to let go sees 3 and leaves the entry, and the second sees 2 and erases it. Comparing
    // the pointers keeps a model from erasing an entry that now holds other data under the same
    // key.
    if (data_ && it != Cache().end() && it->second == data_ && data_.use_count() <= 2)
        Cache().erase(it);
    data_.reset();
}

int CModelFile::OnResetDevice() {
    if (fileName_.empty()) return 0;
    return Load(fileName_, layer_);
}

void CModelFile::Release() {
    OnLostDevice();
    fileName_.clear();
    layer_ = -1;
}

bool CModelFile::CheckLoaded() {
    AssertReport(QEL_HERE, !data_, SJIS("ファイルが読み込まれていない状態で呼ばれました"));
    return static_cast<bool>(data_);
}

std::shared_ptr<IVertexBuffer> CModelFile::GetVertexBuffer() {
    return CheckLoaded() ? data_->vertices : nullptr;
}

// The part is returned by value and its pointers share ownership, so its buffers outlive a later
// Release of this model. Such copies do not count as holders of the cache entry, because
// OnLostDevice counts references to the whole data block.
MODELPART CModelFile::GetPart(unsigned int index) {
    if (!CheckLoaded()) return MODELPART();
    const bool outside = index >= data_->parts.size();
    AssertReport(QEL_HERE, outside, SJIS("範囲外を取得しようとしています"));
    return outside ? MODELPART() : data_->parts[index];
}

int CModelFile::GetPartCount() { return CheckLoaded() ? static_cast<int>(data_->parts.size()) : 0; }

int CModelFile::GetBoneIndex(const std::string& name) {
    if (!CheckLoaded()) return -1;
    return data_->bones ? data_->bones->GetBoneIndex(name) : -1;
}

}  // namespace QelSDK
