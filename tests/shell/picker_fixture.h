#pragma once
// The pickers on an office folder: the headless console, the globals the pickers read, and
// helpers to put declarants and numbered records straight into the tables.
#include <string>

#include "runtime/keys/keys.h"
#include "runtime/table/table_fixture.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/pickers.h"
#include "shell/table_set.h"
#include "shell_fixture.h"
#include "support/office.h"

namespace taxelia::testing {

class PickerTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    auto& v = vars();
    v.set("MMEMEJER", "22");
    v.set("MMEMTRIM", "1T");
    v.set("MMEMMES", "01");
    v.set("MMEMSOCI", "1P");
    v.set("MOPCION", "1");
    v.set("MNUMERO", 0);
    v.set("MREGISLIS", 0);
    v.set("MPERCENUM", 0);
    v.set("MREGIS", 0);
  }
  // Every key and every check queued was taken: no check was silently skipped.
  void TearDown() override {
    EXPECT_EQ(backend_.pending(), 0u);
    ShellTest::TearDown();
  }

  static rt::Table& table(std::string_view alias) { return *areas().find(alias); }

  // Keys written as text: "|" is Enter, ">" PgDn, "^" Up, any other character is typed.
  void keys(std::string_view sequence) {
    for (char c : sequence) {
      if (c == '|')
        press(rt::key::kEnter);
      else if (c == '>')
        press(rt::key::kPgDn);
      else if (c == '^')
        press(rt::key::kUp);
      else
        type(std::string(1, c));
    }
  }

  // A declarant with its obligation letters and working mark.
  static void add_declarant(int number, const std::string& name, const std::string& mark = "  ") {
    rt::Table& t = table("EMPRESAS");
    ASSERT_TRUE(t.append_blank());
    t.put("NUMERO", number);
    t.put("NOMBRE", name);
    t.put("RETENCION", "AC");
    t.put("IVA", "A");
    t.put("CARACTER", mark);
    t.unlock();
  }

  // A record numbered within a declarant (payee, landlord, third party, operator).
  // A declarant with a bank account, reserved by this workstation and in the globals as the
  // declarant picker leaves them.
  static void work_on_declarant_with_account(int number, const std::string& name) {
    add_declarant(number, name, "R ");
    rt::Table& declarants = table("EMPRESAS");
    declarants.seek(rt::Value(number));
    declarants.lock_record();
    declarants.put("IBAN", "12");
    declarants.put("BANCO", "20381234561234567890");
    declarants.unlock();
    rt::globals().set("MNUMERO", number);
    rt::globals().set("MREGISLIS", static_cast<double>(declarants.recno()));
  }
  static void add_numbered(std::string_view alias, int declarant, int number, const std::string& name) {
    rt::Table& t = table(alias);
    ASSERT_TRUE(t.append_blank());
    t.put("NUMEMPRE", declarant);
    t.put("NUMERO", number);
    t.put("NOMBRE", name);
    t.unlock();
  }

  static std::string mark_of(int number) {
    rt::Table& t = table("EMPRESAS");
    t.seek(rt::Value(number));
    return t.get("CARACTER").text();
  }

  // In a forked child: the office's tables opened anew, as another workstation has them.
  static void become_other_workstation() {
    areas().close_all();  // the parent's opens, and their locks, stay with the parent
    open_table_set();
  }

  testing_support::Office office_;
};

}  // namespace taxelia::testing
