#include <gtest/gtest.h>

#include "runtime/value/variables.h"

namespace rt {
namespace {

TEST(Variables, IndexedNamesResolveWhenRead) {
  Variables v;
  v.set("A_ACTI", List{Value("uno"), Value("dos"), Value("tres")});
  v.set("MNUM", 2);
  EXPECT_EQ(v.text("A_ACTI[MNUM]"), "dos");
  v.set("mnum", 3);
  EXPECT_EQ(v.text("a_acti[mnum]"), "tres");
  v.set("A_ACTI[1]", Value("UNO"));
  EXPECT_EQ(v.text("A_ACTI[1]"), "UNO");
}

TEST(Variables, MissingOrOutOfRangeFailsLoudly) {
  Variables v;
  EXPECT_THROW(v.get("MNADA"), std::logic_error);
  v.set("A_X", List{Value(1)});
  v.set("MI", 2);
  EXPECT_THROW(v.get("A_X[MI]"), std::logic_error);
  EXPECT_THROW(v.get("A_X[MNADA]"), std::logic_error);
  EXPECT_THROW(v.text("MI"), std::logic_error);  // a number read as text
}

TEST(Variables, PrefixListingIsSortedByName) {
  Variables v;
  v.set("MMEMTRIM", "1T");
  v.set("MMEMAVISO", "");
  v.set("MOPCION", " ");
  v.set("MMEMCOLOR", "+");
  const std::vector<std::string> want = {"MMEMAVISO", "MMEMCOLOR", "MMEMTRIM"};
  EXPECT_EQ(v.names_with_prefix("MMEM"), want);
}

}  // namespace
}  // namespace rt
