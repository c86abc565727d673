/*
 * Tests the declarant picker, F_RENTA, which reads a declarant number from keys queued before it
 * is called. A good pick returns MOPCION, fills the globals from the EMPRESAS record, holds its
 * record lock and writes the mark "R ". A missing, marked or locked declarant is refused on row 23
 * until "-" is typed. Another workstation is a forked Child that reopens the tables and hands
 * control back and forth with signal and wait_signal, so each side acts while the other's lock is
 * held.
 */
#include <optional>

#include "picker_fixture.h"
#include "runtime/keys/keys.h"
#include "runtime/text/strings.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;
using rt::testing::Child;

class DeclarantPicker : public PickerTest {
 protected:
  // Types a number at the picker and checks the answer it shows at the next prompt.
  void expect_answer(const std::string& number, const std::string& answer) {
    type(number);
    press(kEnter);
    // The probe is queued like a key, so it runs when the picker next waits for input and sees the
    // answer on the message row.
    backend_.probe([answer] { EXPECT_NE(row(23).find("(-) Salir / " + answer), std::string::npos) << row(23); });
  }
};

// MREGISLIS is 2 because declarant 5 was appended after declarant 4. MNOMBRE is padded to 35, and
// the letters are those that add_declarant writes.
TEST_F(DeclarantPicker, PickReservesTheDeclarantAndReleaseGivesItBack) {
  add_declarant(4, "ALONSO");
  add_declarant(5, "GARCIA PEREZ");
  vars().set("MOPCION", "7");
  type("5");
  press(kEnter);
  EXPECT_EQ(F_RENTA(), "7");
  EXPECT_EQ(vars().number("MNUMERO"), 5);
  EXPECT_EQ(vars().number("MREGISLIS"), 2);
  EXPECT_EQ(vars().text("MNOMBRE"), rt::padr("GARCIA PEREZ", 35));
  EXPECT_EQ(vars().text("MRETENCION"), "AC");
  EXPECT_EQ(vars().text("MIVA"), "A");
  EXPECT_EQ(vars().text("MSOCIEDAD"), "");
  EXPECT_EQ(cells(1, 4, 29), "Empresa    :   5 GARCIA PEREZ");
  EXPECT_EQ(mark_of(5), "R ");

  // The record lock is held: another workstation cannot take it until the release.
  const auto other_can_lock = [] {
    // The child tries to lock record 5 from its own opens and exits with 0 only if it gets the
    // lock.
    Child other([](Child&) {
      become_other_workstation();
      rt::Table& t = table("EMPRESAS");
      t.seek(rt::Value(5));
      return t.lock_record() ? 0 : 1;
    });
    return other.finish() == 0;
  };
  EXPECT_FALSE(other_can_lock());
  // Another area is selected before the release, so the check below can show that
  // release_declarant brings back whatever area was selected.
  areas().select("RETEN");
  release_declarant();
  EXPECT_EQ(mark_of(5), "  ");
  EXPECT_TRUE(other_can_lock());
  EXPECT_EQ(areas().alias(areas().selected()), "RETEN");
}

TEST_F(DeclarantPicker, PickedOnOneWorkstationIsRefusedOnAnotherUntilTheMarkIsCleared) {
  add_declarant(5, "GARCIA");
  Child other([this](Child& self) {
    become_other_workstation();
    type("5");
    press(kEnter);
    // "1" is the MOPCION that the fixture's SetUp leaves, so it shows that the child's pick was
    // accepted.
    const bool picked = F_RENTA() == "1";
    // The child reports its pick and then blocks, so its lock stays held while the parent asks for
    // the same declarant.
    self.signal();
    self.wait_signal();
    return picked ? 0 : 1;
  });
  // The parent types only once the child holds the declarant.
  ASSERT_TRUE(other.wait_signal());
  expect_answer("5", " ¡ EMPRESA RESERVADA !");
  type("-");
  EXPECT_EQ(F_RENTA(), "-");
  other.signal();
  ASSERT_EQ(other.finish(), 0);

  // The other workstation stopped: its lock went with it, its mark stays.
  expect_answer("5", " ¡ EMPRESA RESERVADA !");
  type("-");
  EXPECT_EQ(F_RENTA(), "-");

  // Clearing the marks (as rebuilding the indexes does) frees it.
  rt::Table& t = table("EMPRESAS");
  t.seek(rt::Value(5));
  ASSERT_TRUE(t.lock_record());
  t.put("CARACTER", "  ");
  t.unlock();
  type("5");
  press(kEnter);
  EXPECT_EQ(F_RENTA(), "1");
  EXPECT_EQ(mark_of(5), "R ");
}

