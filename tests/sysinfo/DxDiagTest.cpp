// The diagnostic provider's system and display-device blocks over a tree
// of fake containers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Auxiliary/Windows/QelDxDiag.h"
#include "QelTestSupport.h"
#include "platform/system/DxDiag.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;

namespace {

// One node of the tree, with named values and child nodes. A reader takes the number of children,
// asks for a name by index, then opens the child by that name; tests set the members directly to
// make one of these steps fail.
struct FakeContainer : platform::DxDiagContainer {
    std::map<std::u16string, platform::VARIANT> props;
    // A vector keeps the order of adding, and a child's position is the index it is enumerated by.
    std::vector<std::pair<std::u16string, std::shared_ptr<FakeContainer>>> children;
    std::vector<std::uint32_t> unnamed;  // child indices whose names fail
    bool countFails = false;

    platform::HRESULT GetNumberOfChildContainers(std::uint32_t* count) override {
        // `count` is left unwritten on failure, so a caller must look at the result first.
        if (countFails) return platform::E_FAIL;
        *count = static_cast<std::uint32_t>(children.size());
        return platform::S_OK;
    }
    platform::HRESULT EnumChildContainerNames(std::uint32_t index, std::u16string* name,
                                              std::uint32_t maxLength) override {
        // Checked before the range and length tests, so a listed index fails with `E_FAIL` even
        // when the child itself is in order.
        for (std::uint32_t u : unnamed)
            if (u == index) return platform::E_FAIL;
        // A name longer than `maxLength` is refused, not cut short; one of exactly that length is
        // accepted. In either failure `name` is left as it was.
        if (index >= children.size() || children[index].first.size() > maxLength)
            return platform::E_INVALIDARG;
        *name = children[index].first;
        return platform::S_OK;
    }
    platform::HRESULT GetChildContainer(
        const std::u16string& name, std::shared_ptr<platform::DxDiagContainer>* child) override {
        // The first match wins, so a second child of the same name could be enumerated but never
        // opened. The caller shares ownership of the node.
        for (auto& [n, c] : children)
            if (n == name) {
                *child = c;
                return platform::S_OK;
            }
        return platform::E_INVALIDARG;
    }
    platform::HRESULT GetProp(const std::u16string& name, platform::VARIANT* value) override {
        auto it = props.find(name);
        if (it == props.end()) return platform::E_INVALIDARG;
        *value = it->second;
        return platform::S_OK;
    }

    // Returns the new child so that calls can be chained, as in `Add(u"0")->Text(...)`. The parent
    // holds it too, so the result may be dropped.
    std::shared_ptr<FakeContainer> Add(const std::u16string& name) {
        auto child = std::make_shared<FakeContainer>();
        children.emplace_back(name, child);
        return child;
    }
    void Text(const std::u16string& name, const std::u16string& text) {
        platform::VARIANT v;
        v.vt = platform::VT_BSTR;
        v.bstrVal = text;
        props[name] = v;
    }
};

// Both members get the same 32 bits, so the type tag alone decides the reading. 3000000000 read
// through `lVal` would come out as -1294967296, which the `ui4` case would catch.
platform::VARIANT Number(std::uint16_t vt, std::uint32_t bits) {
    platform::VARIANT v;
    v.vt = vt;
    v.lVal = static_cast<std::int32_t>(bits);
    v.ulVal = bits;
    return v;
}

TEST(DxDiag, PropertiesBecomeTextByType) {
    auto c = std::make_shared<FakeContainer>();
    c->props[u"i4"] = Number(platform::VT_I4, static_cast<std::uint32_t>(-5));
    c->props[u"ui4"] = Number(platform::VT_UI4, 3000000000u);
    platform::VARIANT yes;
    yes.vt = platform::VT_BOOL;
    yes.boolVal = true;
    c->props[u"yes"] = yes;
    platform::VARIANT no = yes;
    no.boolVal = false;
    c->props[u"no"] = no;
    // Longer than the 255 characters a property's text is cut to.
    c->Text(u"long", std::u16string(300, u'x'));
    platform::VARIANT other;
    other.vt = 5;  // a double
    c->props[u"other"] = other;

    EXPECT_EQ(GetDxDiagProperty(c, u"i4"), u"-5");
    EXPECT_EQ(GetDxDiagProperty(c, u"ui4"), u"3000000000");
    EXPECT_EQ(GetDxDiagProperty(c, u"yes"), u"true");
    EXPECT_EQ(GetDxDiagProperty(c, u"no"), u"false");
    EXPECT_EQ(GetDxDiagProperty(c, u"long"), std::u16string(255, u'x'));
    // A type with no text form and a missing property both give empty text, so a caller cannot
    // tell them apart.
    EXPECT_EQ(GetDxDiagProperty(c, u"other"), u"");
    EXPECT_EQ(GetDxDiagProperty(c, u"missing"), u"");
}

TEST(DxDiag, PropertyOfNoContainerIsReported) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    EXPECT_EQ(GetDxDiagProperty(nullptr, u"x"), u"");
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_NE(answer.LastText().find(SJIS("まだ設定されていません")), std::string::npos);
}

