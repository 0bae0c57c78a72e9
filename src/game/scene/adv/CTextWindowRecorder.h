#pragma once
// A message window that only records what the script runner hands it, in
// order: the pages laid out and the text runs added. Its page is empty
// until the first run is added, and again after ClearPage.

#include <string>
#include <vector>

#include "scene/adv/IScriptTextWindow.h"

class CTextWindowRecorder : public IScriptTextWindow {
public:
    struct Event {
        enum Kind { kPage, kText } kind;
        std::string text;
        std::string name;  // pages only
    };

    bool IsPageEmpty() const override { return pageEmpty_; }
    std::vector<std::string> GetPageNames() const override { return names_; }
    void LayoutPage(const std::string& text, const std::string& name) override;
    void AddText(const std::string& text) override;

    void ClearPage() { pageEmpty_ = true; }
    // The names GetPageNames answers.
    void SetPageNames(const std::vector<std::string>& names) { names_ = names; }

    const std::vector<Event>& Events() const { return events_; }

private:
    std::vector<Event> events_;
    std::vector<std::string> names_;
    bool pageEmpty_ = true;
};