// Each case is typed, refused and left with "-". With "(+) Alta " in MMENSAJE, the reserved answer
// is the shorter "¡ RESERVADA !".
TEST_F(DeclarantPicker, RefusesMissingReservedAndBatchedDeclarants) {
  struct Case {
    int number;
    const char* mark;  // nullptr: no such declarant
    bool locked_elsewhere;
    const char* message;
    const char* answer;
  } cases[] = {
      {10, nullptr, false, "", " ¡ NO EXISTE !"},
      {11, nullptr, false, "(+) Alta ", "(+) Alta  ¡ NO EXISTE !"},
      {12, "R ", false, "", " ¡ EMPRESA RESERVADA !"},
      {13, "I ", false, "", " ¡ EMPRESA RESERVADA !"},  // in another workstation's print batch
      {14, "  ", true, "", " ¡ EMPRESA RESERVADA !"},   // being written by another workstation
      {15, "R ", false, "(+) Alta ", "(+) Alta  ¡ RESERVADA !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // Without a mark, no record is added, so the number does not exist.
    if (c.mark != nullptr) add_declarant(c.number, "DECLARANTE", c.mark);
    std::optional<Child> other;
    if (c.locked_elsewhere) {
      // The child locks the record but leaves its blank mark, so only the lock makes the picker
      // refuse it.
      other.emplace([&c](Child& self) {
        become_other_workstation();
        rt::Table& t = table("EMPRESAS");
        t.seek(rt::Value(c.number));
        if (!t.lock_record()) return 1;
        self.signal();
        self.wait_signal();
        return 0;
      });
      ASSERT_TRUE(other->wait_signal());
    }
    vars().set("MMENSAJE", c.message);
    expect_answer(std::to_string(c.number), c.answer);
    type("-");
    EXPECT_EQ(F_RENTA(), "-");
    if (other) {
      other->signal();
      EXPECT_EQ(other->finish(), 0);
    }
    // A refusal leaves the declarant's mark as it was.
    if (c.mark != nullptr) {
      EXPECT_EQ(mark_of(c.number), c.mark);
    }
  }
}

// Both "." and "0" then Enter open the search window. The list stays up while the next answer is
// asked, so there are two windows. Leaving with "-" closes only the picker's windows, resets
// MNUMERO to 0 and clears MMENSAJE. Both "+" and "999" return "+" with MNUMERO at 999.
TEST_F(DeclarantPicker, ZeroSearchesAndNineNineNineAsksForANewDeclarant) {
  add_declarant(5, "GARCIA");
  struct Case {
    const char* keys;
    const char* message;
    const char* answer;
  } searches[] = {{".", "", "ELIJA DECLARACION"}, {"0\r", "(+) Alta ", "(+) Alta "}};
  for (const Case& c : searches) {
    vars().set("MMENSAJE", c.message);
    type(c.keys);
    backend_.probe([] { EXPECT_NE(row(9).find(" LOCALIZACION DE EMPRESAS "), std::string::npos); });
    press(kEnter);  // every declarant listed; the list stays while the next answer is asked
    backend_.probe([c] {
      EXPECT_EQ(window_depth(), 2u);
      EXPECT_EQ(cells(15, 37, 12), "   5  GARCIA");
      EXPECT_NE(row(23).find(std::string("(-) Salir / ") + c.answer), std::string::npos);
    });
    type("-");
    // The caller's window is opened before F_RENTA runs, so a depth of 1 afterwards shows that the
    // picker closed exactly its own two windows.
    F_ABRECUAD(2, 2, 6, 30, "");  // a window of the caller: the picker leaves it alone
    EXPECT_EQ(F_RENTA(), "-");
    EXPECT_EQ(window_depth(), 1u);
    F_CIERCUAD();
    EXPECT_EQ(vars().number("MNUMERO"), 0);
    EXPECT_EQ(vars().text("MMENSAJE"), "");
  }
  for (const char* keys : {"+", "999"}) {
    type(keys);
    EXPECT_EQ(F_RENTA(), "+");
    EXPECT_EQ(vars().number("MNUMERO"), 999);
  }
}

}  // namespace
}  // namespace taxelia::testing
