/*
 * Shows the start-up dialog in a real window by painting it into a memory picture and copying that
 * to the window on each pass. Run builds a GUI part for each button, radio and check box, then
 * loops: messages, keys, the GUI manager, the transfer of states to CStartupDialog, the help text,
 * painting. The dialog object owns the decisions and the result, and the loop ends when that
 * result is no longer kRunning. Listeners draw through references to the shared Canvas and to each
 * Control's flags, so these must outlive the parts. OnInitDialog has to have run before, since the
 * control states and the focus are read from the dialog.
 */
#include "CStartupDialogWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUICheckButton.h"
#include "QelSDK/Etc/Gui/QelGUIManager.h"
#include "QelSDK/FrameWork/Windows/QelWindow.h"
#include "QelSDK/Input/QelInputDriverWindowsMSG.h"
#include "QelSDK/Input/QelKeybord.h"
#include "QelSDK/Input/QelMouse.h"
#include "platform/font/Font.h"
#include "platform/system/Clock.h"
#include "platform/window/Display.h"
#include "platform/window/Messages.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"
#include "platform/window/WindowPresent.h"

namespace {

// Colours are 0xRRGGBB, the layout that the blending in Glyph takes apart by shifts of 16, 8 and
// 0.
constexpr std::uint32_t kFace = 0xF0F0F0;
constexpr std::uint32_t kText = 0x000000;
constexpr std::uint32_t kGrey = 0x909090;
constexpr std::uint32_t kEdge = 0x707070;
constexpr std::uint32_t kFocus = 0x3060C0;

// The memory picture and the dialog's font.
class Canvas {
public:
    Canvas() {
        dc_ = platform::CreateCompatibleDC(platform::HDC{});
        // The negative height asks for a character height of 12 pixels rather than a cell height;
        // 400 is normal weight and 128 the Shift-JIS character set.
        font_ = platform::CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0,
                                      SJIS("ＭＳ Ｐゴシック"));
        // The font must be selected before the measuring below, which works on whatever font the
        // context holds. The previous font is kept for the destructor.
        if (dc_ && font_) old_ = platform::SelectObject(dc_, font_);
        platform::TEXTMETRICA tm{};
        if (dc_ && platform::GetTextMetricsA(dc_, &tm)) lineHeight_ = tm.tmHeight;
        if (lineHeight_ <= 0) lineHeight_ = 12;
        // The dialog base units: the average width of the Latin letters
        // and the cell height.
        const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        const int width = TextWidth(letters);
        // Adding 26, half of the 52 letters, rounds to the nearest pixel: a width of 340 gives 366
        // / 52 = 7. A width of 0 means that nothing could be measured, and 6 is used.
        baseX_ = width > 0 ? (width + 26) / 52 : 6;
        baseY_ = lineHeight_;
    }
    // A font must not be deleted while a context holds it, so the old one is selected back and the
    // context is deleted first.
    ~Canvas() {
        if (dc_ && old_) platform::SelectObject(dc_, old_);
        if (dc_) platform::DeleteDC(dc_);
        if (font_) platform::DeleteObject(font_);
    }
    // Four horizontal dialog units make one base width, and eight vertical ones make one base
    // height. With bases 6 and 12, the dialog's 239 x 205 units become 358 x 307 pixels, rounded
    // down.
    int X(int du) const { return du * baseX_ / 4; }
    int Y(int du) const { return du * baseY_ / 8; }
    // Until this is called the size is 0 and clipping discards all drawing, though text can
    // already be measured.
    void Resize(int w, int h) {
        width_ = w;
        height_ = h;
        pixels_.assign(static_cast<std::size_t>(w) * h, kFace);
    }
    void Clear() { std::fill(pixels_.begin(), pixels_.end(), kFace); }
    // Clips to the picture, so rectangles partly or wholly outside are allowed.
    void Fill(int x, int y, int w, int h, std::uint32_t c) {
        for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
            for (int i = std::max(0, x); i < std::min(width_, x + w); ++i)
                pixels_[static_cast<std::size_t>(j) * width_ + i] = c;
    }
    void Frame(int x, int y, int w, int h, std::uint32_t c) {
        Fill(x, y, w, 1, c);
        Fill(x, y + h - 1, w, 1, c);
        Fill(x, y, 1, h, c);
        Fill(x + w - 1, y, 1, h, c);
    }
    // CP932 text; "&&" shows "&", a lone "&" marks a mnemonic and is not
    // drawn; "\n" starts a new line. Answers the width of the last line.
    int Text(int x, int y, const std::string& text, std::uint32_t color, int wrap = 0) {
        int pen = x;
        for (std::size_t i = 0; i < text.size(); ++i) {
            unsigned code = static_cast<unsigned char>(text[i]);
            if (code == '&' && i + 1 < text.size() && text[i + 1] == '&') {
                // Skips the second "&" and leaves code as "&", which is then drawn once.
                ++i;
            } else if (code == '&') {
                continue;
            } else if (code == '\n') {
                pen = x;
                y += lineHeight_;
                continue;
            } else if (((code >= 0x81 && code <= 0x9F) || (code >= 0xE0 && code <= 0xFC)) &&
                       i + 1 < text.size()) {
                // A CP932 lead byte takes the next byte with it: 0x82 and 0xA0 become 0x82A0. A
                // lead byte at the very end of the text is passed on alone.
                code = code * 256 + static_cast<unsigned char>(text[++i]);
            }
            // The character is measured before it is drawn, because the wrap has to be decided
            // first. With x 10, wrap 100, the pen at 105 and an advance of 12, 117 exceeds 110 and
            // the character starts the next line.
            const int advance = Glyph(code, pen, y, color, true);
            if (wrap > 0 && pen + advance > x + wrap) {
                pen = x;
                y += lineHeight_;
            }
            pen += Glyph(code, pen, y, color, false);
        }
        return pen - x;
    }
    // Measures byte by byte, so it suits single-byte text only. The constructor uses it for the
    // Latin letters.
    int TextWidth(const std::string& text) {
        int w = 0;
        for (char c : text) w += Glyph(static_cast<unsigned char>(c), 0, 0, 0, true);
        return w;
    }
    void Show(platform::WindowHandle window) {
        platform::BitBlt(window, 0, 0, width_, height_,
                         reinterpret_cast<const std::uint8_t*>(pixels_.data()), width_ * 4, width_,
                         height_, 0, 0);
    }
    int LineHeight() const { return lineHeight_; }

private:
    // Draws one character at the pen (unless only measuring); its advance.
    int Glyph(unsigned code, int pen, int top, std::uint32_t color, bool measure) {
        // Without a context every advance is 0 and no text appears, but the boxes can still be
        // drawn.
        if (!dc_) return 0;
        platform::GLYPHMETRICS gm{};
        // Each pair is a fixed-point number as fraction and whole part, so {0, 1} is 1.0 and the
        // outline is not transformed.
        const platform::MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        // The first call has no buffer and only answers the size needed and the metrics; the
        // second one fetches the bitmap.
        const std::uint32_t size =
            platform::GetGlyphOutlineA(dc_, code, platform::GGO_GRAY8_BITMAP, &gm, 0, nullptr,
                                       &identity);
        if (size == platform::GDI_ERROR) return 0;
        // A size of 0 is a character without ink, such as a space, which still moves the pen.
        if (measure || size == 0) return gm.gmCellIncX;
        std::vector<std::uint8_t> bits(size);
        if (platform::GetGlyphOutlineA(dc_, code, platform::GGO_GRAY8_BITMAP, &gm, size,
                                       bits.data(), &identity) == platform::GDI_ERROR)
            return gm.gmCellIncX;
        // Bitmap rows are padded to multiples of four bytes: a glyph 9 pixels wide has rows of 12.
        const int pitch = (static_cast<int>(gm.gmBlackBoxX) + 3) & ~3;
        // The baseline is taken at four fifths of the line height, which puts it 9 pixels below
        // the top for a height of 12.
        const int baseline = top + lineHeight_ * 4 / 5;
        for (int j = 0; j < static_cast<int>(gm.gmBlackBoxY); ++j)
            for (int i = 0; i < static_cast<int>(gm.gmBlackBoxX); ++i) {
                const int level = bits[static_cast<std::size_t>(j) * pitch + i];
                if (level == 0) continue;
                // The glyph origin counts to the right from the pen and upwards from the baseline,
                // hence the plus here and the minus for y.
                const int px = pen + gm.gmptGlyphOrigin.x + i;
                const int py = baseline - gm.gmptGlyphOrigin.y + j;
                // Besides protecting the pixel array, this lets callers measure a text by drawing
                // it far outside the picture.
                if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
                std::uint32_t& d = pixels_[static_cast<std::size_t>(py) * width_ + px];
                // Coverage runs from 0 to 64, where 64 gives the pure text colour. Black at level
                // 32 over 0xF0 gives (240 * 32 + 0) / 64 = 120.
                auto mix = [level](std::uint32_t a, std::uint32_t b, int shift) {
                    const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
                    return static_cast<std::uint32_t>((ca * (64 - level) + cb * level) / 64)
                           << shift;
                };
                d = mix(d, color, 16) | mix(d, color, 8) | mix(d, color, 0);
            }
        return gm.gmCellIncX;
    }

