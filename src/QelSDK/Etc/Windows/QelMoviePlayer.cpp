/*
 * Builds a filter graph around the engine's renderer, runs it and reacts to its completion. Open
 * creates the renderer, adds it, renders the file and then asks the graph for the interfaces that
 * the other methods use. Play, Stop and SetVolume report a missing interface through CheckGraph,
 * while the frame and size queries quietly answer zero, false or 1 without a renderer. Completion
 * arrives through OnMessage, which needs the window's messages to be dispatched.
 */
#include "QelSDK/Etc/Windows/QelMoviePlayer.h"

#include <new>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Sound/QelSoundVolume.h"
#include "platform/text/WideText.h"

namespace QelSDK {
namespace {

// Names are handed over as at most this many wide characters, the last
// one the terminating zero.
constexpr std::size_t kMaxPathChars = 260;

}  // namespace

CMoviePlayer::~CMoviePlayer() { ReleaseGraph(); }

void CMoviePlayer::ReleaseGraph() {
    // The renderer and the interfaces go before the graph they belong to.
    renderer_.Release();
    audio_.Release();
    seeking_.Release();
    event_.Release();
    control_.Release();
    graph_.Release();
}

bool CMoviePlayer::CheckGraph(const void* part) const {
    AssertReport(QEL_HERE, part == nullptr, SJIS("まだ設定されていません"));
    return part != nullptr;
}

// A failing step returns at once and keeps what was built so far; the next Open or the destructor
// releases it.
int CMoviePlayer::Open(platform::WindowHandle window, const std::string& file) {
    // A player opened again listens once, to the new window.
    Unregister();
    Register(window);

    ReleaseGraph();
    if (platform::Failed(platform::CoCreateFilterGraph(graph_.ReleaseAndGetAddressOf()))) return 1;

    platform::HRESULT hr = platform::S_OK;
    CDirectShowDIB* renderer = new (std::nothrow) CDirectShowDIB(nullptr, &hr);
    if (!renderer) return 3;
    if (platform::Failed(hr)) {
        // Not yet reference counted, so it is deleted directly.
        delete renderer;
        return 3;
    }
    renderer->AddRef();
    renderer_ = renderer;
    // The renderer must be in the graph before RenderFile, which tries filters already present
    // when it connects the video.
    if (platform::Failed(graph_->AddFilter(renderer_.get(), u"DIBRENDERER"))) return 4;

    bool converted = false;
    std::u16string name = platform::Cp932ToWide(file, &converted);
    // The limit includes the terminating zero, so 259 characters pass and 260 are refused.
    if (!converted || name.size() >= kMaxPathChars) {
        // Nothing is rendered; the movie ends as soon as it is played.
        LogMessage(QEL_HERE, 0, SJIS("ムービーのファイル名を変換できません %s"), file.c_str());
    } else {
        // The result is not examined: a file that cannot be rendered plays
        // as a movie without frames that ends at once.
        graph_->RenderFile(name.c_str(), nullptr);
    }

    if (platform::Failed(graph_->QueryInterface(control_.ReleaseAndGetAddressOf()))) return 8;
    if (platform::Failed(graph_->QueryInterface(event_.ReleaseAndGetAddressOf()))) return 9;
    if (platform::Failed(graph_->QueryInterface(seeking_.ReleaseAndGetAddressOf())) ||
        platform::Failed(graph_->QueryInterface(audio_.ReleaseAndGetAddressOf())))
        return 10;

    // From here on the graph posts its notification to the window, which brings it to OnMessage.
    event_->SetNotifyWindow(window, kNotifyMessage, 0);
    // Looping is cleared too, so a choice made before Open does not carry over.
    playing_ = ended_ = looping_ = 0;
    return 0;
}

void CMoviePlayer::Play() {
    // Cleared before running, so a replayed movie does not still count as ended.
    ended_ = 0;
    playing_ = 1;
    if (CheckGraph(control_.get())) control_->Run();
}

void CMoviePlayer::Stop() {
    playing_ = 0;
    if (CheckGraph(control_.get())) control_->Stop();
}

void CMoviePlayer::SetVolume(int volume) {
    // The audio interface takes hundredths of a decibel, hence the conversion from the linear
    // volume.
    if (CheckGraph(audio_.get())) audio_->put_Volume(VolumeToHundredths(volume));
}

int CMoviePlayer::GetWidth() const { return renderer_ ? renderer_->GetWidth() : 0; }

int CMoviePlayer::GetHeight() const { return renderer_ ? renderer_->GetHeight() : 0; }

bool CMoviePlayer::IsNewFrame() { return renderer_ && renderer_->IsNewFrame(); }

int CMoviePlayer::GetFrame(ISurfaceBuffer* destination, const RECT* rect) {
    return renderer_ ? renderer_->GetFrame(destination, rect) : 1;
}

int CMoviePlayer::OnMessage(const WINDOWMESSAGE& msg) {
    if (msg.message != kNotifyMessage || !event_) return 1;
    platform::LONG code = 0;
    platform::LONG_PTR param1 = 0;
    platform::LONG_PTR param2 = 0;
    // One notification can stand for several events, so the queue is emptied; the zero timeout
    // keeps the main thread from waiting.
    while (event_->GetEvent(&code, &param1, &param2, 0) == platform::S_OK) {
        if (code == platform::EC_COMPLETE) {
            if (looping_ && seeking_) {
                platform::LONGLONG current = 0;
                platform::LONGLONG stop = 0;
                // Fetched for the stop position, which is handed back unchanged while the current
                // position becomes 0.
                seeking_->GetPositions(&current, &stop);
                current = 0;
                seeking_->SetPositions(&current, platform::AM_SEEKING_AbsolutePositioning, &stop,
                                       platform::AM_SEEKING_AbsolutePositioning);
            } else if (!looping_) {
                ended_ = 1;
            }
        }
        // Done for every event taken, including those ignored here, because parameters may hold
        // resources.
        event_->FreeEventParams(code, param1, param2);
    }
    return 1;
}

}  // namespace QelSDK
