// The message and choice windows over outside bytes: the input is a text
// run, a NUL byte, then a tagged data file. The run is laid out, typed at
// speed 0 to its end, commented and drawn; the file's "textwindow" and
// "selectmenu" tags are read back as resume values and drawn. The driver
// only records, and its records are dropped after every input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzQuiet.h"
#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "QelSDK/Auxiliary/QelDataTag.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "RecordingVideoCardDriver.h"
#include "scene/adv/CMenuWindow.h"
#include "scene/adv/CTextWindow.h"

namespace {

struct Screen {
    Screen() {
        QuietDiagnostics();
        QelSDK::SetVideoCardDriver(driver.get());
        QelSDK::RENDERDEVICEPARAM param;
        param.screenMode = 2;
        device.Create(driver, &param);
    }
    void Forget() {
        device.Flip();
        driver->ClearCalls();
        driver->draws.clear();
    }
    std::shared_ptr<qeltest::RecordingDriver> driver = std::make_shared<qeltest::RecordingDriver>();
    QelSDK::CRenderDevice device;
};

void TypeToTheEnd(CTextWindow& window) {
    for (int frame = 0; frame < 1000 && !window.IsPageDone(); ++frame) window.Update();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Screen screen;
    const auto* begin = reinterpret_cast<const char*>(data);
    const auto* nul = static_cast<const char*>(std::memchr(begin, 0, size));
    const std::string run(begin, nul ? nul : begin + size);

    CTextWindow window;
    window.Init(&screen.device);
    window.SetFont("gothic", 12, 24);
    window.SetSpeed(0);
    window.LayoutPage(run, "name");
    window.AddText(run);
    TypeToTheEnd(window);
    if (!window.IsPageDone()) __builtin_trap();
    if (window.GetSaveComment().size() > 63) __builtin_trap();
    window.GetPageTexts();
    window.Draw(&screen.device);
    screen.Forget();

    if (!nul) return 0;
    const std::vector<std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(nul) + 1,
                                         data + size);
    QelSDK::CDataFileParser parser;
    parser.Parse(file);
    CTextWindow restored;
    restored.Init(&screen.device);
    CMenuWindow menu;
    menu.Init(nullptr, nullptr, screen.device.GetFont(0, 12, 24), nullptr);
    for (int tags = 0; tags < 64; ++tags) {
        std::shared_ptr<QelSDK::CDataTag> tag = parser.GetNextTag();
        if (!tag) break;
        if (tag->GetName() == "textwindow") {
            restored.ReadState(*tag, 0);
            restored.Draw(&screen.device);
            restored.SetSpeed(1);
            TypeToTheEnd(restored);
            restored.Draw(&screen.device);
            restored.GetSaveComment();
        } else if (tag->GetName() == "selectmenu") {
            menu.ReadState(*tag, 0);
            if (menu.GetItems().size() > CMenuWindow::kMaxItems) __builtin_trap();
            menu.Draw(&screen.device);
        }
        screen.Forget();
    }
    return 0;
}
