#pragma once
// Plays a movie file through a filter graph whose video ends in the
// engine's own renderer, so that the game takes each new frame into a
// surface and draws it itself; the sound plays through the graph's audio
// output. The graph tells the player of its events with a private window
// message, on which the player drains them and rewinds (looping) or marks
// the end. Every operation runs on the main thread.

#include <cstdint>
#include <string>

#include "QelSDK/Etc/Windows/QelDirectShowDIB.h"
#include "QelSDK/FrameWork/Windows/QelWindowMessageListener.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "QelSDK/template/com_ptr.h"
#include "platform/movie/MovieInterfaces.h"

namespace QelSDK {

class CMoviePlayer : public IWindowMessageListener {
public:
    // The graph's notification message (WM_USER + 13).
    static constexpr unsigned kNotifyMessage = 1037;

    CMoviePlayer() = default;
    // Releases the renderer and the graph's interfaces in the reverse order
    // of their making; releasing the graph stops it.
    ~CMoviePlayer() override;

    // Builds the graph for `file` (a game path) on `window`: 0, or the step
    // that failed: 1 no graph, 3 no renderer, 4 the renderer not added, 8 no
    // control, 9 no events, 10 no seeking or no audio. A file that cannot
    // be rendered still answers 0 and ends as soon as it is played.
    int Open(platform::WindowHandle window, const std::string& file);
    void Play();
    // Stops; the position stays and Play goes on from it.
    void Stop();
    // True once the completion of a movie that does not loop was handled.
    bool IsEnd() const { return ended_ != 0; }
    // A linear volume from 0 to 10000.
    void SetVolume(int volume);

    // The video size known to the renderer; 0 before Open.
    int GetWidth() const;
    int GetHeight() const;
    bool IsNewFrame();
    // 0 when a new frame was copied into `rect` of `destination`, else 1.
    int GetFrame(ISurfaceBuffer* destination, const RECT* rect);

    // Drains the graph's events on its notification message. Always 1, so
    // that other listeners see the message too.
    int OnMessage(const WINDOWMESSAGE& msg) override;

protected:
    // Releases everything an earlier Open made, renderer first.
    void ReleaseGraph();
    // Reports use before a successful Open; true when the graph is there.
    bool CheckGraph(const void* part) const;

    std::uint8_t playing_ = 0;
    std::uint8_t ended_ = 0;
    std::uint8_t looping_ = 0;
    com_ptr<platform::IGraphBuilder> graph_;
    com_ptr<platform::IMediaControl> control_;
    com_ptr<platform::IMediaEventEx> event_;
    com_ptr<platform::IMediaSeeking> seeking_;
    com_ptr<platform::IBasicAudio> audio_;
    com_ptr<CDirectShowDIB> renderer_;
};

}  // namespace QelSDK
