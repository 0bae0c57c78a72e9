#pragma once
// The input-method object of the application window: it follows the
// window's composition messages and answers the composition, its caret and
// the candidates from the window's input context. The input method's own
// windows stay hidden; its commits reach the keyboard as characters.

#include <memory>
#include <string>
#include <vector>

#include "QelSDK/FrameWork/Windows/QelWindowMessageListener.h"
#include "QelSDK/Input/QelIME.h"
#include "platform/window/Ime.h"
#include "platform/Types.h"

namespace QelSDK {

class CIMEWindows : public IIME, public IWindowMessageListener {
public:
    CIMEWindows() = default;
    ~CIMEWindows() override;

    // Detaches, hides the input method's status window, takes the window's
    // input context and listens to the window.
    void Attach(platform::WindowHandle hwnd);
    // Gives the context back and shows the status window again; nothing
    // when no context is held.
    void Detach();

    bool Open() override;
    bool Close() override;
    bool IsOpen() const override;
    bool IsComposing() const override { return composing_; }
    int GetClauseEnd() const override;
    int GetCursorPos() const override;
    int GetCandidateCount() const override;
    int GetCandidateSelection() const override;
    std::string GetCandidate(int index) const override;
    std::string GetCompositionString() const override;

    // The text of the last commit (Shift-JIS bytes).
    const std::string& GetResultString() const { return resultString_; }

    int OnMessage(const WINDOWMESSAGE& msg) override;

private:
    // A string of the context (composition or result); empty when it has
    // none or answers an error.
    std::string ReadString(unsigned index) const;
    void FetchCandidateList();
    // The list's header word `field` (0 size ... 5 page size), or an entry
    // offset with `field` 6 + index.
    std::uint32_t ListWord(size_t field) const;

    platform::WindowHandle attachedWindow_ = 0;
    platform::InputContext context_ = 0;
    bool hasCandidateList_ = false;
    std::shared_ptr<std::vector<unsigned char>> candidateBuffer_;
    std::string resultString_;
    bool composing_ = false;
};

}  // namespace QelSDK
