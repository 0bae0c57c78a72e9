// The movie graph of the platform layer with a recording renderer: how it
// connects, streams, paces, seeks and ends, its sound through the mixer,
// and the files it cannot render.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "MovieFixtures.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/template/com_ptr.h"
#include "QelTestSupport.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/movie/MovieFaults.h"
#include "platform/movie/MovieInterfaces.h"
#include "platform/movie/MovieRenderer.h"
#include "platform/movie/MovieSource.h"

using QelSDK::com_ptr;
using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr int kFrames = 20;
constexpr LONG kWaitMs = 15000;

// Takes RGB24 only and records what it is offered and what it renders.
class RecordingRenderer final : public CBaseVideoRenderer {
public:
    // Base and pin report into the same hr, and the pin is a member, so the pointer GetPin gives
    // is good as long as the renderer lives.
    explicit RecordingRenderer(HRESULT* hr)
        : CBaseVideoRenderer(GUID_NULL, nullptr, nullptr, hr), pin_(this, hr, u"In") {}

    IPin* GetPin(int index) override { return index == 0 ? &pin_ : nullptr; }

    HRESULT CheckMediaType(const CMediaType* type) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Noted before the answer, so refused types count as offered too.
        offered_.push_back(type->subtype);
        return type->subtype == MEDIASUBTYPE_RGB24 ? S_OK : E_FAIL;
    }
    HRESULT SetMediaType(const CMediaType* type) override {
        std::lock_guard<std::mutex> lock(mutex_);
        agreed_ = *type;
        return S_OK;
    }
    HRESULT DoRenderSample(IMediaSample* sample) override {
        REFERENCE_TIME start = 0, end = 0;
        sample->GetTime(&start, &end);
        {
            // Held for the notes alone; the sleep comes after the lock is gone, so the test can
            // read the lists while a slow render is under way.
            std::lock_guard<std::mutex> lock(mutex_);
            starts_.push_back(start);
            lengths_.push_back(sample->GetActualDataLength());
        }
        if (delay_.count()) std::this_thread::sleep_for(delay_);
        return S_OK;
    }

    // Returns a copy, as the list may grow on another thread once the lock is gone; Agreed, Starts
    // and Lengths do the same.
    std::vector<GUID> Offered() {
        std::lock_guard<std::mutex> lock(mutex_);
        return offered_;
    }
    CMediaType Agreed() {
        std::lock_guard<std::mutex> lock(mutex_);
        return agreed_;
    }
    std::vector<REFERENCE_TIME> Starts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return starts_;
    }
    std::vector<LONG> Lengths() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lengths_;
    }
    std::size_t Rendered() { return Starts().size(); }
    // Not under the mutex: call it before Run, while nothing is rendering.
    void SetDelay(std::chrono::milliseconds delay) { delay_ = delay; }

private:
    CRendererInputPin pin_;
    std::mutex mutex_;
    std::vector<GUID> offered_;
    CMediaType agreed_;
    std::vector<REFERENCE_TIME> starts_;
    std::vector<LONG> lengths_;
    std::chrono::milliseconds delay_{0};
};

