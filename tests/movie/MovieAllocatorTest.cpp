// The sample allocator of the movie graph: buffers handed out and given
// back, a decommit that wakes a waiting request, and the properties it
// refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <future>

#include "QelSDK/template/com_ptr.h"
#include "platform/movie/MovieAllocator.h"

using QelSDK::com_ptr;
using namespace platform;
using namespace std::chrono_literals;

namespace {

class MovieAllocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        HRESULT hr = -1;
        allocator_ = new CMemAllocator(nullptr, nullptr, &hr);
        ASSERT_EQ(hr, S_OK);
        allocator_->AddRef();
    }

    HRESULT Ask(LONG buffers, LONG bytes, LONG align = 1, LONG prefix = 0) {
        ALLOCATOR_PROPERTIES request{buffers, bytes, align, prefix};
        ALLOCATOR_PROPERTIES actual{};
        return allocator_->SetProperties(&request, &actual);
    }

    com_ptr<CMemAllocator> allocator_;
};

TEST_F(MovieAllocatorTest, DecommitWakesAWaitingRequestAndKeepsTheSampleOut) {
    // One buffer, so that the second request below has to wait.
    ASSERT_EQ(Ask(1, 64, 16), S_OK);
    ASSERT_EQ(allocator_->Commit(), S_OK);
    IMediaSample* held = nullptr;
    ASSERT_EQ(allocator_->GetBuffer(&held, nullptr, nullptr, 0), S_OK);
    std::uint8_t* bits = nullptr;
    held->GetPointer(&bits);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bits) % 16, 0u);
    EXPECT_EQ(held->GetSize(), 64);

    auto waiting = std::async(std::launch::async, [&] {
        IMediaSample* next = nullptr;
        HRESULT hr = allocator_->GetBuffer(&next, nullptr, nullptr, 0);
        EXPECT_EQ(next, nullptr);
        return hr;
    });
    EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout);  // no buffer free
    // Must come before get(): without the wake-up the request would wait for ever, and so would
    // get() and the future's destructor.
    ASSERT_EQ(allocator_->Decommit(), S_OK);
    EXPECT_EQ(waiting.get(), VFW_E_NOT_COMMITTED);

    // The sample still out keeps its memory until it comes back.
    std::memset(bits, 0x5A, 64);
    // Decommitting does not end the wait for samples still out: new properties are refused until
    // Release brings this one back.
    EXPECT_EQ(Ask(2, 64), VFW_E_BUFFERS_OUTSTANDING);
    held->Release();
    EXPECT_EQ(Ask(2, 64), S_OK);
}

TEST_F(MovieAllocatorTest, ReleasedSampleIsHandedOutAgain) {
    ASSERT_EQ(Ask(1, 32), S_OK);
    ASSERT_EQ(allocator_->Commit(), S_OK);
    IMediaSample* first = nullptr;
    ASSERT_EQ(allocator_->GetBuffer(&first, nullptr, nullptr, 0), S_OK);
    REFERENCE_TIME start = 5, end = 9;
    first->SetTime(&start, &end);
    // 33 is one more than the buffer's 32 bytes. The 10 that is accepted must not outlive this
    // holder, which the checks after the second GetBuffer show.
    EXPECT_EQ(first->SetActualDataLength(33), E_INVALIDARG);
    EXPECT_EQ(first->SetActualDataLength(10), S_OK);
    first->Release();
    IMediaSample* again = nullptr;
    ASSERT_EQ(allocator_->GetBuffer(&again, nullptr, nullptr, 0), S_OK);
    // The single buffer leaves nothing else to hand out, so the pointer is the same; its length is
    // back at 32 and its times are unset.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetActualDataLength(), 32);  // fresh for its new holder
    EXPECT_EQ(again->GetTime(&start, &end), VFW_E_SAMPLE_TIME_NOT_SET);
    again->Release();
    allocator_->Decommit();
}

TEST_F(MovieAllocatorTest, RefusesPropertiesItCannotKeep) {
    // Must stand before any successful Ask, since sizes once set would let the commit through.
    EXPECT_EQ(allocator_->Commit(), VFW_E_SIZENOTSET);
    // Neither 3 nor the 0 below is a power of two.
    EXPECT_EQ(Ask(1, 64, 3), VFW_E_BADALIGN);
    EXPECT_EQ(Ask(1, 64, 0), VFW_E_BADALIGN);
    EXPECT_EQ(Ask(-1, 64), E_INVALIDARG);
    // One past the limit, for the count here and for the bytes below.
    EXPECT_EQ(Ask(kMaxSampleBuffers + 1, 64), E_INVALIDARG);
    EXPECT_EQ(Ask(1, kMaxSampleBytes + 1), E_INVALIDARG);
    EXPECT_EQ(Ask(1, 64, 1, -1), E_INVALIDARG);
    ASSERT_EQ(Ask(2, 64), S_OK);
    ASSERT_EQ(allocator_->Commit(), S_OK);
    EXPECT_EQ(Ask(3, 64), VFW_E_ALREADY_COMMITTED);
    allocator_->Decommit();
}

TEST(MovieAllocatorMade, OuterObjectIsRefused) {
    HRESULT hr = -1;
    // The outer pointer only has to be non-null: 8 is no real object, so the constructor must
    // refuse it without calling through it. The refusal is reported through hr, and the object
    // still has to be deleted.
    CMemAllocator* allocator = new CMemAllocator(nullptr, reinterpret_cast<IUnknown*>(8), &hr);
    EXPECT_EQ(hr, CLASS_E_NOAGGREGATION);
    delete allocator;
}

}  // namespace
