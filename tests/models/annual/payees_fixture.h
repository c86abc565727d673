/*
 * Gives the payee tests a fresh "payees" folder where declarant 7's register row, payees, income
 * lines and withholding returns can be laid down row by row. SetUp must run before any helper,
 * because each helper finds its table by area number. SetUp also clears the previous test's
 * program state and sets the globals the summary reads. The helpers fill in the declarant and key
 * columns first, so tests name only the fields they care about.
 */
#pragma once
// A declarant with payees and income lines in tables of the edition's structure, opened as the
// summary's entry borrows them: the declarant register in area 2, the payees (PERCE) in area 4,
// the income lines (RETRI) in area 6, each with its index, and the withholding returns in area 3.
#include <string>

#include "edition/tables/liqempre.h"
#include "edition/tables/liqperce.h"
#include "edition/tables/liqreten.h"
#include "edition/tables/liqretri.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/program_globals.h"
#include "support/record_tables.h"

namespace taxelia::testing {

using testing_support::Fields;

// Matches MNUMERO below, and is the row count SetUp gives the register, so the declarant's row is
// the seventh.
constexpr int kDeclarant = 7;

class PayeesTest : public testing_support::RecordTablesTest {
 protected:
  PayeesTest() : RecordTablesTest("payees") {}
  void SetUp() override {
    reset_program_state();
    const auto& folder = file_.folder().path();
    rt::Table& company = testing_support::create_in_area(folder, 2, "LIQEMPRE", tables::liqempre(), "EMPRESAS");
    // Six blank rows come first, and only the last appended row gets NUMERO on the next line, so
    // lookups must find the declarant by its number, not by the first row.
    for (int n = 1; n <= kDeclarant; ++n) ASSERT_TRUE(company.append_blank());
    company.put("NUMERO", rt::Value(kDeclarant));
    testing_support::create_in_area(folder, 3, "LIQRETEN", tables::liqreten(), "RETEN");
    testing_support::create_in_area(folder, 4, "LIQPERCE", tables::liqperce(), "PERCE")
        .add_index(folder / "LIQPERCE.NDX", "str(NUMEMPRE,3)+str(NUMERO,4)");
    testing_support::create_in_area(folder, 6, "LIQRETRI", tables::liqretri(), "RETRI")
        .add_index(folder / "LIQRETRI.NDX", "str(NUMEMPRE,3)+str(NUMPERCE,4)");
    auto& vars = rt::globals();
    // MPERIODO is the two-digit year padded to four with blanks; MINTERNET "+" is the same setting
    // the model 180 record test turns into support letter 'T'.
    vars.set("MNUMERO", kDeclarant);
    vars.set("MMEMEJER", "22");
    vars.set("MPERIODO", "22  ");
    vars.set("MINTERNET", "+");
  }

  // Fields are put in the order given, onto the newly appended row; a failed append ends only this
  // helper through ASSERT_TRUE.
  static void append(int area, const Fields& fields) {
    rt::Table& t = *areas().table(area);
    ASSERT_TRUE(t.append_blank());
    for (const auto& [field, value] : fields) t.put(field, value);
  }
  // Writes through put on area 2, so it lands on whichever register row is current.
  static void declarant(const Fields& fields) { put(2, fields); }
  static void payee(int number, const Fields& fields) {
    // The declarant and number go first, so a field the caller repeats is put later and overrides
    // them.
    Fields all{{"NUMEMPRE", rt::Value(kDeclarant)}, {"NUMERO", rt::Value(number)}};
    all.insert(all.end(), fields.begin(), fields.end());
    append(4, all);
  }
  static void line(int payee, const char* key, int subkey, const Fields& amounts) {
    Fields all{{"NUMEMPRE", rt::Value(kDeclarant)}, {"NUMPERCE", rt::Value(payee)}, {"CLAVE", rt::Value(key)},
               {"SUBCLAVE", rt::Value(subkey)}};
    all.insert(all.end(), amounts.begin(), amounts.end());
    append(6, all);
  }
  // Despite the name, any model is stored, and the declarant is a parameter so rows of other
  // declarants can be laid beside kDeclarant's.
  static void return_111(int declarant, const char* model, const char* period, const Fields& amounts) {
    Fields all{{"EMPRESA", rt::Value(declarant)}, {"MODELO", rt::Value(model)}, {"PERIODO", rt::Value(period)}};
    all.insert(all.end(), amounts.begin(), amounts.end());
    append(3, all);
  }
};

}  // namespace taxelia::testing