// A graph with a recording renderer added, in a scratch game folder.
class MovieGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        qeltest::MovieRecipe recipe;
        recipe.frames = kFrames;
        movie_ = qeltest::MakeMovie(recipe);
        ASSERT_FALSE(movie_.empty());
        scratch_.WriteFile("movie1.ampg", movie_);
        ASSERT_EQ(CoCreateFilterGraph(graph_.ReleaseAndGetAddressOf()), S_OK);
        HRESULT hr = -1;
        renderer_ = new RecordingRenderer(&hr);
        ASSERT_EQ(hr, S_OK);
        renderer_->AddRef();
        // The renderer has to be in the graph before RenderFile, which offers it the movie's
        // formats.
        ASSERT_EQ(graph_->AddFilter(renderer_.get(), u"REC"), S_OK);
        ASSERT_EQ(graph_->QueryInterface(control_.ReleaseAndGetAddressOf()), S_OK);
        ASSERT_EQ(graph_->QueryInterface(events_.ReleaseAndGetAddressOf()), S_OK);
        ASSERT_EQ(graph_->QueryInterface(seeking_.ReleaseAndGetAddressOf()), S_OK);
        ASSERT_EQ(graph_->QueryInterface(audio_.ReleaseAndGetAddressOf()), S_OK);
    }

    void TearDown() override {
        // The hold outlives a test, and the one that sets it may end early at a failed ASSERT;
        // left on, it would stop the clock of later tests.
        HoldAudioDevices(false);
        ReleaseGraph();
    }

    // Lets go of the interfaces first and the graph last, while renderer_ stays for the test to
    // look at. TearDown calls it again after a test that already has, so it must work on empty
    // pointers.
    void ReleaseGraph() {
        audio_.Release();
        seeking_.Release();
        events_.Release();
        control_.Release();
        graph_.Release();
    }

    // The next event within `timeoutMs`; -1 when none came.
    LONG NextEvent(LONG timeoutMs = kWaitMs) {
        LONG code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        // Any answer but S_OK counts as no event, and there are then no parameters to free.
        if (events_->GetEvent(&code, &p1, &p2, timeoutMs) != S_OK) return -1;
        events_->FreeEventParams(code, p1, p2);
        return code;
    }

    LONGLONG Position() {
        LONGLONG current = -1, stop = -1;
        EXPECT_EQ(seeking_->GetPositions(&current, &stop), S_OK);
        return current;
    }

    static bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds patience) {
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        // The condition is tried before the clock is looked at, so one that is already true passes
        // even with no patience left; one that blocks can overrun the limit.
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    qeltest::ScratchDir scratch_;
    std::string movie_;
    com_ptr<IGraphBuilder> graph_;
    com_ptr<RecordingRenderer> renderer_;
    com_ptr<IMediaControl> control_;
    com_ptr<IMediaEventEx> events_;
    com_ptr<IMediaSeeking> seeking_;
    com_ptr<IBasicAudio> audio_;
};

TEST_F(MovieGraphTest, OffersTheDecodersFormatFirstThenBottomUpBitmapsWithPaddedRows) {
    ASSERT_EQ(graph_->RenderFile(u"movie1.ampg", nullptr), S_OK);
    std::vector<GUID> offered = renderer_->Offered();
    // Two offers mean that the refusal of the first led on to the second, and that RGB24 ended the
    // search.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], FourCCSubtype(0x30323449));  // 'I420', the decoder's own
    EXPECT_EQ(offered[1], MEDIASUBTYPE_RGB24);

    CMediaType agreed = renderer_->Agreed();
    ASSERT_GE(agreed.cbFormat, sizeof(VIDEOINFOHEADER));
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(agreed.pbFormat);
    EXPECT_EQ(info->bmiHeader.biWidth, 161);
    EXPECT_EQ(info->bmiHeader.biHeight, 120);  // positive: bottom-up
    EXPECT_EQ(info->bmiHeader.biBitCount, 24);
    EXPECT_EQ(agreed.lSampleSize, 484u * 120u);  // 483 bytes a row, stored in 484
}

TEST_F(MovieGraphTest, RendersEveryPictureInTimeOrderThenCompletesOnce) {
    ASSERT_EQ(graph_->RenderFile(u"movie1.ampg", nullptr), S_OK);
    ASSERT_EQ(control_->Run(), S_OK);
    ASSERT_EQ(NextEvent(), EC_COMPLETE);
    EXPECT_TRUE(renderer_->IsEndOfStream());
    const std::vector<REFERENCE_TIME> starts = renderer_->Starts();
    ASSERT_FALSE(starts.empty());
    // An upper bound, not an equality, since late pictures may be dropped; the test must hold on a
    // busy machine too.
    EXPECT_LE(starts.size(), static_cast<std::size_t>(kFrames));
    EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
    // 40 ms is one picture's time (400000 units of 100 ns), so the first one shown must be the
    // movie's first.
    EXPECT_LT(starts.front(), 40 * kUnitsPerMillisecond);  // times count from the start
    for (LONG length : renderer_->Lengths()) EXPECT_EQ(length, 484 * 120);

    // Nothing comes after the end: no second event, no further picture.
    EXPECT_EQ(NextEvent(100), -1);
    EXPECT_EQ(renderer_->Rendered(), starts.size());
}

TEST_F(MovieGraphTest, EmptyEventQueueAnswersAbort) {
    LONG code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    // No movie is rendered, so no event can be waiting: a timeout of 0 and one of 20 ms both run
    // out with E_ABORT.
    EXPECT_EQ(events_->GetEvent(&code, &p1, &p2, 0), E_ABORT);
    EXPECT_EQ(events_->GetEvent(&code, &p1, &p2, 20), E_ABORT);
    EXPECT_EQ(events_->GetEvent(nullptr, &p1, &p2, 0), E_POINTER);
}

