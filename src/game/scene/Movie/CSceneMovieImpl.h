#pragma once
// The movie scene's work: the player, the texture each new frame is
// copied into, and the draw that fits the frame to the screen.

#include <memory>
#include <string>

#include "QelSDK/Etc/Windows/QelMoviePlayer.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"

class CApp;
class CSystemData;
class IScene;
namespace QelSDK {
class CRenderDevice;
class IFont;
}  // namespace QelSDK

class CSceneMovieImpl {
public:
    // The script sound slot stopped with the movie.
    static constexpr unsigned kScriptSoundSlot = 10;
    static constexpr int kMusicFadeTicks = 10;

    CSceneMovieImpl(CApp* app, IScene* scene) : app_(app), scene_(scene) {}
    void Init(const std::string& file);
    void Update();
    void Draw(QelSDK::CRenderDevice& device);

    // The movie's volume: three quarters of the music's, silent while the
    // music or every sound is switched off.
    static int Volume(const CSystemData& data);
    // The scale that fits a w x h frame into 640 x 480; 0 for an empty one.
    static float FitScale(int width, int height);

    // For checks.
    bool IsFailed() const { return failed_; }
    bool HasTexture() const { return textureReady_; }
    QelSDK::CMoviePlayer& GetPlayer() { return player_; }
    const QelSDK::CTextuerTemporary& GetTexture() const { return texture_; }

private:
    CApp* app_;
    IScene* scene_;
    QelSDK::CMoviePlayer player_;
    QelSDK::CTextuerTemporary texture_;
    bool failed_ = false;
    int state_ = 0;
    bool textureReady_ = false;
    std::shared_ptr<QelSDK::IFont> font_;
};
