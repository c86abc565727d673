#pragma once
// A company in the general VAT regime, declarant 5, and the keys that start its quarterly 303
// from the main menu: for the scenarios that file VAT returns through the whole program.
#include <filesystem>

#include "runtime/keys/keys.h"
#include "runtime/table/table.h"
#include "support/scenario.h"
#include "support/scenario_tables.h"

namespace taxelia::testing {

inline void add_vat_declarant(const std::filesystem::path& folder) {
  add_record(folder, "LIQEMPRE", [](rt::Table& t) {
    t.put("NUMERO", 5);
    t.put("NIF", "B12345674");
    t.put("NOMBRE", "TALLERES PEREZ SL");
    t.put("IVA", "A");
    t.put("CARACTER", "  ");
  });
}

// From the main menu to declarant 5's new 303: 21 % of 2,000.00 on the first line of accrued
// VAT, paged down to the screen's total.
inline void enter_303_accrued_vat(Scenario& s) {
  using rt::key::kEnter;
  using rt::key::kPgDn;
  s.press(kEnter).type("15").press(kEnter).type("5");
  s.type("+").type("2000").press(kEnter).type("21").press(kEnter).press(kPgDn).press(kPgDn).press(kPgDn);
}

}  // namespace taxelia::testing
