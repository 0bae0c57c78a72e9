// The report's sources on the machine the tests run on: the processor
// instruction, /proc/cpuinfo, os-release and the kernel release.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstring>
#include <fstream>
#include <string>

#include "QelSDK/Auxiliary/Windows/QelCPUID.h"
#include "QelSDK/Auxiliary/Windows/QelSystemInfo.h"

using namespace QelSDK;

namespace {

std::string Cpu() {
    std::string text;
    GetCPUCaps(text);
    return text;
}

#if defined(__i386__) || defined(__x86_64__)
TEST(RealSystem, VendorLineMatchesTheInstructionsVendor) {
    std::uint32_t eax, ebx, ecx, edx;
    ASSERT_TRUE(GetCPUID(0, eax, ebx, ecx, edx));
    // Leaf 0 returns the twelve vendor characters in the order EBX, EDX, ECX, so "GenuineIntel"
    // arrives as "Genu", "ineI", "ntel". The thirteenth byte stays zero and ends the string.
    char vendor[13] = {};
    std::memcpy(vendor, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    std::string text = Cpu();
    if (text.find("VendorID ") == std::string::npos) GTEST_SKIP() << "no vendor_id in cpuinfo";
    EXPECT_NE(text.find(std::string("VendorID ") + vendor + "\r\n"), std::string::npos) << text;
}
#endif

#if defined(__x86_64__)
TEST(RealSystem, SixtyFourBitProcessorsHaveMmxSseAndSse2) {
    EXPECT_TRUE(HasCPUFeature(CPUFEATURE_MMX | CPUFEATURE_SSE | CPUFEATURE_SSE2, false));
    std::string text = Cpu();
    // The text ends in a line break, and starting the search at `size() - 3` steps over it. In
    // "A\r\nB\r\n", of length 6, the search starts at 3 and finds the break at 1, so the last line
    // begins at 3.
    size_t features = text.rfind("\r\n", text.size() - 3);
    ASSERT_NE(features, std::string::npos);
    EXPECT_EQ(text.compare(features + 2, 13, "MMX SSE SSE2 "), 0) << text;
}
#else
TEST(RealSystem, ProcessorsWithoutTheInstructionHaveAnEmptyFeatureLine) {
    std::string text = Cpu();
    // The first break ends the line before, the second is the empty feature line itself.
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
}
#endif

TEST(RealSystem, VersionLineComesFromTheKernelReleaseAndEndsTheSection) {
    struct utsname name;
    ASSERT_EQ(uname(&name), 0);
    // Fields that `sscanf` cannot read keep their zeros: "6.1-rc3" gives 6, 1 and patch 0.
    unsigned major = 0, minor = 0, patch = 0;
    std::sscanf(name.release, "%u.%u.%u", &major, &minor, &patch);
    // A release of 5.15.153 gives "Bulid 153 Ver 5.15", and a patch of 3000 or more is shown as 0.
    // The label must be spelled as the report writes it.
    std::string expected = "Bulid " + std::to_string(patch < 3000 ? patch : 0) + " Ver " +
                           std::to_string(major) + "." + std::to_string(minor) + "\r\n";
    std::string text;
    GetWindowsCaps(text);
    // Checked first because the unsigned subtraction below would wrap on a shorter text.
    ASSERT_GE(text.size(), expected.size());
    // No DirectX and no diagnostic provider: nothing follows the version.
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected) << text;
}

TEST(RealSystem, ProductNameComesFromOsRelease) {
    if (!std::ifstream("/etc/os-release") && !std::ifstream("/usr/lib/os-release"))
        GTEST_SKIP() << "no os-release";
    std::string text;
    GetWindowsCaps(text);
    size_t first = text.find("\r\n");
    size_t second = text.find("\r\n", first + 2);
    ASSERT_NE(second, std::string::npos);
    // The product name is the report's second line, between the first two breaks.
    std::string product = text.substr(first + 2, second - first - 2);
    EXPECT_FALSE(product.empty());
    // `rfind` at position 0 is a prefix test. If the product line were left out, the version line
    // could move up into its place and still pass the check for non-empty text.
    EXPECT_NE(product.rfind("Bulid ", 0), 0u) << text;
}

}  // namespace
