/*
 * Compile-time key numbers with no state or code behind them, so key messages and key-state tables
 * can be compared with one set of names. The digits and letters have no constants: code writes '0'
 * or 'A' itself. The values are fixed by Windows and have gaps, so a loop over a range is sound
 * only inside a consecutive run such as the number pad or the function keys.
 */
#pragma once
// Virtual-key codes, with the Windows values: letters and digits are their
// upper-case ASCII codes ('A' to 'Z', '0' to '9').

namespace platform {

// Mouse buttons share the number space with keys; code 0x03 between them is not a button but the
// Ctrl+Break key.
inline constexpr unsigned VK_LBUTTON = 0x01;
inline constexpr unsigned VK_RBUTTON = 0x02;
inline constexpr unsigned VK_CANCEL = 0x03;
inline constexpr unsigned VK_MBUTTON = 0x04;
// Backspace, Tab, Enter and Escape have the same values as their control characters: 8, 9, 13 and
// 27.
inline constexpr unsigned VK_BACK = 0x08;
inline constexpr unsigned VK_TAB = 0x09;
inline constexpr unsigned VK_CLEAR = 0x0C;
inline constexpr unsigned VK_RETURN = 0x0D;
inline constexpr unsigned VK_SHIFT = 0x10;
inline constexpr unsigned VK_CONTROL = 0x11;
// The Alt key.
inline constexpr unsigned VK_MENU = 0x12;
inline constexpr unsigned VK_PAUSE = 0x13;
// Caps Lock.
inline constexpr unsigned VK_CAPITAL = 0x14;
// The keys of Japanese input; VK_CONVERT and VK_NONCONVERT below belong to them too.
inline constexpr unsigned VK_KANA = 0x15;
inline constexpr unsigned VK_KANJI = 0x19;
inline constexpr unsigned VK_ESCAPE = 0x1B;
inline constexpr unsigned VK_CONVERT = 0x1C;
inline constexpr unsigned VK_NONCONVERT = 0x1D;
inline constexpr unsigned VK_SPACE = 0x20;
inline constexpr unsigned VK_PRIOR = 0x21;  // Page Up
inline constexpr unsigned VK_NEXT = 0x22;   // Page Down
inline constexpr unsigned VK_END = 0x23;
inline constexpr unsigned VK_HOME = 0x24;
inline constexpr unsigned VK_LEFT = 0x25;
inline constexpr unsigned VK_UP = 0x26;
inline constexpr unsigned VK_RIGHT = 0x27;
inline constexpr unsigned VK_DOWN = 0x28;
inline constexpr unsigned VK_SELECT = 0x29;
inline constexpr unsigned VK_EXECUTE = 0x2B;
// Print Screen.
inline constexpr unsigned VK_SNAPSHOT = 0x2C;
inline constexpr unsigned VK_INSERT = 0x2D;
inline constexpr unsigned VK_DELETE = 0x2E;
inline constexpr unsigned VK_HELP = 0x2F;
inline constexpr unsigned VK_LWIN = 0x5B;
inline constexpr unsigned VK_RWIN = 0x5C;
inline constexpr unsigned VK_APPS = 0x5D;
inline constexpr unsigned VK_SLEEP = 0x5F;
// Digit n of the number pad is VK_NUMPAD0 + n, so 5 is 0x65; the digits of the main row are '0' +
// n.
inline constexpr unsigned VK_NUMPAD0 = 0x60;  // to VK_NUMPAD9 = 0x69
inline constexpr unsigned VK_MULTIPLY = 0x6A;
inline constexpr unsigned VK_ADD = 0x6B;
inline constexpr unsigned VK_SEPARATOR = 0x6C;
inline constexpr unsigned VK_SUBTRACT = 0x6D;
inline constexpr unsigned VK_DECIMAL = 0x6E;
inline constexpr unsigned VK_DIVIDE = 0x6F;
inline constexpr unsigned VK_F1 = 0x70;  // to VK_F24 = 0x87
// Function key n is VK_F1 + n - 1: 0x70 + 9 gives 0x79 here.
inline constexpr unsigned VK_F10 = 0x79;
inline constexpr unsigned VK_NUMLOCK = 0x90;
inline constexpr unsigned VK_SCROLL = 0x91;
inline constexpr unsigned VK_BROWSER_BACK = 0xA6;
inline constexpr unsigned VK_BROWSER_FORWARD = 0xA7;
inline constexpr unsigned VK_BROWSER_REFRESH = 0xA8;
inline constexpr unsigned VK_BROWSER_STOP = 0xA9;
inline constexpr unsigned VK_BROWSER_SEARCH = 0xAA;
inline constexpr unsigned VK_BROWSER_FAVORITES = 0xAB;
inline constexpr unsigned VK_BROWSER_HOME = 0xAC;
inline constexpr unsigned VK_VOLUME_MUTE = 0xAD;
inline constexpr unsigned VK_VOLUME_DOWN = 0xAE;
inline constexpr unsigned VK_VOLUME_UP = 0xAF;
inline constexpr unsigned VK_MEDIA_NEXT_TRACK = 0xB0;
inline constexpr unsigned VK_MEDIA_PREV_TRACK = 0xB1;
inline constexpr unsigned VK_MEDIA_STOP = 0xB2;
inline constexpr unsigned VK_MEDIA_PLAY_PAUSE = 0xB3;
inline constexpr unsigned VK_LAUNCH_MAIL = 0xB4;
inline constexpr unsigned VK_LAUNCH_MEDIA_SELECT = 0xB5;
inline constexpr unsigned VK_LAUNCH_APP1 = 0xB6;
inline constexpr unsigned VK_LAUNCH_APP2 = 0xB7;
// What the OEM keys type depends on the keyboard layout; the characters noted here hold for US
// keyboards only.
inline constexpr unsigned VK_OEM_1 = 0xBA;  // ";:" on US keyboards
inline constexpr unsigned VK_OEM_PLUS = 0xBB;
inline constexpr unsigned VK_OEM_COMMA = 0xBC;
inline constexpr unsigned VK_OEM_MINUS = 0xBD;
inline constexpr unsigned VK_OEM_PERIOD = 0xBE;
inline constexpr unsigned VK_OEM_2 = 0xBF;  // "/?"
inline constexpr unsigned VK_OEM_3 = 0xC0;  // "`~"
inline constexpr unsigned VK_OEM_4 = 0xDB;  // "[{"
inline constexpr unsigned VK_OEM_5 = 0xDC;  // "\|"
inline constexpr unsigned VK_OEM_6 = 0xDD;  // "]}"
inline constexpr unsigned VK_OEM_7 = 0xDE;  // "'""
// The additional key that 102-key keyboards have next to the left Shift key.
inline constexpr unsigned VK_OEM_102 = 0xE2;

}  // namespace platform