    platform::HDC dc_{};
    platform::HFONT font_{};
    platform::HFONT old_{};
    int lineHeight_ = 12;
    int baseX_ = 6;
    int baseY_ = 12;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

struct Box {
    int x, y, w, h;
    // The point is relative to the control's own corner, so only the size is compared. The right
    // and bottom edges lie outside.
    bool Hits(QelSDK::GUIPOINT p) const { return p.x >= 0 && p.y >= 0 && p.x < w && p.y < h; }
};

class PushListener : public QelSDK::ButtonListener {
public:
    PushListener(Canvas& canvas, Box box, std::string text, const bool& focused)
        : canvas_(canvas), box_(box), text_(std::move(text)), focused_(focused) {}
    bool HitTest(QelSDK::GUIPOINT p) override { return box_.Hits(p); }
    void Draw(QelSDK::GUIPOINT, QelSDK::CRenderDevice*) override {
        canvas_.Fill(box_.x, box_.y, box_.w, box_.h, 0xE4E4E4);
        canvas_.Frame(box_.x, box_.y, box_.w, box_.h, focused_ ? kFocus : kEdge);
        // Drawing at -10000 paints nothing and answers the width needed for centring. A box 150
        // wide with a text of 60 starts the text 45 pixels in.
        const int width = canvas_.Text(-10000, -10000, text_, kText);
        canvas_.Text(box_.x + (box_.w - width) / 2, box_.y + (box_.h - canvas_.LineHeight()) / 2,
                     text_, kText);
    }

private:
    Canvas& canvas_;
    Box box_;
    std::string text_;
    // A reference, so that the flag Run updates on each pass shows without telling the listener.
    const bool& focused_;
};

class CheckListener : public QelSDK::CheckButtonListener {
public:
    CheckListener(Canvas& canvas, Box box, std::string text, bool radio, const bool& enabled,
                  const bool& focused)
        : canvas_(canvas), box_(box), text_(std::move(text)), radio_(radio),
          enabled_(enabled), focused_(focused) {}
    bool HitTest(QelSDK::GUIPOINT p, bool) override { return box_.Hits(p); }
    void Draw(QelSDK::GUIPOINT, QelSDK::CRenderDevice*, bool checked) override {
        // The mark is a square of at most 11 pixels, centred in the box's height: a box 15 high
        // gets it 2 pixels down. The fill for a checked state is inset by 3 on each side, which
        // leaves 5 x 5.
        const int s = std::min(box_.h, 11);
        const int top = box_.y + (box_.h - s) / 2;
        const std::uint32_t ink = enabled_ ? kText : kGrey;
        canvas_.Fill(box_.x, top, s, s, 0xFFFFFF);
        canvas_.Frame(box_.x, top, s, s, enabled_ ? kEdge : kGrey);
        if (checked) canvas_.Fill(box_.x + 3, top + 3, s - 6, s - 6, radio_ ? 0x202020 : ink);
        canvas_.Text(box_.x + s + 4, box_.y + (box_.h - canvas_.LineHeight()) / 2, text_, ink);
        if (focused_) canvas_.Frame(box_.x + s + 2, box_.y, box_.w - s - 2, box_.h, kFocus);
    }

private:
    Canvas& canvas_;
    Box box_;
    std::string text_;
    bool radio_;
    const bool& enabled_;
    const bool& focused_;
};

// Kind 0 has a button, kinds 1 and 2 have a check part, and group boxes and the help field have
// neither and are painted by Run itself.
struct Control {
    CStartupDialog::Control source;
    Box box;
    std::unique_ptr<QelSDK::CGUIButton> button;
    std::unique_ptr<QelSDK::CGUICheckButton> check;
    bool enabled = true;
    bool focused = false;
};

}  // namespace

