// Reading registry values: strings of every stored shape, numbers, and the
// misuse reports.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Auxiliary/Windows/QelRegistry.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"
#include "platform/system/Registry.h"

using namespace QelSDK;
using platform::RegistryRoot;

namespace {

constexpr const char* kKey = "SOFTWARE\\Test\\Values";

// Puts a fresh in-memory registry behind CRegistry for each test. The fixture keeps its own shared
// pointer, so a test can go on adding keys and values after SetRegistry has received the registry.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        registry_ = std::make_shared<platform::MemoryRegistry>();
        platform::SetRegistry(registry_);
    }
    // GoogleTest runs this even when an ASSERT ended the test body early, so the reset is not
    // skipped on that path.
    void TearDown() override { platform::SetRegistry(nullptr); }
    std::shared_ptr<platform::MemoryRegistry> registry_;
};

// One stored value and what ReadString must make of it: result is its return code, and value is
// what the output string must hold afterwards, on failure too.
struct StringCase {
    const char* name;
    std::uint32_t type;
    // A std::string carries its own length, so the raw bytes may hold zeros anywhere and may end
    // with or without one.
    std::string stored;
    int result;
    std::string value;
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }

class RegistryString : public Registry, public ::testing::WithParamInterface<StringCase> {};

TEST_P(RegistryString, ReadsWhatWasStored) {
    registry_->SetValue(RegistryRoot::LocalMachine, kKey, "Value", GetParam().type,
                        GetParam().stored);
    CRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_LOCAL_MACHINE_INDEX, kKey), 0);
    // The preset text tells two outcomes apart: a refused type (result 2) must leave it alone,
    // while a stored value of size zero must replace it with an empty string.
    std::string value = "unchanged";
    EXPECT_EQ(reg.ReadString("Value", value), GetParam().result);
    EXPECT_EQ(value, GetParam().value);
}

// The explicit lengths matter, because a plain literal would be cut at its first zero. "abc\0"
// with length 4 keeps its terminator, while plain "abc" stores three bytes without one. InnerZero
// stores the six bytes a, b, 0, c, d, 0, and the read stops at the first zero, giving "ab".
INSTANTIATE_TEST_SUITE_P(
    Shapes, RegistryString,
    ::testing::Values(
        StringCase{"Terminated", platform::REG_SZ, std::string("abc\0", 4), 0, "abc"},
        StringCase{"WithoutTerminator", platform::REG_SZ, "abc", 0, "abc"},
        StringCase{"SizeZero", platform::REG_SZ, "", 0, ""},
        StringCase{"OnlyTerminator", platform::REG_SZ, std::string("\0", 1), 0, ""},
        StringCase{"InnerZero", platform::REG_SZ, std::string("ab\0cd\0", 6), 0, "ab"},
        StringCase{"TwoByteCharacters", platform::REG_SZ, std::string("\x93\xfa\x96\x7b\0", 5), 0,
                   "\x93\xfa\x96\x7b"},
        StringCase{"Number", platform::REG_DWORD, std::string(4, '\1'), 2, "unchanged"},
        StringCase{"Binary", platform::REG_BINARY, "abc", 2, "unchanged"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Registry, MissingValueAnswersOne) {
    // The key exists but holds no values, so Open succeeds and the 1 below comes from the read
    // itself.
    registry_->AddKey(RegistryRoot::LocalMachine, kKey);
    CRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_LOCAL_MACHINE_INDEX, kKey), 0);
    std::string text;
    int number = 5;
    EXPECT_EQ(reg.ReadString("Missing", text), 1);
    EXPECT_EQ(reg.ReadDWORD("Missing", number), 1);
    EXPECT_EQ(number, 5);
}

// A key whose value changes between the size query and the read.
class GrowingKey : public platform::RegistryKey {
public:
    // Plays both steps of a registry read. Without a buffer it reports a size of 4 and success;
    // with one it reports 400 bytes and ERROR_MORE_DATA, however large the buffer is, so a retry
    // with more room would fail as well.
    long QueryValue(std::string_view, std::uint32_t* type, void* data,
                    std::uint32_t* size) override {
        *type = platform::REG_SZ;
        if (!data) {
            *size = 4;
            return platform::ERROR_SUCCESS;
        }
        *size = 400;
        return platform::ERROR_MORE_DATA;
    }
};

class GrowingRegistry : public platform::Registry {
public:
    // Opens every root and path successfully and hands the caller ownership of a new GrowingKey,
    // so the failure can only show up while reading.
    long OpenKey(RegistryRoot, std::string_view,
                 std::unique_ptr<platform::RegistryKey>* key) override {
        *key = std::make_unique<GrowingKey>();
        return platform::ERROR_SUCCESS;
    }
};

