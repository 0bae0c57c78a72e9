/*
 * Feeds byte strings to CMD5 and compares the hex text of the digest with known answers. The Md5
 * helper hashes a string in one Update call; the second test splits the same bytes over many calls
 * and expects the same digest, so the hash must carry a partly filled block between calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "QelSDK/Auxiliary/Compress/QelMD5.h"

using namespace QelSDK;

namespace {

std::string Md5(const std::string& text) {
    CMD5 md5;
    md5.Update(text.data(), text.size());
    return CMD5::ToHex(md5.Finish());
}

TEST(MD5, MatchesTheReferenceSuite) {
    // RFC 1321, appendix A.5.
    const std::pair<std::string, std::string> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
    };
    for (const auto& [text, digest] : suite) EXPECT_EQ(Md5(text), digest) << text;
    std::string eighty;
    for (int i = 0; i < 8; ++i) eighty += "1234567890";
    EXPECT_EQ(Md5(eighty), "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(MD5, PiecesOfAnySizeGiveTheWholeDigest) {
    std::string text;
    // The factor 7 is odd, so i * 7 + 3 runs through all 256 byte values, zero included, before it
    // repeats.
    for (int i = 0; i < 1000; ++i) text += static_cast<char>(i * 7 + 3);
    std::string whole = Md5(text);
    // Piece sizes around the 64-byte block and the 56-byte padding edge.
    for (size_t piece : {1u, 55u, 56u, 63u, 64u, 65u, 127u, 999u}) {
        CMD5 md5;
        for (size_t at = 0; at < text.size(); at += piece) {
            md5.Update(text.data() + at, std::min(piece, text.size() - at));
        }
        EXPECT_EQ(CMD5::ToHex(md5.Finish()), whole) << piece;
    }
    // Reset starts over.
    CMD5 md5;
    // Reset comes while these four bytes are still unfinished input; any left behind would change
    // the digest of "abc".
    md5.Update("junk", 4);
    md5.Reset();
    md5.Update("abc", 3);
    EXPECT_EQ(CMD5::ToHex(md5.Finish()), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
