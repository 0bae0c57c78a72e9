/*
 * Tracks one window's composition through its messages and reads the texts from the input context
 * on demand. Attach takes the context and registers for messages, and Detach undoes both.
 * OnMessage keeps the composing flag, the last commit and a copy of the candidate list; the
 * candidate getters read only that copy, while the composition, caret and clause getters ask the
 * context on each call.
 */
#include "QelSDK/Input/QelIMEWindows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/window/Messages.h"

namespace QelSDK {
namespace {

// A candidate list starts with six 32-bit words, of which word 2 is the entry count and word 3 the
// selection; the entry offsets follow from word 6.
constexpr size_t kListHeaderWords = 6;

}  // namespace

CIMEWindows::~CIMEWindows() {
    Detach();
    resultString_.clear();
    candidateBuffer_.reset();
}

void CIMEWindows::Attach(platform::WindowHandle hwnd) {
    // The earlier context must be released with the window it came from, so this runs before
    // attachedWindow_ is overwritten.
    Detach();
    if (platform::WindowHandle imeWindow = platform::ImmGetDefaultIMEWnd(hwnd)) {
        platform::SendMessage(imeWindow, platform::WM_IME_CONTROL, platform::IMC_CLOSESTATUSWINDOW,
                              0);
        platform::SendMessage(imeWindow, platform::WM_CLOSE, 0, 0);
    }
    attachedWindow_ = hwnd;
    context_ = platform::ImmGetContext(hwnd);
    // A composition begun in an earlier window must not count for this one.
    composing_ = false;
    Register(hwnd);
}

void CIMEWindows::Detach() {
    if (!context_) return;
    // Needs both the window and the context, so the members are zeroed only afterwards.
    platform::ImmReleaseContext(attachedWindow_, context_);
    if (attachedWindow_) {
        if (platform::WindowHandle imeWindow = platform::ImmGetDefaultIMEWnd(attachedWindow_))
            platform::SendMessage(imeWindow, platform::WM_IME_CONTROL,
                                  platform::IMC_OPENSTATUSWINDOW, 0);
    }
    context_ = 0;
    attachedWindow_ = 0;
    hasCandidateList_ = false;
    Unregister();
}

bool CIMEWindows::IsOpen() const { return platform::ImmGetOpenStatus(context_); }

bool CIMEWindows::Open() {
    if (IsOpen()) return true;
    return platform::ImmSetOpenStatus(context_, true);
}

bool CIMEWindows::Close() {
    if (!IsOpen()) return false;
    return platform::ImmSetOpenStatus(context_, false);
}

std::string CIMEWindows::ReadString(unsigned index) const {
    // A negative answer is an error code, never a length.
    long length = platform::ImmGetCompositionString(context_, index, nullptr, 0);
    if (length <= 0) return {};
    // The first call gave only the length in bytes; the second fills a buffer of that size.
    std::string bytes(static_cast<size_t>(length), '\0');
    long read = platform::ImmGetCompositionString(context_, index, bytes.data(),
                                                  static_cast<std::uint32_t>(length));
    if (read <= 0) return {};
    // The second answer may be shorter than the first, and the unused tail of zero bytes must not
    // stay in the text.
    bytes.resize(std::min(static_cast<size_t>(read), bytes.size()));
    return bytes;
}

std::string CIMEWindows::GetCompositionString() const {
    if (!composing_) return {};
    return ReadString(platform::GCS_COMPSTR);
}

int CIMEWindows::GetCursorPos() const {
    long position =
        platform::ImmGetCompositionString(context_, platform::GCS_CURSORPOS, nullptr, 0);
    // For the caret the return value is itself the position, not a length, so no buffer is passed;
    // an error counts as offset 0.
    return position < 0 ? 0 : static_cast<int>(position);
}

int CIMEWindows::GetClauseEnd() const {
    // The clause data are a list of 32-bit offsets, 0 first; the second is
    // where the first clause ends. Their size is asked first.
    long size = platform::ImmGetCompositionString(context_, platform::GCS_COMPCLAUSE, nullptr, 0);
    // Two offsets of 4 bytes are needed before words[1] can be read.
    if (size < 8) return 0;
    std::vector<std::uint32_t> words((static_cast<size_t>(size) + 3) / 4, 0);
    long read = platform::ImmGetCompositionString(
        context_, platform::GCS_COMPCLAUSE, words.data(),
        static_cast<std::uint32_t>(words.size() * sizeof(std::uint32_t)));
    if (read < 8) return 0;
    return static_cast<int>(words[1]);
}

void CIMEWindows::FetchCandidateList() {
    std::uint32_t size = platform::ImmGetCandidateList(context_, 0, nullptr, 0);
    // Nothing new: the list fetched before stays readable.
    if (size == 0) return;
    // At least the size of the structure, so that the pointer cast below refers to a whole
    // CANDIDATELIST even when a smaller size is reported.
    auto buffer = std::make_shared<std::vector<unsigned char>>(
        std::max<size_t>(size, sizeof(platform::CANDIDATELIST)), 0);
    std::uint32_t read = platform::ImmGetCandidateList(
        context_, 0, reinterpret_cast<platform::CANDIDATELIST*>(buffer->data()), size);
    candidateBuffer_ = buffer;
    // The list is used only when its entries lie inside what was read.
    hasCandidateList_ = false;
    if (read < kListHeaderWords * 4 || read > buffer->size()) return;
    buffer->resize(read);
    // Held in 64 bits so that a huge count cannot wrap in the check below. With 40 bytes read, 4
    // entries fit exactly, (6 + 4) * 4 = 40, while 5 would need 44 and the list is refused.
    std::uint64_t count = ListWord(2);
    if ((kListHeaderWords + count) * 4 > read) return;
    hasCandidateList_ = true;
}

std::uint32_t CIMEWindows::ListWord(size_t field) const {
    std::uint32_t word = 0;
    // A word that would reach past the buffer reads as 0, as does any word before the first fetch.
    if (candidateBuffer_ && (field + 1) * 4 <= candidateBuffer_->size())
        std::memcpy(&word, candidateBuffer_->data() + field * 4, 4);
    return word;
}

int CIMEWindows::GetCandidateCount() const {
    return hasCandidateList_ ? static_cast<int>(ListWord(2)) : 0;
}

int CIMEWindows::GetCandidateSelection() const {
    return hasCandidateList_ ? static_cast<int>(ListWord(3)) : 0;
}

std::string CIMEWindows::GetCandidate(int index) const {
    if (!hasCandidateList_ || index < 0 || static_cast<std::uint32_t>(index) >= ListWord(2))
        return {};
    // Offsets count bytes from the start of the list, so they index the buffer directly. Only the
    // offset table was checked at the fetch, so each offset is checked here, and the search for
    // the closing zero byte stops at the buffer's end.
    std::uint32_t offset = ListWord(kListHeaderWords + static_cast<size_t>(index));
    const std::vector<unsigned char>& bytes = *candidateBuffer_;
    if (offset >= bytes.size()) return {};
    size_t end = offset;
    while (end < bytes.size() && bytes[end] != 0) ++end;
    return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, end - offset);
}

int CIMEWindows::OnMessage(const WINDOWMESSAGE& msg) {
    switch (msg.message) {
        case platform::WM_IME_STARTCOMPOSITION:
            composing_ = true;
            return 1;
        case platform::WM_IME_ENDCOMPOSITION:
            composing_ = false;
            return 1;
        case platform::WM_IME_COMPOSITION:
            // Composition messages also arrive for mere edits; only those carrying the result flag
            // hold a commit. An empty read leaves the previous commit in place.
            if (static_cast<unsigned>(msg.lParam) & platform::GCS_RESULTSTR) {
                std::string result = ReadString(platform::GCS_RESULTSTR);
                if (!result.empty()) resultString_ = result;
            }
            // The default processing still turns the commit into characters.
            return 1;
        case platform::WM_IME_SETCONTEXT:
            // Never shown: no system composition or candidate window for the
            // game's window.
            return 0;
        case platform::WM_IME_NOTIFY:
            if (msg.wParam == platform::IMN_CHANGECANDIDATE ||
                msg.wParam == platform::IMN_CLOSECANDIDATE ||
                msg.wParam == platform::IMN_OPENCANDIDATE)
                FetchCandidateList();
            return 1;
        default:
            return 1;
    }
}

}  // namespace QelSDK