TEST_F(MovieGraphTest, StopKeepsThePositionAndRunGoesOnFromIt) {
    ASSERT_EQ(graph_->RenderFile(u"movie1.ampg", nullptr), S_OK);
    ASSERT_EQ(control_->Run(), S_OK);
    // Five of twenty pictures: far enough for a position above 0, early enough to stop before the
    // end.
    ASSERT_TRUE(WaitFor([&] { return renderer_->Rendered() >= 5; }, 10s));
    ASSERT_EQ(control_->Stop(), S_OK);
    const LONGLONG stoppedAt = Position();
    const std::size_t renderedBefore = renderer_->Rendered();
    EXPECT_GT(stoppedAt, 0);
    // Time for two more pictures at 40 ms each, had the thread or the clock gone on.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Position(), stoppedAt);
    EXPECT_EQ(renderer_->Rendered(), renderedBefore);

    ASSERT_EQ(control_->Run(), S_OK);
    ASSERT_EQ(NextEvent(), EC_COMPLETE);
    const std::vector<REFERENCE_TIME> starts = renderer_->Starts();
    ASSERT_GT(starts.size(), renderedBefore);
    // Went on from where it stopped: no picture from the start again.
    EXPECT_GT(starts[renderedBefore], starts[renderedBefore - 1]);
    EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
}

TEST_F(MovieGraphTest, SeekingToTheStartPlaysTheMovieAgain) {
    ASSERT_EQ(graph_->RenderFile(u"movie1.ampg", nullptr), S_OK);
    ASSERT_EQ(control_->Run(), S_OK);
    ASSERT_EQ(NextEvent(), EC_COMPLETE);
    const std::size_t firstPass = renderer_->Rendered();

    LONGLONG current = 0, stop = 0;
    ASSERT_EQ(seeking_->GetPositions(&current, &stop), S_OK);
    current = 0;
    // The graph is still running after its end, so the seek alone starts it again, without another
    // Run. The stop position goes back in as it was read, being the only one accepted.
    ASSERT_EQ(seeking_->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &stop,
                                     AM_SEEKING_AbsolutePositioning),
              S_OK);
    ASSERT_EQ(NextEvent(), EC_COMPLETE);
    const std::vector<REFERENCE_TIME> starts = renderer_->Starts();
    ASSERT_GT(starts.size(), firstPass);
    EXPECT_LT(starts[firstPass], 40 * kUnitsPerMillisecond);
}

TEST_F(MovieGraphTest, OnlyTheEndCanBeTheStopPosition) {
    ASSERT_EQ(graph_->RenderFile(u"movie1.ampg", nullptr), S_OK);
    LONGLONG current = 0, stop = 0;
    ASSERT_EQ(seeking_->GetPositions(&current, &stop), S_OK);
    EXPECT_GT(stop, 0);
    // Half the length is refused as not implemented, while a wrong flag and a missing value get
    // answers of their own.
    LONGLONG earlier = stop / 2;
    EXPECT_EQ(seeking_->SetPositions(&current, AM_SEEKING_NoPositioning, &earlier,
                                     AM_SEEKING_AbsolutePositioning),
              E_NOTIMPL);
    EXPECT_EQ(seeking_->SetPositions(&current, 2 /* relative */, &stop, AM_SEEKING_NoPositioning),
              E_INVALIDARG);
    EXPECT_EQ(seeking_->SetPositions(nullptr, AM_SEEKING_AbsolutePositioning, &stop,
                                     AM_SEEKING_NoPositioning),
              E_POINTER);
}

TEST_F(MovieGraphTest, SlowRendererStillShowsPicturesThroughout) {
    // 150 ms a picture against 40 ms between pictures: the renderer falls behind by nearly three
    // pictures each time.
    renderer_->SetDelay(150ms);
    ASSERT_EQ(graph_->RenderFile(u"movie1.ampg", nullptr), S_OK);
    ASSERT_EQ(control_->Run(), S_OK);
    ASSERT_EQ(NextEvent(), EC_COMPLETE);
    // Late pictures are dropped, but at most three in a row.
    const std::vector<REFERENCE_TIME> starts = renderer_->Starts();
    // Three dropped for one shown is one in four, so 20 pictures leave at least 5; likewise two
    // shown in a row lie at most 4 * 40 ms apart.
    EXPECT_GE(starts.size(), static_cast<std::size_t>(kFrames / 4));
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_LE(starts[i] - starts[i - 1], 4 * 400000) << "gap before picture " << i;
}

