/*
 * Image files become textures that are shared through one process-wide cache, keyed by the
 * lower-cased path. Load answers from the cache when it can; otherwise it reads the file, decodes
 * it, creates a texture, fills level 0 and publishes the result. Each CTextuerImage holds a
 * reference to the cached data, and Release erases the entry when the last such holder lets go.
 * The cache lock guards the map and the holder counts, but it is not held while a file is read and
 * decoded.
 */
#include "QelSDK/Graphic/QelTextuerImage.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/FrameWork/Windows/QelCriticalSection.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"

namespace QelSDK {

namespace {

// The map itself owns one reference to each entry, which Release has to allow for when it counts
// holders.
struct TextuerCache {
    CCriticalSection lock;
    std::map<std::string, std::shared_ptr<TEXTUERCACHEDATA>> entries;
};

TextuerCache& GetCache() {
    static TextuerCache* cache = new TextuerCache;  // outlives every texture
    return *cache;
}

// Holds the cache lock for a scope, so that an early return also leaves it.
class CacheLock {
public:
    CacheLock() { GetCache().lock.Enter(); }
    ~CacheLock() { GetCache().lock.Leave(); }
    CacheLock(const CacheLock&) = delete;
    CacheLock& operator=(const CacheLock&) = delete;
};

// Copies whole block rows of a compressed picture into a compressed
// texture surface, cropped to what both hold.
void CopyBlocks(ISurfaceBuffer* destination, ISurfaceBuffer* picture) {
    std::shared_ptr<ISurfaceBufferInfo> dst, src;
    CSurfaceBufferLock dstLock(destination, dst);
    CSurfaceBufferLock srcLock(picture, src);
    if (!dst || !src) return;
    int height = std::min(picture->GetHeight(), destination->GetHeight());
    if (height < 4) return;
    // A block row covers 4 pixel lines, so a height of 64 makes 16 copies.
    int rows = height / 4;
    // The smaller pitch keeps each copy inside both the source row and the destination row.
    std::size_t bytes = static_cast<std::size_t>(std::min(src->GetPitch(), dst->GetPitch()));
    for (int r = 0; r < rows; ++r) {
        // Addressed from GetBits because r counts block rows, while GetLine takes pixel rows.
        std::memcpy(dst->GetBits() + static_cast<std::size_t>(r) * dst->GetPitch(),
                    src->GetBits() + static_cast<std::size_t>(r) * src->GetPitch(), bytes);
    }
}

// Fills level 0 with the picture at the top left, cropped to the level-0
// surface when the texture had to be made smaller than the picture.
void Fill(ITextuerBuffer& textuer, ISurfaceBuffer& picture) {
    std::shared_ptr<ISurfaceBuffer> level0 = textuer.GetSurfaceLevel0();
    if (!level0) return;
    // Blocks can be copied only when both sides are compressed. A compressed picture whose texture
    // fell back to a plain format goes through Transit instead.
    if (IsCompressedPixelFormat(textuer.GetFormat()) &&
        IsCompressedPixelFormat(picture.GetFormat())) {
        CopyBlocks(level0.get(), &picture);
        return;
    }
    // A 1024 x 512 picture on a 512 x 256 surface gives the area 0, 0, 512, 256: the rest is cut
    // off, not scaled.
    RECT area{0, 0, std::min(picture.GetWidth(), level0->GetWidth()),
              std::min(picture.GetHeight(), level0->GetHeight())};
    CPlaneTransiter::Transit(level0.get(), &area, &picture, &area);
}

}  // namespace

std::size_t GetTextuerCacheCount() {
    CacheLock lock;
    return GetCache().entries.size();
}

CTextuerImage::CTextuerImage() { EnterDeviceResource(); }

CTextuerImage::CTextuerImage(const CTextuerImage& other) : CTextuer(other) {
    {
        CacheLock lock;  // holder counts change under the cache lock
        fileName_ = other.fileName_;
        data_ = other.data_;
    }
    // Outside the cache lock: the registry lock is never taken inside it.
    EnterDeviceResource();
}

CTextuerImage& CTextuerImage::operator=(const CTextuerImage& other) {
    // Without this test, Release would clear the very data that is about to be copied.
    if (this == &other) return *this;
    Release();
    CacheLock lock;
    fileName_ = other.fileName_;
    data_ = other.data_;
    m_pTextuerBuffer = other.m_pTextuerBuffer;
    return *this;
}

CTextuerImage::~CTextuerImage() {
    LeaveDeviceResource();
    Release();
}

// Answers 0 when loaded or found in the cache, 1 when the file cannot be read, 2 when no reader
// can be made for it, 3 when the reader fails and 4 when no texture can be made. The old picture
// is released first, so after a failure the object is empty.
int CTextuerImage::Load(const std::string& path) {
    Release();
    // Paths that differ only in case share one entry; the file itself is opened by the path as
    // given.
    const std::string key = ToLower(path);
    {
        // The lock ends with this block, so two threads may both miss and load the same file.
        CacheLock lock;
        auto it = GetCache().entries.find(key);
        if (it != GetCache().entries.end()) {
            fileName_ = path;
            data_ = it->second;
            m_pTextuerBuffer = data_->textuer;
            return 0;
        }
    }
    std::vector<std::uint8_t> bytes;
    if (ReadWholeFile(path, bytes) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("%s のファイルが見つかりませんでした"), path.c_str());
        return 1;
    }
    std::shared_ptr<CImageFileFactory> factory = GetImageFileFactory();
    std::shared_ptr<IImageFile> image;
    if (!factory || factory->CreateReader(bytes, image) != 0 || !image) {
        LogMessage(QEL_HERE, 0, SJIS("%s の読み取りクラスの作成に失敗"), path.c_str());
        return 2;
    }
    if (int n = image->Load(bytes); n != 0) {
        LogMessage(QEL_HERE, 0, SJIS("%s の読み込みに失敗 %d"), path.c_str(), n);
        return 3;
    }
    bytes = {};
    const int width = image->GetWidth(), height = image->GetHeight();
    std::shared_ptr<ITextuerBuffer> textuer;
    if (CreateTextuerBuffer(textuer, static_cast<std::uint32_t>(width),
                            static_cast<std::uint32_t>(height), image->GetFormat(), false,
                            0) != 0 ||
        !textuer) {
        LogMessage(QEL_HERE, 0, SJIS("%s のテクスチャバッファの作成に失敗"), path.c_str());
        return 4;
    }
    Fill(*textuer, *image);
    // Keeps the picture's own size, because the texture may have been made smaller or larger.
    auto data = std::make_shared<TEXTUERCACHEDATA>(TEXTUERCACHEDATA{textuer, width, height});
    {
        CacheLock lock;
        // Replaces an entry that another thread stored meanwhile. Holders of the replaced data
        // keep it alive through their own references.
        GetCache().entries[key] = data;
        fileName_ = path;
        data_ = data;
        m_pTextuerBuffer = textuer;
    }
    return 0;
}

void CTextuerImage::Release() {
    CacheLock lock;
    // Two images of one file plus the map make a count of 3. The first Release sees 3 and keeps
    // the entry; the second sees 2, itself and the map, and erases it. The count is read and
    // dropped under the same lock, so two holders releasing together cannot both miss the last
    // one.
    if (data_) {
        auto& entries = GetCache().entries;
        auto it = entries.find(ToLower(fileName_));
        // Erased with the last holder besides the cache; an entry another
        // load replaced meanwhile is not ours to erase.
        if (it != entries.end() && it->second == data_ && data_.use_count() <= 2) entries.erase(it);
    }
    data_.reset();
    m_pTextuerBuffer.reset();
    fileName_.clear();
}

int CTextuerImage::GetWidth() const {
    AssertReport(QEL_HERE, !data_, SJIS("まだ読み込まれていません"));
    return data_ ? data_->width : 0;
}

int CTextuerImage::GetHeight() const {
    AssertReport(QEL_HERE, !data_, SJIS("まだ読み込まれていません"));
    return data_ ? data_->height : 0;
}

}  // namespace QelSDK
