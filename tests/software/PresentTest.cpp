// Flip shows the back buffer in the window's own surface.
#include <SDL.h>
#include <gtest/gtest.h>

#include "DriverFixtures.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

using namespace QelSDK;

namespace {

// The window class needs a procedure, and this one leaves every message to the default handling.
platform::LRESULT Procedure(platform::WindowHandle hwnd, unsigned message, platform::WPARAM w,
                            platform::LPARAM l) {
    return platform::DefWindowProc(hwnd, message, w, l);
}

// Reads the window surface's pixel as B, G, R.
std::uint32_t WindowPixel(platform::WindowHandle hwnd, int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(platform::detail::SdlWindowOf(hwnd));
    // The packed result below has an empty top byte, so this marker cannot be mistaken for a
    // pixel.
    if (surface == nullptr) return 0xDEADBEEFu;
    // A surface may have fewer than four bytes per pixel; the bytes the copy does not fill must be
    // zero for SDL_GetRGB.
    std::uint32_t raw = 0;
    SDL_LockSurface(surface);
    std::memcpy(&raw,
                static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch +
                    x * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel);
    SDL_UnlockSurface(surface);
    std::uint8_t r, g, b;
    SDL_GetRGB(raw, surface->format, &r, &g, &b);
    return static_cast<std::uint32_t>(b | g << 8 | r << 16);
}

TEST(SoftwarePresent, FlipCopiesTheBackBufferIntoTheWindow) {
    platform::WNDCLASSEX windowClass;
    windowClass.procedure = &Procedure;
    windowClass.className = "SoftwarePresentTest";
    if (!platform::RegisterClassEx(windowClass)) GTEST_SKIP() << "no window system";
    const platform::WindowHandle hwnd = platform::CreateWindowEx(
        "SoftwarePresentTest", "present", platform::WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr);
    ASSERT_NE(hwnd, 0u);
    softtest::FakeDisplay display({});
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    {
        // The inner block ends the driver's life before the window it draws into is destroyed.
        CVideoCardDriverFS driver(hwnd);
        driver.Initialize();
        // A back buffer larger than the window: the copy is clipped to it.
        ASSERT_EQ(driver.ResetDevice(640, 480, 2, 60, 0, false, false), 0);
        const COLOR32 blue(200, 10, 20, 0);
        driver.ClearTarget(&blue, nullptr, 0);
        const COLOR32 white(255, 255, 255, 255);
        // Right and bottom are exclusive, so the square ends exactly at the window's last pixel,
        // (319, 199).
        const D3DRECT corner{300, 180, 320, 200};
        driver.ClearTarget(&white, &corner, 1);
        EXPECT_EQ(driver.Flip(), 0);
        // The colour was given as blue 200, green 10, red 20, which packs to 0x140AC8.
        EXPECT_EQ(WindowPixel(hwnd, 0, 0), 0x140AC8u);
        // White here shows that the larger back buffer is copied pixel for pixel from its top left
        // corner and is not scaled down to the window.
        EXPECT_EQ(WindowPixel(hwnd, 319, 199), 0xFFFFFFu);
        EXPECT_EQ(answer.Count(), 0);
    }
    platform::DestroyWindow(hwnd);
}

}  // namespace
