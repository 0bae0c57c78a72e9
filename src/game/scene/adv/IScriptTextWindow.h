#pragma once
// What the script runner needs of the message window: whether the page is
// empty, the page's speaker names, laying a page out ahead of its typing,
// and the text runs to type. The message window implements it; until then
// CTextWindowRecorder stands in.
//
// Typical call sequence for one text run:
//   if (window.IsPageEmpty()) window.LayoutPage(pageText, name);
//   window.AddText(run);

#include <string>
#include <vector>

class IScriptTextWindow {
public:
    virtual ~IScriptTextWindow() = default;

    // True when the window holds no text and shows no Text block.
    virtual bool IsPageEmpty() const = 0;
    // The page's speaker names, the current one first; may be empty.
    virtual std::vector<std::string> GetPageNames() const = 0;
    // Places a whole page (expanded text, speaker name) before it is typed.
    virtual void LayoutPage(const std::string& text, const std::string& name) = 0;
    // Appends a text run, as read from the script, to be typed.
    virtual void AddText(const std::string& text) = 0;
};
