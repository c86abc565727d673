/*
 * Checks the conversion of UTF-8 text to code page 850 bytes with cp and back with to_utf8, and
 * the Xbase string helpers.
 */
#include <gtest/gtest.h>

#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"

namespace rt {
namespace {

TEST(Cp850, SpanishLettersAndFrameGlyphs) {
  EXPECT_EQ(cp("ñÑçÇ´¿¡"), "\xA4\xA5\x87\x80\xEF\xA8\xAD");
  EXPECT_EQ(cp("╔═╗║╝═╚║░█▄▀┌│"), "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA\xB0\xDB\xDC\xDF\xDA\xB3");
  // A character outside the code page becomes "?".
  EXPECT_EQ(cp("€"), "?");  // not in the code page
}

TEST(Cp850, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // All 256 bytes survive to_utf8 and back, so the mapping is one-to-one.
  EXPECT_EQ(cp(to_utf8(all)), all);
}

TEST(Strings, XbaseHelpers) {
  EXPECT_EQ(padr("AB", 4), "AB  ");
  EXPECT_EQ(padr("ABCDE", 3), "ABC");
  EXPECT_EQ(padl("7", 3, '0'), "007");
  EXPECT_EQ(alltrim("  a b  "), "a b");
  // upper raises only a..z, leaving the non-ASCII byte as it was; upper_cp850 also raises the
  // accented letters.
  EXPECT_EQ(upper(cp("muñoz")), "MU\xA4OZ");  // only a..z
  EXPECT_EQ(upper_cp850(cp("muñoz josé")), cp("MUÑOZ JOSÉ"));
  // substr counts from 1, and a start past the end gives an empty text.
  EXPECT_EQ(substr("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(substr("ABC", 5), "");
  EXPECT_TRUE(is_blank("   "));
}

}  // namespace
}  // namespace rt
