#pragma once
// The engine's view of the input method for Japanese text entry: whether
// it is open, and the composition in progress with its caret, first clause
// and candidates. Text boxes read it and draw all of it themselves.

#include <string>

namespace QelSDK {

class IIME {
public:
    virtual ~IIME() = default;
    // Opens the input method: true when it is open afterwards.
    virtual bool Open() = 0;
    // Closes it: true when it was open and is closed now. Typing goes on
    // without composition while it is closed.
    virtual bool Close() = 0;
    virtual bool IsOpen() const = 0;
    // Whether a composition is in progress.
    virtual bool IsComposing() const = 0;
    // The byte offset where the composition's first clause ends; 0 when
    // the input method gives no clauses.
    virtual int GetClauseEnd() const = 0;
    // The caret's byte offset in the composition string (Shift-JIS bytes).
    virtual int GetCursorPos() const = 0;
    // The candidate list: 0 entries when the input method shows none.
    virtual int GetCandidateCount() const = 0;
    virtual int GetCandidateSelection() const = 0;
    // The candidate `index`; empty when there is no such entry.
    virtual std::string GetCandidate(int index) const = 0;
    // The composition string (Shift-JIS bytes); empty while not composing.
    virtual std::string GetCompositionString() const = 0;
};

}  // namespace QelSDK