TEST(DxDiag, SystemInfoHasOneAlignedLinePerPropertyInCp932) {
    auto root = std::make_shared<FakeContainer>();
    auto system = root->Add(u"DxDiag_SystemInfo");
    system->Text(u"ullPhysicalMemory", u"2147483648");
    system->Text(u"szProcessorEnglish", u"Intel(R) Core(TM)2");
    // The one value outside ASCII, which makes the conversion to CP932 visible in the result.
    system->Text(u"szSystemManufacturerEnglish", u"日本のメーカー");
    // The labels are the property names without their `ull` or `sz` prefix, padded to two column
    // widths: 15 characters for the first three lines and 26 for the other five. Each width is the
    // longest label plus one space. A property that is not set still gets its line, with the
    // padding kept.
    EXPECT_EQ(GetDxDiagSystemInfo(root),
              std::string("PhysicalMemory 2147483648\r\n"
                          "UsedPageFile   \r\n"
                          "AvailPageFile  \r\n"
                          "ProcessorEnglish          Intel(R) Core(TM)2\r\n"
                          "SystemManufacturerEnglish ") +
                  SJIS("日本のメーカー") +
                  "\r\n"
                  "SystemModelEnglish        \r\n"
                  "BIOSEnglish               \r\n"
                  "PhysicalMemoryEnglish     \r\n");
    // Without the `DxDiag_SystemInfo` child the whole section is empty, rather than eight labels
    // with no values.
    EXPECT_EQ(GetDxDiagSystemInfo(std::make_shared<FakeContainer>()), "");
    EXPECT_EQ(GetDxDiagSystemInfo(nullptr), "");
}

// Labels are padded to 23 characters, one more than `DisplayMemoryLocalized`. Only the description
// varies because it is the one property the fake devices set, and the heading carries no device
// number.
std::string DeviceBlock(const std::string& description) {
    return "   device    \r\n"
           "Description            " +
           description +
           "\r\n"
           "Manufacturer           \r\n"
           "ChipType               \r\n"
           "DisplayMemoryLocalized \r\n"
           "DisplayMemoryEnglish   \r\n"
           "DriverVersion          \r\n";
}

TEST(DxDiag, TwoDisplayDevicesGiveTwoBlocks) {
    auto root = std::make_shared<FakeContainer>();
    auto devices = root->Add(u"DxDiag_DisplayDevices");
    devices->Add(u"0")->Text(u"szDescription", u"First card");
    devices->Add(u"1")->Text(u"szDescription", u"Second card");
    // Blocks follow each other in child order with nothing between them.
    EXPECT_EQ(GetDxDiagDisplayDevices(root),
              DeviceBlock("First card") + DeviceBlock("Second card"));
}

TEST(DxDiag, DevicesThatCannotBeNamedOrOpenedAreSkipped) {
    auto root = std::make_shared<FakeContainer>();
    auto devices = root->Add(u"DxDiag_DisplayDevices");
    devices->Add(u"0")->Text(u"szDescription", u"Unnamed");
    // This child has no properties, so if it were opened it would add a block with an empty
    // description, and the comparison would fail.
    devices->Add(std::u16string(300, u'n'));  // a name too long to take
    devices->Add(u"2")->Text(u"szDescription", u"Kept");
    // Index 0 now fails by name and index 1 by length, so reaching "Kept" at index 2 shows that
    // the loop goes on after a failure.
    devices->unnamed = {0};
    EXPECT_EQ(GetDxDiagDisplayDevices(root), DeviceBlock("Kept"));
    // Without a count there is nothing to walk, so even the device that was kept above is lost.
    devices->countFails = true;
    EXPECT_EQ(GetDxDiagDisplayDevices(root), "");
    EXPECT_EQ(GetDxDiagDisplayDevices(std::make_shared<FakeContainer>()), "");
}

// With no provider to create here, the blocks above can only be tested over fake containers.
TEST(DxDiag, ThisSystemHasNoProvider) {
    std::shared_ptr<platform::DxDiagProvider> provider;
    EXPECT_EQ(platform::CreateDxDiagProvider(&provider), platform::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(provider, nullptr);
}

}  // namespace
