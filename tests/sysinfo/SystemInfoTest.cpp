// The operating-system and processor sections of the support report, over
// an injected registry, version and processor identification.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Auxiliary/Windows/QelCPUID.h"
#include "QelSDK/Auxiliary/Windows/QelSystemInfo.h"
#include "platform/system/Processor.h"
#include "platform/system/Registry.h"
#include "platform/system/SystemVersion.h"

using namespace QelSDK;
using platform::RegistryRoot;

namespace {

constexpr const char* kNtKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* kCpuKey = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
// The report is compared byte for byte, so the two blanks, the number of dashes and the CRLF are
// all part of the expectation.
const std::string kWindowsHeading =
    "Windows  Caps-------------------------------------------------------------------\r\n";
const std::string kCpuHeading =
    "CPU  Caps-------------------------------------------------------------------\r\n";

// Feeds the report from three replaceable sources: the memory registry, the version hook and the
// CPUID hook. Both hooks capture the fixture and read its members at the time of the call, so a
// test can change major_ or edx1_ after SetUp and the next report shows it.
class Report : public ::testing::Test {
protected:
    void SetUp() override {
        registry_ = std::make_shared<platform::MemoryRegistry>();
        platform::SetRegistry(registry_);
        platform::SetVersionHook([this](platform::OSVERSIONINFO* info) {
            info->majorVersion = major_;
            info->minorVersion = minor_;
            info->buildNumber = build_;
            info->platformId = platformId_;
            return true;
        });
        // Only the EDX words of leaf 1 and leaf 0x80000001 come from the test. Other leaves,
        // including 0 and 0x80000000, answer all zeros, so a feature check that first asked for
        // the highest supported leaf would find no features here.
        platform::SetCpuIdHook([this](std::uint32_t leaf, platform::CpuIdResult* r) {
            if (!hasCpuId_) return false;
            *r = platform::CpuIdResult{0, 0, 0,
                                       leaf == 1             ? edx1_
                                       : leaf == 0x80000001u ? edxExt_
                                                             : 0};
            return true;
        });
    }
    // The hooks hold a pointer to this fixture, which is destroyed after the test, so they must be
    // removed here or a later call would use a dead object.
    void TearDown() override {
        platform::SetRegistry(nullptr);
        platform::SetVersionHook(nullptr);
        platform::SetCpuIdHook(nullptr);
    }
    // Starts from empty text, so the result is exactly what the section adds.
    std::string Windows() {
        std::string text;
        GetWindowsCaps(text);
        return text;
    }
    std::string Cpu() {
        std::string text;
        GetCPUCaps(text);
        return text;
    }

    std::shared_ptr<platform::MemoryRegistry> registry_;
    // Defaults for tests that do not care: an NT system, version 6.1, build 2600, which is below
    // the limit from which builds are shown as 0.
    std::uint32_t major_ = 6, minor_ = 1, build_ = 2600;
    std::uint32_t platformId_ = platform::VER_PLATFORM_WIN32_NT;
    bool hasCpuId_ = true;
    std::uint32_t edx1_ = 0, edxExt_ = 0;
};

TEST_F(Report, WindowsSectionHasProductServicePackVersionAndDirectX) {
    registry_->SetString(RegistryRoot::LocalMachine, kNtKey, "ProductName", SJIS("デビアン 12"));
    registry_->SetString(RegistryRoot::LocalMachine, kNtKey, "CSDVersion", "Service Pack 1");
    registry_->SetString(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\DirectX", "Version",
                         "4.09.00.0904");
    // The earlier text must survive, since the sections append to one growing report instead of
    // replacing it.
    std::string text = "before\r\n";
    GetWindowsCaps(text);
    EXPECT_EQ(text, "before\r\n" + kWindowsHeading + SJIS("デビアン 12") +
                        "\r\n"
                        "Service Pack 1\r\n"
                        "Bulid 2600 Ver 6.1\r\n"
                        "DirectX Ver 4.09.00.0904\r\n");
}

TEST_F(Report, MissingValuesLeaveOutTheirLinesAndTheSectionEndsAfterTheVersion) {
    // No product key, no DirectX: only the heading and the version line,
    // and no diagnostic provider adds anything after it.
    build_ = 76;
    EXPECT_EQ(Windows(), kWindowsHeading + "Bulid 76 Ver 6.1\r\n");
}

struct BuildCase {
    std::uint32_t build;
    const char* line;
};

void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.build; }

class ReportBuild : public Report, public ::testing::WithParamInterface<BuildCase> {};

