#pragma once
// A texture loaded from a picture file. All image textures of the process
// share one cache keyed by the lower-cased path, so a picture used by many
// layers is decoded and uploaded once and stays cached while some image
// texture holds it. Load and Release may run on the main thread and on the
// texture preloader's thread at once; the cache is only touched under its
// lock, reading, decoding and uploading run outside it.

#include <memory>
#include <string>

#include "QelSDK/Graphic/QelTextuer.h"

namespace QelSDK {

// One cached picture: its texture and the picture's own size (the device
// texture may be larger).
struct TEXTUERCACHEDATA {
    std::shared_ptr<ITextuerBuffer> textuer;
    int width = 0;
    int height = 0;
};

class CTextuerImage : public CTextuer {
public:
    CTextuerImage();
    // One more holder of the same picture, registered on its own.
    CTextuerImage(const CTextuerImage& other);
    CTextuerImage& operator=(const CTextuerImage& other);
    ~CTextuerImage() override;

    // 0 loaded or shared from the cache; 1 the file was not read; 2 no
    // image reader accepts the bytes; 3 the reader failed to decode; 4 no
    // texture could be made. Any earlier picture is released first.
    int Load(const std::string& path);
    // Drops the picture; the cache entry goes with its last holder.
    void Release() override;
    bool IsLoaded() const { return static_cast<bool>(data_); }
    // The picture's size; "まだ読み込まれていません" and 0 when not loaded.
    int GetWidth() const;
    int GetHeight() const;
    // The path as passed to Load; empty when not loaded.
    std::string GetFileName() const { return data_ ? fileName_ : std::string(); }

    // Image textures live in memory the driver restores by itself.
    void OnLostDevice() override {}
    int OnResetDevice() override { return 0; }

private:
    std::string fileName_;
    std::shared_ptr<TEXTUERCACHEDATA> data_;
};

// The number of cached pictures (for checks).
std::size_t GetTextuerCacheCount();

}  // namespace QelSDK
