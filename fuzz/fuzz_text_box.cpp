// Text-box editing over arbitrary bytes: a save comment loaded from data
// and the typed text of any frame may hold any bytes, lone lead bytes
// included. Whatever the edits, the caret stays inside the text and an
// edited text keeps to the limit.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzQuiet.h"
#include "QelSDK/Etc/Gui/QelGUITextBox.h"

namespace {

class Check : public QelSDK::TextBoxListener {
public:
    void Draw(QelSDK::GUIPOINT, const std::string& text, int caret,
              QelSDK::CRenderDevice*) override {
        if (caret < 0 || static_cast<std::size_t>(caret) > text.size()) __builtin_trap();
    }
};

// Reads the next byte, 0 past the end.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool More() const { return at < size; }
    int Next() { return at < size ? data[at++] : 0; }
    std::string Take(std::size_t n) {
        n = n < size - at ? n : size - at;
        std::string out(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return out;
    }
};

const int kKeys[] = {13, 37, 39, 46, 8, 40};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in{data, size};
    QelSDK::CGUITextBox box;
    box.SetCallback([](int, int) {});
    box.SetListener(std::make_shared<Check>());
    box.SetText(in.Take(static_cast<std::size_t>(in.Next())));
    box.Activate({});
    int limit = 30;
    while (in.More()) {
        int op = in.Next();
        switch (op % 5) {
            case 0: {
                // A backspace at the start changes nothing, not even a text
                // longer than the limit; every other typed text is cut.
                std::string typed = in.Take(static_cast<std::size_t>(in.Next() % 8));
                box.Text(typed);
                if (typed != "\b" &&
                    box.GetText().size() > static_cast<std::size_t>(limit < 0 ? 0 : limit))
                    __builtin_trap();
                break;
            }
            case 1:
                box.KeyDown(kKeys[(op / 5) % 6]);
                break;
            case 2:
                limit = in.Next() - 16;
                box.SetMaxLength(limit);
                break;
            case 3:
                box.Activate({});
                break;
            default:
                box.Draw({}, nullptr);
                break;
        }
    }
    box.Draw({}, nullptr);
    return 0;
}
