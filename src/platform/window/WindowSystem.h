#pragma once
// Inside the platform layer: the window system's start and the link between
// its windows and our window handles.

#include <SDL.h>

#include <cstdint>

#include "platform/window/Window.h"

namespace platform::detail {

// Starts the window system once (main thread); false when there is none.
bool EnsureVideo();

// Starts the event queue once, from any thread; false when it cannot.
bool EnsureEvents();

// Whether windows are made able to carry an OpenGL context.
bool OpenGLAvailable();

// The event type that carries posted messages.
std::uint32_t PostedEventType();

// Our handle of the window the window system names `sdlId`; 0 when none.
WindowHandle WindowFromSdlId(std::uint32_t sdlId);

// The window system's window of a handle; null when it does not exist.
SDL_Window* SdlWindowOf(WindowHandle hwnd);

// How the graphics device shows its picture in a window: a picture of
// sourceWidth x sourceHeight scaled into the client rectangle (x, y, width,
// height). Mouse positions are then reported in picture pixels, as they
// would be on a display switched to the picture's size. A zero size ends it.
void SetPresentedArea(WindowHandle hwnd, int sourceWidth, int sourceHeight, int x, int y, int width,
                      int height);
// A client position in picture pixels (unchanged without a presented area).
void ToPresentedArea(WindowHandle hwnd, int* x, int* y);

// The procedure of a window's class; null when the window does not exist.
WindowProcedure ProcedureOf(WindowHandle hwnd);

}  // namespace platform::detail