bool CStartupDialogWindow::HasDisplay() { return platform::HasVisibleDisplay(); }

int CStartupDialogWindow::Run(
    const std::function<void(platform::WindowHandle window, int pass)>& beforePass) {
    // The canvas comes first because the window size follows from its font. Being declared before
    // the controls, it is also destroyed after the listeners that refer to it.
    Canvas canvas;
    const int width = canvas.X(CStartupDialog::kWidthDu);
    const int height = canvas.Y(CStartupDialog::kHeightDu);
    canvas.Resize(width, height);

    QelSDK::CWindow window;
    // Closing only sets the dialog's result. The current pass runs to its end, and then the loop
    // condition stops.
    window.AddHandler(platform::WM_CLOSE, [this](const QelSDK::WINDOWMESSAGE&) {
        dialog_.OnClose();
        return 0;
    });
    window.SetPosition((platform::GetSystemMetrics(platform::SM_CXSCREEN) - width) / 2,
                       (platform::GetSystemMetrics(platform::SM_CYSCREEN) - height) / 2);
    // A window that cannot be made counts as a closed dialog, so the caller gets 16 and no
    // settings are written.
    if (window.Create(0, SJIS("起動設定"), width, height) != 0) {
        dialog_.OnClose();
        return dialog_.GetResult();
    }
    window.Show();

    auto input = std::make_shared<QelSDK::CInputDriverWindowsMSG>(window.GetHandle());
    QelSDK::CMouse mouse;
    QelSDK::CKeybord keybord;
    mouse.Initialize(input);
    keybord.Initialize(input);

    std::vector<std::unique_ptr<Control>> controls;
    std::vector<int> order;  // the focus order: controls that take it
    // The manager is given raw pointers to the parts. Declared after the controls, it is destroyed
    // before them.
    QelSDK::CGUIManager manager;
    manager.SetInput(&keybord, &mouse, nullptr);
    for (const CStartupDialog::Control& c : CStartupDialog::Controls()) {
        auto control = std::make_unique<Control>();
        control->source = c;
        control->box = Box{canvas.X(c.x), canvas.Y(c.y), canvas.X(c.width), canvas.Y(c.height)};
        control->enabled = !dialog_.IsDisabled(c.id);
        const std::string text = QelSDK::ToSjis(c.text);
        // The listeners keep references to this object's flags. It lives on the heap, so its
        // address stays valid when the owning pointer moves into the vector and when the vector
        // grows.
        Control& ref = *control;
        if (c.kind == 0) {
            control->button = std::make_unique<QelSDK::CGUIButton>();
            control->button->SetListener(
                std::make_shared<PushListener>(canvas, control->box, text, ref.focused));
            control->button->SetPosition(control->box.x, control->box.y);
            manager.AddParts(c.id, control->button.get());
            order.push_back(c.id);
        } else if (c.kind == 1 || c.kind == 2) {
            control->check = std::make_unique<QelSDK::CGUICheckButton>();
            control->check->SetListener(std::make_shared<CheckListener>(
                canvas, control->box, text, c.kind == 1, ref.enabled, ref.focused));
            control->check->SetCheck(dialog_.IsChecked(c.id));
            control->check->SetEnable(control->enabled);
            control->check->SetPosition(control->box.x, control->box.y);
            manager.AddParts(c.id, control->check.get());
            // A disabled radio is left out of the order, so Tab passes over it.
            if (control->enabled) order.push_back(c.id);
        }
        controls.push_back(std::move(control));
    }
    auto find = [&controls](int id) -> Control* {
        for (auto& c : controls)
            if (c->source.id == id) return c.get();
        return nullptr;
    };
    int focus = dialog_.GetFocus();
    int radioClicked = 0;
    int command = 0;
    // The callback only notes what happened. The loop acts on it after the manager's update, in a
    // fixed order, so a start command sees the boxes as they stand in the same pass.
    manager.SetCallback([&](int id, int code) {
        Control* c = find(id);
        if (!c) return;
        if (code == QelSDK::GUI_FOCUS_GAINED) focus = id;
        if (code == QelSDK::GUI_CLICKED) command = id;
        // Only radios are noted here. The check boxes are read directly on each pass.
        if (code == QelSDK::GUI_CHECK_TOGGLED && c->source.kind == 1) radioClicked = id;
    });
    manager.SetFocus(focus);

    for (int pass = 0; dialog_.GetResult() == CStartupDialog::kRunning; ++pass) {
        if (beforePass) beforePass(window.GetHandle(), pass);
        platform::Message m;
        bool quit = false;
        // All waiting messages are dispatched before the mouse and keyboard are updated for this
        // pass.
        while (platform::PeekMessage(m)) {
            if (m.message == platform::WM_QUIT) quit = true;
            platform::TranslateMessage(m);
            platform::DispatchMessage(m);
        }
        if (quit) dialog_.OnClose();  // SIGINT and SIGTERM
        mouse.Update();
        keybord.Update();
        // Enter and Escape act as OK and Cancel whichever control has the focus. Enter stores the
        // states that were taken over up to the previous pass.
        if (keybord.IsKeyPressed(platform::VK_RETURN)) dialog_.OnCommand(CStartupDialog::kIdOk);
        if (keybord.IsKeyPressed(platform::VK_ESCAPE)) dialog_.OnCommand(CStartupDialog::kIdCancel);
        if (keybord.IsKeyPressed(platform::VK_TAB) && !order.empty()) {
            std::size_t at = 0;
            while (at < order.size() && order[at] != focus) ++at;
            // The remainder wraps the order round: with all 15 controls enabled, Tab on the last
            // one (1018, index 14) gives 15 % 15 = 0, the start button.
            focus = order[(at + 1) % order.size()];
            manager.SetFocus(focus);
        }
        manager.Update();
        // The check boxes hold their own state; a radio unchecks the others.
        for (auto& c : controls)
            if (c->check && c->source.kind == 2) dialog_.SetChecked(c->source.id, c->check->IsCheck());
        // The dialog settles the group first, and the loop below copies its answer to all three
        // radio parts. A click on the radio already chosen therefore cannot leave it unchecked.
        if (radioClicked != 0) dialog_.ClickRadio(radioClicked);
        radioClicked = 0;
        for (auto& c : controls)
            if (c->check && c->source.kind == 1) c->check->SetCheck(dialog_.IsChecked(c->source.id));
        // Runs after the states were copied to the dialog, because OK writes the settings from
        // there.
        if (command != 0) dialog_.OnCommand(command);
        command = 0;
        // The help field follows the pointer (WM_SETCURSOR with a move).
        int under = 0;
        // This point is in window coordinates, unlike the one Box::Hits receives, so the box
        // position takes part in the test. Group boxes and the help field are passed over; above
        // them under stays 0 and the help text is cleared.
        const QelSDK::GUIPOINT p{mouse.GetX(), mouse.GetY()};
        for (auto& c : controls)
            if ((c->button || c->check) && p.x >= c->box.x && p.y >= c->box.y &&
                p.x < c->box.x + c->box.w && p.y < c->box.y + c->box.h)
                under = c->source.id;
        dialog_.OnMouseOver(under);

        canvas.Clear();
        for (auto& c : controls) {
            // Has to be set before manager.Draw, since the listeners read the flag while they
            // draw.
            c->focused = c->source.id == focus;
            if (c->source.kind == 3) {
                // The frame begins half a line below the top, so that its upper edge runs through
                // the middle of the title.
                canvas.Frame(c->box.x, c->box.y + canvas.LineHeight() / 2, c->box.w,
                             c->box.h - canvas.LineHeight() / 2, kEdge);
                const std::string title = QelSDK::ToSjis(c->source.text);
                const int w = canvas.Text(-10000, -10000, title, kText);
                // Wipes the edge behind the title with 2 pixels to spare on both sides: the patch
                // starts at 6 and is w + 4 wide, the text starts at 8.
                canvas.Fill(c->box.x + 6, c->box.y, w + 4, canvas.LineHeight(), kFace);
                canvas.Text(c->box.x + 8, c->box.y, title, kText);
            } else if (c->source.kind == 4) {
                canvas.Text(c->box.x, c->box.y, dialog_.GetHelpText(), kText, c->box.w);
            }
        }
        // Comes after the group boxes so that the controls lie over their frames. No device is
        // needed, because the listeners draw into the canvas.
        manager.Draw(nullptr);
        canvas.Show(window.GetHandle());
        // Gives up the processor between passes and limits the loop to roughly 60 passes a second.
        platform::Sleep(16);
    }
    return dialog_.GetResult();
}
