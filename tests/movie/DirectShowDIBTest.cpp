// The video renderer on its own: the media types it takes, the allocator it
// offers, and the hand-over of frames on both of its paths (samples kept
// from its own allocator, samples copied from another), with rows padded.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "QelSDK/Etc/Windows/QelDirectShowDIB.h"
#include "QelSDK/Etc/Windows/QelSurfaceBufferSample.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"
#include "platform/movie/MovieAllocator.h"

using namespace QelSDK;
using platform::HRESULT;

namespace {

// With 21 bytes of pixels and 3 of padding in a row, code that took width * 3 for the stride would
// drift by 3 bytes a row and fail the pixel checks.
constexpr int kWidth = 7;  // 21 bytes a row, stored in 24
constexpr int kHeight = 5;
constexpr int kStride = 24;
constexpr int kImageBytes = kStride * kHeight;
// 238 lies outside the values Expected gives for the tags used here (10 to 16, 100 to 104, 201 to
// 204), so padding taken for a pixel shows as a mismatch.
constexpr std::uint8_t kPadding = 0xEE;

// blockBytes goes into cbFormat as it stands, which lets a case claim a block shorter than the
// header. It must not exceed the header's size, since nothing but `info` lies behind the pointer.
platform::CMediaType VideoType(const platform::GUID& formatType, const platform::GUID& major,
                               const platform::GUID& subtype, int width, int height,
                               platform::ULONG blockBytes = sizeof(platform::VIDEOINFOHEADER)) {
    platform::VIDEOINFOHEADER info{};
    info.bmiHeader.biSize = sizeof(platform::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    platform::AM_MEDIA_TYPE type{};
    type.majortype = major;
    type.subtype = subtype;
    type.formattype = formatType;
    type.cbFormat = blockBytes;
    // `info` dies when the function returns, so the returned type must have a block of its own and
    // not this pointer.
    type.pbFormat = reinterpret_cast<std::uint8_t*>(&info);
    return platform::CMediaType(type);
}

platform::CMediaType Rgb24(int width = kWidth, int height = kHeight) {
    return VideoType(platform::FORMAT_VideoInfo, platform::MEDIATYPE_Video,
                     platform::MEDIASUBTYPE_RGB24, width, height);
}

// The pixel of picture point (x, y), y = 0 the top row, in frame `tag`:
// bytes B, G, R.
std::uint8_t Expected(int x, int y, int tag, int channel) {
    // Blue tells the column, green the row and red the frame, so a shifted column, a flipped
    // picture and a stale frame each fail in a channel of their own: (2, 3) in frame 1 is 12, 103,
    // 201.
    const std::uint8_t bgr[3] = {static_cast<std::uint8_t>(10 + x),
                                 static_cast<std::uint8_t>(100 + y),
                                 static_cast<std::uint8_t>(200 + tag)};
    return bgr[channel];
}

// Fills a bottom-up bitmap of the test size, padding bytes marked.
void FillBitmap(std::uint8_t* bits, int tag) {
    std::memset(bits, kPadding, kImageBytes);
    for (int y = 0; y < kHeight; ++y) {
        // The top picture row lies last in memory: y = 0 starts at byte 4 * 24 = 96, y = 4 at byte
        // 0.
        std::uint8_t* row = bits + (kHeight - 1 - y) * kStride;
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = Expected(x, y, tag, c);
    }
}

// A renderer connected to RGB24 of the test size, running, and fed by a
// test "upstream filter" through the renderer's own allocator or through
// one of its own.
class DirectShowDIBTest : public ::testing::TestWithParam<bool> {
protected:
    // The pin is connected before the filter runs, and the allocator comes last, since Deliver
    // needs it agreed and committed. GetParam() picks whose allocator it is, which is what sends a
    // test down one path or the other.
    void SetUp() override {
        HRESULT hr = -1;
        auto* renderer = new CDirectShowDIB(nullptr, &hr);
        ASSERT_EQ(hr, platform::S_OK);
        renderer->AddRef();
        renderer_ = renderer;
        pin_ = renderer_->GetPin(0);
        ASSERT_NE(pin_, nullptr);
        platform::CMediaType type = Rgb24();
        ASSERT_EQ(pin_->ReceiveConnection(nullptr, &type), platform::S_OK);
        ASSERT_EQ(renderer_->Run(), platform::S_OK);
        UseAllocator(GetParam());
    }

    void TearDown() override {
        // GoogleTest runs TearDown even after a failed ASSERT in SetUp, when there may be no
        // allocator yet.
        if (allocator_) {
            allocator_->Decommit();
            allocator_->Release();
        }
    }

    void UseAllocator(bool own) {
        platform::ALLOCATOR_PROPERTIES request{1, kImageBytes, 1, 0};
        platform::ALLOCATOR_PROPERTIES actual{};
        if (own) {
            ASSERT_EQ(pin_->GetAllocator(&allocator_), platform::S_OK);
        } else {
            HRESULT hr = -1;
            allocator_ = new platform::CMemAllocator(nullptr, nullptr, &hr);
            ASSERT_EQ(hr, platform::S_OK);
            // TearDown releases once on both paths: GetAllocator gives out a reference, while a
            // new object needs this one taken by hand.
            allocator_->AddRef();
            // SampleDeliveredTwiceIsHeldOnce keeps one sample while Deliver asks for another; with
            // a single buffer that request would wait for ever. The renderer's own allocator adds
            // two buffers to the one asked for, so its request stays at 1.
            request.cBuffers = 2;
        }
        // Sizes must be set before the commit: an allocator without them refuses to commit, and a
        // committed one refuses new sizes.
        ASSERT_EQ(allocator_->SetProperties(&request, &actual), platform::S_OK);
        ASSERT_EQ(pin_->NotifyAllocator(allocator_, 0), platform::S_OK);
        ASSERT_EQ(allocator_->Commit(), platform::S_OK);
    }

    // Delivers one frame; `length` is the data length the sample reports.
    HRESULT Deliver(int tag, int length = kImageBytes) {
        platform::IMediaSample* sample = nullptr;
        EXPECT_EQ(allocator_->GetBuffer(&sample, nullptr, nullptr, 0), platform::S_OK);
        if (!sample) return platform::E_FAIL;
        std::uint8_t* bits = nullptr;
        sample->GetPointer(&bits);
        FillBitmap(bits, tag);
        sample->SetActualDataLength(length);
        HRESULT hr = pin_->Receive(sample);
        sample->Release();
        return hr;
    }

    // Checks every pixel of a top-down copy of the frame.
    void ExpectFrame(int tag) {
        CSurfaceBufferMemory out;
        ASSERT_EQ(out.Create(kWidth, kHeight, PF_R8G8B8), 0);
        // Takes the frame: GetFrame answers 0 here and 1 on a later call without a new delivery,
        // so this helper works once per frame.
        ASSERT_EQ(renderer_->GetFrame(&out, nullptr), 0);
        std::shared_ptr<ISurfaceBufferInfo> info;
        CSurfaceBufferLock lock(&out, info);
        ASSERT_TRUE(info);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(info->GetLine(y)[x * 3 + c], Expected(x, y, tag, c))
                        << "x " << x << " y " << y << " channel " << c;
    }

    com_ptr<CDirectShowDIB> renderer_;
    platform::IPin* pin_ = nullptr;
    platform::IMemAllocator* allocator_ = nullptr;
};

TEST_P(DirectShowDIBTest, FrameIsHandedOverOnceTheRightWayUp) {
    EXPECT_FALSE(renderer_->IsNewFrame());
    ASSERT_EQ(Deliver(1), platform::S_OK);
    EXPECT_TRUE(renderer_->IsNewFrame());
    ExpectFrame(1);
    EXPECT_FALSE(renderer_->IsNewFrame());
    CSurfaceBufferMemory out;
    out.Create(kWidth, kHeight, PF_R8G8B8);
    EXPECT_EQ(renderer_->GetFrame(&out, nullptr), 1);
}

TEST_P(DirectShowDIBTest, TwoSamplesBeforeOneGetFrameKeepTheSecond) {
    // Nobody takes frame 1 before frame 2 arrives, so the second must replace it rather than queue
    // behind it; the 1 from the last GetFrame shows that no older frame is left over.
    ASSERT_EQ(Deliver(1), platform::S_OK);
    ASSERT_EQ(Deliver(2), platform::S_OK);
    ExpectFrame(2);
    CSurfaceBufferMemory out;
    out.Create(kWidth, kHeight, PF_R8G8B8);
    EXPECT_EQ(renderer_->GetFrame(&out, nullptr), 1);
}

TEST_P(DirectShowDIBTest, SampleDeliveredTwiceIsHeldOnce) {
    platform::IMediaSample* sample = nullptr;
    ASSERT_EQ(allocator_->GetBuffer(&sample, nullptr, nullptr, 0), platform::S_OK);
    std::uint8_t* bits = nullptr;
    sample->GetPointer(&bits);
    FillBitmap(bits, 1);
    sample->SetActualDataLength(kImageBytes);
    ASSERT_EQ(pin_->Receive(sample), platform::S_OK);
    ASSERT_EQ(pin_->Receive(sample), platform::S_OK);
    // Another frame takes the renderer's place: only our reference is left.
    ASSERT_EQ(Deliver(2), platform::S_OK);
    // AddRef returns the new count: the test's reference plus this one makes 2. Had the renderer
    // counted the sample twice and let go once, it would be 3. The first Release below undoes this
    // AddRef, the second gives the sample back.
    EXPECT_EQ(sample->AddRef(), 2u);
    sample->Release();
    sample->Release();
    ExpectFrame(2);
}

TEST_P(DirectShowDIBTest, SampleShorterThanItsRowsIsRefused) {
    EXPECT_EQ(Deliver(1, kImageBytes - 1), platform::E_INVALIDARG);
    EXPECT_FALSE(renderer_->IsNewFrame());
    // The frame before a refused one stays the one to take.
    ASSERT_EQ(Deliver(2), platform::S_OK);
    // 24 bytes hold one row of five. The refusal must come before the frame already held is
    // touched, or ExpectFrame(2) would find nothing.
    EXPECT_EQ(Deliver(3, kStride), platform::E_INVALIDARG);
    ExpectFrame(2);
}

TEST_P(DirectShowDIBTest, FrameWithoutDestinationStaysForTheNextCall) {
    ASSERT_EQ(Deliver(4), platform::S_OK);
    // The answer is the same 1 as for no new frame, so a caller tells the two apart by IsNewFrame,
    // which stays true here.
    EXPECT_EQ(renderer_->GetFrame(nullptr, nullptr), 1);
    EXPECT_TRUE(renderer_->IsNewFrame());
    ExpectFrame(4);
}

TEST_P(DirectShowDIBTest, StoppedRendererTakesNoSample) {
    renderer_->Stop();
    // The allocator stays committed until TearDown, so Deliver still gets its buffer and the
    // wrong-state answer comes from Receive.
    EXPECT_EQ(Deliver(1), platform::VFW_E_WRONG_STATE);
    EXPECT_FALSE(renderer_->IsNewFrame());
}

INSTANTIATE_TEST_SUITE_P(Paths, DirectShowDIBTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "KeptFromOwnAllocator" : "CopiedFromOther";
                         });

struct MediaTypeCase {
    const char* name;
    bool present;
    platform::GUID formatType;
    platform::GUID major;
    platform::GUID subtype;
    platform::ULONG blockBytes;
    HRESULT expected;
};

// GoogleTest finds this by argument lookup and prints the name; otherwise it would dump the
// struct's bytes.
void PrintTo(const MediaTypeCase& c, std::ostream* os) { *os << c.name; }

class DirectShowDIBMediaTypeTest : public ::testing::TestWithParam<MediaTypeCase> {};

TEST_P(DirectShowDIBMediaTypeTest, ChecksFormatTypeThenMajorTypeThenSubtype) {
    const MediaTypeCase& c = GetParam();
    HRESULT hr = -1;
    com_ptr<CDirectShowDIB> renderer(new CDirectShowDIB(nullptr, &hr));
    renderer->AddRef();
    platform::CMediaType type =
        VideoType(c.formatType, c.major, c.subtype, kWidth, kHeight, c.blockBytes);
    EXPECT_EQ(renderer->CheckMediaType(c.present ? &type : nullptr), c.expected);
}

constexpr platform::ULONG kBlock = sizeof(platform::VIDEOINFOHEADER);
// The order of the checks shows in the answers: a wrong format type or a short block gives
// E_INVALIDARG, a wrong major type or subtype E_FAIL. The second row is wrong in all three, and
// its E_INVALIDARG proves that the format type is judged first.
const MediaTypeCase kMediaTypeCases[] = {
    {"NoType", false, platform::FORMAT_VideoInfo, platform::MEDIATYPE_Video,
     platform::MEDIASUBTYPE_RGB24, kBlock, platform::E_POINTER},
    {"OtherFormatTypeBeforeOtherMajorType", true, platform::GUID_NULL, platform::MEDIATYPE_Audio,
     platform::MEDIASUBTYPE_RGB32, kBlock, platform::E_INVALIDARG},
    {"FormatBlockTooShort", true, platform::FORMAT_VideoInfo, platform::MEDIATYPE_Video,
     platform::MEDIASUBTYPE_RGB24, kBlock - 1, platform::E_INVALIDARG},
    {"AudioMajorType", true, platform::FORMAT_VideoInfo, platform::MEDIATYPE_Audio,
     platform::MEDIASUBTYPE_RGB24, kBlock, platform::E_FAIL},
    {"Rgb32", true, platform::FORMAT_VideoInfo, platform::MEDIATYPE_Video,
     platform::MEDIASUBTYPE_RGB32, kBlock, platform::E_FAIL},
    {"PlanarYuv", true, platform::FORMAT_VideoInfo, platform::MEDIATYPE_Video,
     platform::MEDIASUBTYPE_IYUV, kBlock, platform::E_FAIL},
    {"Rgb24", true, platform::FORMAT_VideoInfo, platform::MEDIATYPE_Video,
     platform::MEDIASUBTYPE_RGB24, kBlock, platform::S_OK},
};

INSTANTIATE_TEST_SUITE_P(Types, DirectShowDIBMediaTypeTest, ::testing::ValuesIn(kMediaTypeCases),
                         [](const ::testing::TestParamInfo<MediaTypeCase>& info) {
                             return info.param.name;
                         });

TEST(DirectShowDIBSetup, SizeComesFromTheBitmapHeaderWithTheHeightPositive) {
    HRESULT hr = -1;
    com_ptr<CDirectShowDIB> renderer(new CDirectShowDIB(nullptr, &hr));
    renderer->AddRef();
    EXPECT_EQ(renderer->GetWidth(), 0);
    // A negative height marks a top-down bitmap; the size kept is 17, its absolute value.
    platform::CMediaType topDown = Rgb24(33, -17);
    EXPECT_EQ(renderer->SetMediaType(&topDown), platform::S_OK);
    EXPECT_EQ(renderer->GetWidth(), 33);
    EXPECT_EQ(renderer->GetHeight(), 17);

    // Sizes no surface can have, and a block too short to read, change nothing.
    for (platform::CMediaType bad :
         {Rgb24(0, 10), Rgb24(10, INT32_MIN), Rgb24(20000, 10),
          VideoType(platform::FORMAT_VideoInfo, platform::MEDIATYPE_Video,
                    platform::MEDIASUBTYPE_RGB24, 8, 8, kBlock - 4)}) {
        // INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be negated. The
        // width still being 33 shows that a refused type leaves the earlier size in place.
        EXPECT_EQ(renderer->SetMediaType(&bad), platform::E_INVALIDARG);
        EXPECT_EQ(renderer->GetWidth(), 33);
    }
}

TEST(DirectShowDIBSetup, OwnAllocatorGivesTwoBuffersMoreAndIsAnsweredEveryTime) {
    HRESULT hr = -1;
    com_ptr<CDirectShowDIB> renderer(new CDirectShowDIB(nullptr, &hr));
    renderer->AddRef();
    platform::IPin* pin = renderer->GetPin(0);
    EXPECT_EQ(renderer->GetPin(1), nullptr);
    platform::IMemAllocator* first = nullptr;
    platform::IMemAllocator* second = nullptr;
    ASSERT_EQ(pin->GetAllocator(&first), platform::S_OK);
    ASSERT_EQ(pin->GetAllocator(&second), platform::S_OK);
    EXPECT_EQ(first, second);
    platform::ALLOCATOR_PROPERTIES request{1, 4096, 1, 0};
    platform::ALLOCATOR_PROPERTIES actual{};
    ASSERT_EQ(first->SetProperties(&request, &actual), platform::S_OK);
    EXPECT_EQ(actual.cBuffers, 3);
    EXPECT_EQ(actual.cbBuffer, 4096);
    EXPECT_EQ(actual.cbAlign, 1);
    EXPECT_EQ(actual.cbPrefix, 0);
    first->Release();
    second->Release();
}

TEST(DirectShowDIBSetup, MissingPlaceForTheResultIsReported) {
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    // Without a place for the HRESULT the constructor can only report through the message box. No
    // reference was taken, so a plain delete ends the object.
    auto* renderer = new CDirectShowDIB(nullptr, nullptr);
    EXPECT_EQ(boxes.Count(), 1);
    delete renderer;
}

TEST(DirectShowDIBSetup, SampleSurfaceRefusesToBeMade) {
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    std::uint8_t bits[kImageBytes] = {};
    CSurfaceBufferSample view(bits, kWidth, kHeight, kStride);
    // The surface is a view on memory it was given, so Create answers 1 and puts up one message
    // box; the Lock afterwards still works on the same bits.
    EXPECT_EQ(view.Create(4, 4, PF_R8G8B8), 1);
    EXPECT_EQ(boxes.Count(), 1);
    std::shared_ptr<ISurfaceBufferInfo> info;
    ASSERT_EQ(view.Lock(info), 0);
    EXPECT_EQ(info->GetLine(0), bits + (kHeight - 1) * kStride);  // bottom-up, real stride
}

}  // namespace
