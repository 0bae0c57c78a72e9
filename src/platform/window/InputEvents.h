#pragma once
// Inside the platform layer: what keyboard, mouse, text and focus events of
// the window system become in the message queue.

#include <SDL.h>

#include <vector>

#include "platform/window/Messages.h"

namespace platform::detail {

// Appends the messages one input event stands for; false when the event is
// not an input event.
bool TranslateInputEvent(const SDL_Event& event, std::vector<Message>& out);

// Appends the character messages that TranslateMessage makes of a key
// message (keys whose characters the window system's text events omit).
void CharactersOfKey(const Message& key, std::vector<Message>& out);

// The first key of the keyboard that gives the virtual key; 0 for none.
int ScancodeOfVirtualKey(unsigned vk);

}  // namespace platform::detail