// The limit is exact: 2999 is printed and 3000 becomes 0. The case 0x80000000 is negative when
// taken as a signed int, so a signed comparison with 3000 would let it through; it must show as 0
// too.
TEST_P(ReportBuild, BuildNumbersFromThreeThousandShowAsZero) {
    build_ = GetParam().build;
    major_ = 10;
    minor_ = 0;
    EXPECT_EQ(Windows(), kWindowsHeading + GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Builds, ReportBuild,
                         ::testing::Values(BuildCase{2999, "Bulid 2999 Ver 10.0\r\n"},
                                           BuildCase{3000, "Bulid 0 Ver 10.0\r\n"},
                                           BuildCase{19045, "Bulid 0 Ver 10.0\r\n"},
                                           BuildCase{0x80000000u, "Bulid 0 Ver 10.0\r\n"}));

TEST_F(Report, NinetyFiveFamilyReadsTheWindowsKey) {
    platformId_ = platform::VER_PLATFORM_WIN32_WINDOWS;
    // Both product keys are filled, so only the platform id decides which name appears, and a read
    // from the NT key would show at once.
    registry_->SetString(RegistryRoot::LocalMachine, kNtKey, "ProductName", "NT product");
    registry_->SetString(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                         "ProductName", "Windows 98");
    build_ = 2222;
    major_ = 4;
    // A minor version of 10 must print as "4.10", both digits kept.
    minor_ = 10;
    EXPECT_EQ(Windows(), kWindowsHeading + "Windows 98\r\nBulid 2222 Ver 4.10\r\n");
}

TEST_F(Report, UnknownPlatformReadsNoProduct) {
    platformId_ = platform::VER_PLATFORM_WIN32s;
    // The NT name is there to be found, yet it must not appear: the platform id belongs to neither
    // family, so the product line is left out and the version line remains.
    registry_->SetString(RegistryRoot::LocalMachine, kNtKey, "ProductName", "NT product");
    EXPECT_EQ(Windows(), kWindowsHeading + "Bulid 2600 Ver 6.1\r\n");
}

TEST_F(Report, ProcessorSectionHasVendorNameClockAndFeatures) {
    registry_->SetString(RegistryRoot::LocalMachine, kCpuKey, "VendorIdentifier", "GenuineIntel");
    registry_->SetString(RegistryRoot::LocalMachine, kCpuKey, "ProcessorNameString",
                         "Intel(R) Core(TM) i7 CPU 920 @ 2.67GHz");
    // Stored beside ProcessorNameString to show which one wins: the identifier must not appear
    // while the proper name exists.
    registry_->SetString(RegistryRoot::LocalMachine, kCpuKey, "Identifier", "x86 Family 6");
    registry_->SetDword(RegistryRoot::LocalMachine, kCpuKey, "~MHz", 2667);
    // Every feature name is followed by a blank, also the last one, which is why the expected line
    // ends in "SSE2 " before the CRLF.
    edx1_ = CPUFEATURE_MMX | CPUFEATURE_SSE | CPUFEATURE_SSE2;
    EXPECT_EQ(Cpu(), kCpuHeading +
                         "VendorID GenuineIntel\r\n"
                         "CPUName Intel(R) Core(TM) i7 CPU 920 @ 2.67GHz\r\n"
                         "CPUClock 2667 MHz\r\n"
                         "MMX SSE SSE2 \r\n");
}

TEST_F(Report, ProcessorNameFallsBackToTheIdentifier) {
    registry_->SetString(RegistryRoot::LocalMachine, kCpuKey, "Identifier",
                         "x86 Family 6 Model 26 Stepping 5");
    // The first CRLF ends the name line and the second is the feature line, which is written even
    // when it lists nothing. Vendor and clock have no stored value, so their lines are missing
    // altogether.
    EXPECT_EQ(Cpu(), kCpuHeading + "CPUName x86 Family 6 Model 26 Stepping 5\r\n\r\n");
}

TEST_F(Report, ClockThatIsNotANumberIsLeftOut) {
    // The value has the right name but is stored as a string, so the numeric read fails and no
    // clock line with a stale or zero number may appear.
    registry_->SetString(RegistryRoot::LocalMachine, kCpuKey, "~MHz", "fast");
    EXPECT_EQ(Cpu(), kCpuHeading + "\r\n");
}

// edx1 is what the hook returns for leaf 1 and edxExt for leaf 0x80000001. With hasCpuId false the
// hook reports failure and delivers neither.
struct FeatureCase {
    const char* name;
    bool hasCpuId;
    std::uint32_t edx1, edxExt;
    const char* line;
};

void PrintTo(const FeatureCase& c, std::ostream* os) { *os << c.name; }

class ReportFeatures : public Report, public ::testing::WithParamInterface<FeatureCase> {};

TEST_P(ReportFeatures, FeatureLineListsWhatTheProcessorConfirms) {
    hasCpuId_ = GetParam().hasCpuId;
    edx1_ = GetParam().edx1;
    edxExt_ = GetParam().edxExt;
    EXPECT_EQ(Cpu(), kCpuHeading + GetParam().line);
}

// OtherBitsOnly sets every bit except the tested ones, so a mask that is too wide or applied to
// the wrong word would list a feature. NoInstruction has all bits set but the hook fails, so the
// line must stay empty.
INSTANTIATE_TEST_SUITE_P(
    Features, ReportFeatures,
    ::testing::Values(
        FeatureCase{"All", true, 0xFFFFFFFFu, 0xFFFFFFFFu, "MMX SSE SSE2 3DNow En3DNow \r\n"},
        FeatureCase{"NoSse2", true, CPUFEATURE_MMX | CPUFEATURE_SSE,
                    CPUFEATURE_3DNOW | CPUFEATURE_EN3DNOW, "MMX SSE 3DNow En3DNow \r\n"},
        FeatureCase{"ExtendedOnly", true, 0, CPUFEATURE_EN3DNOW, "En3DNow \r\n"},
        FeatureCase{"OtherBitsOnly", true, ~(CPUFEATURE_MMX | CPUFEATURE_SSE | CPUFEATURE_SSE2),
                    ~(CPUFEATURE_3DNOW | CPUFEATURE_EN3DNOW), "\r\n"},
        FeatureCase{"NoInstruction", false, 0xFFFFFFFFu, 0xFFFFFFFFu, "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// With only the SSE bit set, asking for SSE and SSE2 together must fail, which a plain test for a
// non-zero result would get wrong. The second argument picks the extended word; that is 0 here, so
// the same mask finds nothing there.
TEST_F(Report, FeatureNeedsEveryBitOfItsMask) {
    edx1_ = CPUFEATURE_SSE;
    EXPECT_TRUE(HasCPUFeature(CPUFEATURE_SSE, false));
    EXPECT_FALSE(HasCPUFeature(CPUFEATURE_SSE | CPUFEATURE_SSE2, false));
    EXPECT_FALSE(HasCPUFeature(CPUFEATURE_SSE, true));
}

}  // namespace
