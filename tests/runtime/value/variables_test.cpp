#include <gtest/gtest.h>

#include "runtime/value/variables.h"

namespace rt {
namespace {

TEST(Variables, IndexedNamesResolveWhenRead) {
  Variables v;
  v.declare("A_ACTI", List{Value("uno"), Value("dos"), Value("tres")});
  v.declare("MNUM", 2);
  EXPECT_EQ(v.text("A_ACTI[MNUM]"), "dos");
  v.set("mnum", 3);
  EXPECT_EQ(v.text("a_acti[mnum]"), "tres");
  v.set("A_ACTI[1]", Value("UNO"));
  EXPECT_EQ(v.text("A_ACTI[1]"), "UNO");
}

TEST(Variables, MissingOrOutOfRangeFailsLoudly) {
  Variables v;
  EXPECT_THROW(v.get("MNADA"), std::logic_error);
  v.declare("A_X", List{Value(1)});
  v.declare("MI", 2);
  EXPECT_THROW(v.get("A_X[MI]"), std::logic_error);
  EXPECT_THROW(v.get("A_X[MNADA]"), std::logic_error);
  EXPECT_THROW(v.text("MI"), std::logic_error);  // a number read as text
}

TEST(Variables, OnlyDeclaredNamesTakeValuesOfTheirType) {
  Variables v;
  v.declare("MMEMPAGINA", 66);
  EXPECT_THROW(v.set("MMEMPAGIAN", 72), std::logic_error) << "a typo is never a new variable";
  EXPECT_FALSE(v.exists("MMEMPAGIAN"));
  EXPECT_THROW(v.set("MMEMPAGINA", "72"), std::logic_error) << "a number stays a number";
  EXPECT_EQ(v.number("MMEMPAGINA"), 66);
  v.declare("A_X", List{Value(), Value(1)});
  v.set("A_X[1]", "uno");  // an element holding NIL takes any value
  EXPECT_THROW(v.set("A_X[2]", "dos"), std::logic_error);
  EXPECT_EQ(v.text("A_X[1]"), "uno");
}

TEST(Variables, PrefixListingIsSortedByName) {
  Variables v;
  v.declare("MMEMTRIM", "1T");
  v.declare("MMEMAVISO", "");
  v.declare("MOPCION", " ");
  v.declare("MMEMCOLOR", "+");
  const std::vector<std::string> want = {"MMEMAVISO", "MMEMCOLOR", "MMEMTRIM"};
  EXPECT_EQ(v.names_with_prefix("MMEM"), want);
}

TEST(Variables, ASlotStaysTheVariablesWhileOthersAreDeclared) {
  Variables v;
  v.declare("MMEMPAGINA", 66);
  v.set("mmempagina", 72);  // the name is found whatever its case
  EXPECT_EQ(v.number("MMEMPAGINA"), 72);
  Value& pages = v.slot("MMEMPAGINA");
  for (int n = 0; n < 100; ++n) v.declare("MX" + std::to_string(n), n);
  pages = Value(80);
  EXPECT_EQ(v.number("MMEMPAGINA"), 80);
}

// A copy finds its own variables, not the original's; names of every length are found, also
// after others are erased.
TEST(Variables, CopiesAndErasuresKeepEachNameToItsOwnValue) {
  Variables v;
  const std::string names[] = {"M", "MCONTALINEA", "MSIXTEENLETTERSX", "MSEVENTEENLETTERS", "MNAMEOFTWENTYLETTERS"};
  for (int n = 0; n < 5; ++n) v.declare(names[n], n);
  Variables copy = v;
  copy.set("MCONTALINEA", 10);
  copy.set("MNAMEOFTWENTYLETTERS", 40);
  EXPECT_EQ(v.number("MCONTALINEA"), 1);
  EXPECT_EQ(v.number("mnameoftwentyletters"), 4);
  v = copy;
  copy.set("MCONTALINEA", 20);
  EXPECT_EQ(v.number("MCONTALINEA"), 10);
  v.erase("MSIXTEENLETTERSX");
  EXPECT_FALSE(v.exists("MSIXTEENLETTERSX"));
  for (const std::string& name : {names[0], names[1], names[3], names[4]}) EXPECT_TRUE(v.exists(name)) << name;
  EXPECT_FALSE(v.exists("msixteenletters")) << "not the start of a longer name";
}

// What a routine declares in a scope is gone when the scope closes, nested scopes included;
// what existed before stays with the value the routine left, and can be found by name again.
TEST(Variables, AScopeErasesWhatWasDeclaredInIt) {
  Variables v;
  v.declare("MOPCION", " ");
  {
    VariableScope outer(v);
    v.declare("MTRASPASA", "+");
    {
      VariableScope inner(v);
      v.declare("MSUMDEV", 10);
      v.declare("MCUALQUIERNOMBRELARGO", 1);
      v.set("MOPCION", "-");
      v.set("MTRASPASA", "-");
    }
    EXPECT_FALSE(v.exists("MSUMDEV"));
    EXPECT_FALSE(v.exists("MCUALQUIERNOMBRELARGO"));
    EXPECT_EQ(v.text("MTRASPASA"), "-");
  }
  EXPECT_FALSE(v.exists("MTRASPASA"));
  EXPECT_EQ(v.text("MOPCION"), "-");
  EXPECT_THROW(v.set("MSUMDEV", 1), std::logic_error);
}

}  // namespace
}  // namespace rt