TEST_F(Registry, FailedSecondReadAnswersThree) {
    // Replaces the memory registry from SetUp. This has to happen before Open, since the key that
    // misbehaves comes from OpenKey.
    platform::SetRegistry(std::make_shared<GrowingRegistry>());
    CRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_LOCAL_MACHINE_INDEX, kKey), 0);
    std::string text = "unchanged";
    EXPECT_EQ(reg.ReadString("Value", text), 3);
    // The 4 bytes promised by the size query never arrived, so nothing of the half-done read may
    // reach the output.
    EXPECT_EQ(text, "unchanged");
}

TEST_F(Registry, NumbersReadLittleEndianAndOnlyAsNumbers) {
    registry_->SetDword(RegistryRoot::LocalMachine, kKey, "~MHz", 0x12345678);
    // Has the top bit set, so it checks that the 32 bits pass unchanged into a signed int:
    // 0xFFFFFFFE comes back as -2, neither clamped nor refused.
    registry_->SetDword(RegistryRoot::LocalMachine, kKey, "Big", 0xFFFFFFFEu);
    registry_->SetString(RegistryRoot::LocalMachine, kKey, "Text", "1234");
    registry_->SetValue(RegistryRoot::LocalMachine, kKey, "Short", platform::REG_DWORD, "\1\2");
    CRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_LOCAL_MACHINE_INDEX, kKey), 0);
    int value = 0;
    EXPECT_EQ(reg.ReadDWORD("~mhz", value), 0);
    EXPECT_EQ(value, 0x12345678);
    EXPECT_EQ(reg.ReadDWORD("Big", value), 0);
    EXPECT_EQ(value, -2);
    // The type is REG_DWORD but only two bytes are stored. The read answers 2, a different code
    // from the 1 given for a missing value or for data that is too long.
    EXPECT_EQ(reg.ReadDWORD("Short", value), 2);
    // Five bytes do not fit a number: the read itself fails.
    EXPECT_EQ(reg.ReadDWORD("Text", value), 1);
}

TEST_F(Registry, KeysAndNamesMatchWithoutRegardToCase) {
    registry_->SetString(RegistryRoot::LocalMachine, kKey, "ProductName", "x");
    CRegistry reg;
    // The path differs from the stored key in case and also ends with a backslash; both
    // differences must be ignored.
    ASSERT_EQ(reg.Open(HKEY_LOCAL_MACHINE_INDEX, "software\\TEST\\values\\"), 0);
    std::string text;
    EXPECT_EQ(reg.ReadString("PRODUCTNAME", text), 0);
    EXPECT_EQ(text, "x");
    // Another root holds other keys.
    EXPECT_EQ(reg.Open(HKEY_CURRENT_USER_INDEX, kKey), 1);
}

TEST_F(Registry, ReadingWithoutAnOpenKeyIsReported) {
    // Answers No to the message boxes that misuse brings up and records them, so the test can
    // count the reports and look at the text of the last one.
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    CRegistry reg;
    std::string text;
    int value = 0;
    EXPECT_EQ(reg.ReadString("x", text), 1);
    EXPECT_EQ(reg.ReadDWORD("x", value), 1);
    EXPECT_EQ(answer.Count(), 2);
    // The recorded text is in Shift-JIS, so the expected words are converted before the search.
    EXPECT_NE(answer.LastText().find(SJIS("キーを開いていません")), std::string::npos);
    // A failed open leaves no key open either.
    EXPECT_EQ(reg.Open(HKEY_LOCAL_MACHINE_INDEX, "No\\Such\\Key"), 1);
    EXPECT_EQ(reg.ReadString("x", text), 1);
    // The count goes from 2 to 3 across a failed Open and a read: a missing key is an ordinary
    // result without a box, and only the read after it is reported.
    EXPECT_EQ(answer.Count(), 3);
}

TEST_F(Registry, RootIndexOutOfRangeIsReportedAndDoesNotOpen) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    // With the key present under a valid root, the refusals below can only come from the index. A
    // missing key would answer 1 as well, so the box count is what tells a range error apart.
    registry_->AddKey(RegistryRoot::LocalMachine, kKey);
    CRegistry reg;
    EXPECT_EQ(reg.Open(4, kKey), 1);
    EXPECT_EQ(reg.Open(-1, kKey), 1);
    EXPECT_EQ(answer.Count(), 2);
    EXPECT_NE(answer.LastText().find(SJIS("範囲外のキーです")), std::string::npos);
}

}  // namespace
