/*
 * Appends each call to one event list in order; only AddText marks the page as filled.
 */
#include "scene/adv/CTextWindowRecorder.h"

void CTextWindowRecorder::LayoutPage(const std::string& text, const std::string& name) {
    events_.push_back(Event{Event::kPage, text, name});
}

void CTextWindowRecorder::AddText(const std::string& text) {
    events_.push_back(Event{Event::kText, text, std::string()});
    pageEmpty_ = false;
}