TEST_F(MovieGraphTest, SoundPlaysThroughTheMixerAndPacesThePictures) {
    // While the device is held nothing of the sound is played, so the clock
    // stands and the pictures wait; the test mixes by hand.
    HoldAudioDevices(true);
    ASSERT_EQ(graph_->RenderFile(u"movie1.ampg", nullptr), S_OK);
    std::shared_ptr<AudioMixer> mixer = CurrentAudioMixer();
    ASSERT_TRUE(mixer);
    ASSERT_EQ(control_->Run(), S_OK);
    // Until the first sound is queued the wall clock runs; from then on the
    // clock waits for the sound.
    std::size_t rendered = 0;
    // Polls until a sound is in the mixer and 200 ms, five picture times, have passed without a
    // new picture, which means the clock stands. `rendered` keeps that count for the check at the
    // end.
    ASSERT_TRUE(WaitFor(
        [&] {
            std::size_t before = renderer_->Rendered();
            std::this_thread::sleep_for(200ms);
            rendered = renderer_->Rendered();
            return mixer->PlayingCount() >= 1 && rendered == before;
        },
        10s));
    EXPECT_LT(rendered, static_cast<std::size_t>(kFrames));

    std::vector<std::int16_t> out(2 * 4410);
    // Render is called here in place of the device, and the result is the loudest sample of 4410
    // stereo frames; the volume change below is thus heard at the next call.
    auto loudest = [&] {
        mixer->Render(out.data(), 4410);
        int peak = 0;
        for (std::int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    };
    EXPECT_GT(loudest(), 2000);
    ASSERT_EQ(audio_->put_Volume(-10000), S_OK);
    EXPECT_EQ(loudest(), 0);

    // Once sound is played, the pictures follow.
    HoldAudioDevices(false);
    ASSERT_EQ(NextEvent(), EC_COMPLETE);
    EXPECT_GT(renderer_->Rendered(), rendered);
}

TEST_F(MovieGraphTest, VolumeTakesHundredthsOfADecibelFromSilenceToFull) {
    LONG volume = 1;
    ASSERT_EQ(audio_->get_Volume(&volume), S_OK);
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(audio_->put_Volume(1), E_INVALIDARG);
    EXPECT_EQ(audio_->put_Volume(-10001), E_INVALIDARG);
    // -249 has to come back exactly, so a value that was rounded on its way through a gain would
    // show.
    EXPECT_EQ(audio_->put_Volume(-249), S_OK);
    ASSERT_EQ(audio_->get_Volume(&volume), S_OK);
    EXPECT_EQ(volume, -249);
}

TEST_F(MovieGraphTest, LooseFileRulesFindTheMovie) {
    scratch_.WriteFile("Movie/Opening.AMPG", movie_);
    std::u16string path = u"movie\\opening.ampg";
    ASSERT_EQ(graph_->RenderFile(path.c_str(), nullptr), S_OK);
    EXPECT_EQ(renderer_->Offered().size(), 2u);
}

TEST_F(MovieGraphTest, JapaneseFileNameIsFound) {
    scratch_.WriteFile("\xE3\x83\xA0\xE3\x83\xBC\xE3\x83\x93\xE3\x83\xBC.ampg",
                       movie_);  // ムービー
    ASSERT_EQ(graph_->RenderFile(u"ムービー.ampg", nullptr), S_OK);
}

TEST_F(MovieGraphTest, MovieEndingInBrokenBytesEndsTheSameWay) {
    std::string broken = movie_;
    // Keeps the first half, so the file still opens and has pictures to show; the rest is a fixed
    // pattern, the same on each run.
    for (std::size_t i = broken.size() / 2; i < broken.size(); ++i)
        broken[i] = static_cast<char>(i * 37);
    scratch_.WriteFile("broken.ampg", broken);
    ASSERT_FALSE(Failed(graph_->RenderFile(u"broken.ampg", nullptr)));
    ASSERT_EQ(control_->Run(), S_OK);
    EXPECT_EQ(NextEvent(), EC_COMPLETE);
    EXPECT_GT(renderer_->Rendered(), 0u);
}

TEST_F(MovieGraphTest, TimeStampsBeyondAnyClockContinueFromThePictureBefore) {
    // Stamped some 10^15 frames on from the eleventh picture: in a container
    // with 64-bit times, further than a movie time can count.
    qeltest::MovieRecipe recipe;
    recipe.frames = kFrames;
    recipe.sound = false;
    recipe.container = "matroska";
    recipe.jumpFrom = 10;
    // At 400000 units a picture this is 4 * 10^20, past the 9.2 * 10^18 a 64-bit time holds, so a
    // plain conversion would overflow.
    recipe.jumpBy = 1000000000000000;
    const std::string far = qeltest::MakeMovie(recipe);
    ASSERT_FALSE(far.empty());
    scratch_.WriteFile("far.mkv", far);
    ASSERT_EQ(graph_->RenderFile(u"far.mkv", nullptr), S_OK);
    ASSERT_EQ(control_->Run(), S_OK);
    ASSERT_EQ(NextEvent(), EC_COMPLETE);
    const std::vector<REFERENCE_TIME> starts = renderer_->Starts();
    ASSERT_FALSE(starts.empty());
    EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
    EXPECT_GE(starts.front(), 0);
    // Twenty pictures end at 8000000 units, 0.8 s; a start beyond that would mean a far stamp got
    // through.
    EXPECT_LE(starts.back(), kFrames * 400000);
}

TEST_F(MovieGraphTest, SeekFarPastTheEndStillEnds) {
    ASSERT_EQ(graph_->RenderFile(u"movie1.ampg", nullptr), S_OK);
    // The stop pointer may be null because its flag asks for no change. The largest value must be
    // bounded before anything is added to it, or the sum would overflow.
    LONGLONG far = INT64_MAX;
    ASSERT_EQ(seeking_->SetPositions(&far, AM_SEEKING_AbsolutePositioning, nullptr,
                                     AM_SEEKING_NoPositioning),
              S_OK);
    ASSERT_EQ(control_->Run(), S_OK);
    ASSERT_EQ(NextEvent(), EC_COMPLETE);
    EXPECT_GE(Position(), 0);
    EXPECT_LE(Position(), kMaxMovieTime + 60 * kUnitsPerSecond);
}

struct UnrenderableCase {
    const char* name;
    const char16_t* path;
    HRESULT expected;
};

void PrintTo(const UnrenderableCase& c, std::ostream* os) { *os << c.name; }

// MovieGraphTest is not itself parameterized, so the parameter comes in through WithParamInterface
// as a second base.
class UnrenderableFileTest : public MovieGraphTest,
                             public ::testing::WithParamInterface<UnrenderableCase> {};

TEST_P(UnrenderableFileTest, EndsAsSoonAsItIsRun) {
    scratch_.WriteFile("notes.ampg", "This is no movie at all, only some text.\n");
    scratch_.WriteFile("empty.ampg", "");
    EXPECT_EQ(graph_->RenderFile(GetParam().path, nullptr), GetParam().expected);
    EXPECT_EQ(NextEvent(0), -1);
    ASSERT_EQ(control_->Run(), S_OK);
    // With a timeout of 0 the event has to be queued by the time Run returns; a movie that cannot
    // play must still end, or a caller waiting for it would hang.
    EXPECT_EQ(NextEvent(0), EC_COMPLETE);
    ASSERT_EQ(control_->Run(), S_OK);  // already running: no second end
    EXPECT_EQ(NextEvent(0), -1);
    LONGLONG zero = 0;
    EXPECT_EQ(seeking_->SetPositions(&zero, AM_SEEKING_AbsolutePositioning, nullptr,
                                     AM_SEEKING_NoPositioning),
              S_OK);
    EXPECT_EQ(NextEvent(0), -1);  // a rewind does not end it again at once
    // A stop makes the next Run a new start, which ends again; the Run without a stop above did
    // not.
    control_->Stop();
    control_->Run();
    EXPECT_EQ(NextEvent(0), EC_COMPLETE);
    EXPECT_EQ(renderer_->Rendered(), 0u);
}

// movie1.ampg does exist in the game folder, so a lookup that dropped the leading dots would find
// it and fail the second row. The last name has a letter that CP932 lacks. Files that exist but
// are no movie get a different code from those not found.
const UnrenderableCase kUnrenderable[] = {
    {"Missing", u"movie2.ampg", VFW_E_NOT_FOUND},
    {"OutsideTheGameFolder", u"..\\movie1.ampg", VFW_E_NOT_FOUND},
    {"Absolute", u"/etc/passwd", VFW_E_NOT_FOUND},
    {"NotAMovie", u"notes.ampg", VFW_E_UNKNOWN_FILE_TYPE},
    {"Empty", u"empty.ampg", VFW_E_UNKNOWN_FILE_TYPE},
    {"NameWithoutCp932", u"movie\u0101.ampg", VFW_E_NOT_FOUND},
};

INSTANTIATE_TEST_SUITE_P(Files, UnrenderableFileTest, ::testing::ValuesIn(kUnrenderable),
                         [](const ::testing::TestParamInfo<UnrenderableCase>& info) {
                             return info.param.name;
                         });

TEST_F(MovieGraphTest, ReleasingTheGraphStopsTheThreadBeforeTheRendererGoes) {
    // Makes it likely that a picture is being rendered when the graph goes.
    renderer_->SetDelay(5ms);
    ASSERT_EQ(graph_->RenderFile(u"movie1.ampg", nullptr), S_OK);
    ASSERT_EQ(control_->Run(), S_OK);
    ASSERT_TRUE(WaitFor([&] { return renderer_->Rendered() >= 2; }, 10s));
    ReleaseGraph();
    const std::size_t rendered = renderer_->Rendered();
    // The test still holds the renderer, so it can be asked after the graph is gone; the graph
    // must have stopped it and taken its name off.
    EXPECT_EQ(renderer_->GetState(), FILTER_STATE::State_Stopped);
    EXPECT_TRUE(renderer_->GetFilterName().empty());
    // More than three picture times, in which a thread left running would render again.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(renderer_->Rendered(), rendered);
}

TEST_F(MovieGraphTest, RendererIsAddedUnderItsName) {
    EXPECT_EQ(renderer_->GetFilterName(), u"REC");
    EXPECT_EQ(graph_->AddFilter(nullptr, u"X"), E_POINTER);
}

struct FaultCase {
    const char* name;
    MovieAllocation site;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// Has no graph of its own, unlike MovieGraphTest, since the hook must be in place before the graph
// is made.
class MovieGraphFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    // The hook outlives the test, so left in place it would fail the allocations of later ones.
    void TearDown() override { SetMovieFaultHook({}); }
};

TEST_P(MovieGraphFaultTest, RefusedAllocationFailsThatStepOnly) {
    const MovieAllocation site = GetParam().site;
    SetMovieFaultHook([site](MovieAllocation s) { return s == site; });
    com_ptr<IGraphBuilder> graph;
    HRESULT made = CoCreateFilterGraph(graph.ReleaseAndGetAddressOf());
    // Without a graph there is nothing to ask for interfaces, so this case ends here; the pointer
    // must be empty too.
    if (site == MovieAllocation::FilterGraph) {
        EXPECT_EQ(made, E_OUTOFMEMORY);
        EXPECT_FALSE(graph);
        return;
    }
    ASSERT_EQ(made, S_OK);
    com_ptr<IMediaControl> control;
    com_ptr<IMediaEventEx> events;
    com_ptr<IMediaSeeking> seeking;
    com_ptr<IBasicAudio> audio;
    // Picks E_OUTOFMEMORY for the refused site and S_OK for the rest, so one refusal must not
    // spoil the queries before or after it.
    auto expected = [site](MovieAllocation s) { return site == s ? E_OUTOFMEMORY : S_OK; };
    EXPECT_EQ(graph->QueryInterface(control.ReleaseAndGetAddressOf()),
              expected(MovieAllocation::MediaControl));
    EXPECT_EQ(graph->QueryInterface(events.ReleaseAndGetAddressOf()),
              expected(MovieAllocation::MediaEvent));
    EXPECT_EQ(graph->QueryInterface(seeking.ReleaseAndGetAddressOf()),
              expected(MovieAllocation::MediaSeeking));
    EXPECT_EQ(graph->QueryInterface(audio.ReleaseAndGetAddressOf()),
              expected(MovieAllocation::BasicAudio));
    EXPECT_EQ(!control, site == MovieAllocation::MediaControl);
}

const FaultCase kFaults[] = {
    {"Graph", MovieAllocation::FilterGraph}, {"Control", MovieAllocation::MediaControl},
    {"Events", MovieAllocation::MediaEvent}, {"Seeking", MovieAllocation::MediaSeeking},
    {"Audio", MovieAllocation::BasicAudio},
};

INSTANTIATE_TEST_SUITE_P(Sites, MovieGraphFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return info.param.name;
                         });

}  // namespace
