#pragma once
// A declarant's third parties in the edition's tables, opened where the 347 finds them: the
// declarant register in area 2, LIQIVA in area 5 and LIQTERCE (indexed) in area 6 as TERCE.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "edition/tables/liqempre.h"
#include "edition/tables/liqiva.h"
#include "edition/tables/liqterce.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/table_set.h"
#include "support/record_tables.h"
#include "support/temp_folder.h"

namespace taxelia::testing {

using ThirdParty = testing_support::Fields;

class ThirdPartiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using testing_support::create_in_area;
    create_in_area(folder_.path(), kDeclarantArea, "LIQEMPRE", tables::liqempre(), "EMPRESAS");
    create_in_area(folder_.path(), 5, "LIQIVA", tables::liqiva(), "IVA").append_blank();
    rt::Table& lines = create_in_area(folder_.path(), 6, "LIQTERCE", tables::liqterce(), "TERCE");
    lines.add_index(folder_ / "LIQTERCE.NDX", "str(NUMEMPRE,3)+str(NUMERO,4)");
    auto& v = rt::globals();
    v.declare("MNUMERO", 0);
    v.declare("MMEMEJER", "22");
    v.declare("MPERIODO", "22  ");
    v.declare("MINTERNET", "+");
  }
  void TearDown() override { areas().close_all(); }

  // A declarant (CP850 texts given in UTF-8), made current in area 2 and in MNUMERO.
  static void add_declarant(int number, const ThirdParty& fields) {
    rt::Table& declarants = *areas().table(kDeclarantArea);
    ASSERT_TRUE(declarants.append_blank());
    declarants.put("NUMERO", rt::Value(number));
    put_all(declarants, fields);
    rt::globals().set("MNUMERO", number);
  }
  // A third party (or, numbered 0, the header record) of a declarant.
  static void add_third_party(int declarant, int number, const ThirdParty& fields) {
    rt::Table& lines = *areas().find("TERCE");
    ASSERT_TRUE(lines.append_blank());
    lines.put("NUMEMPRE", rt::Value(declarant));
    lines.put("NUMERO", rt::Value(number));
    put_all(lines, fields);
  }
  static rt::Table& declarants() { return *areas().table(kDeclarantArea); }
  static rt::Table& third_parties() { return *areas().find("TERCE"); }

  testing_support::TempFolder folder_{"third_parties"};

 private:
  static void put_all(rt::Table& table, const ThirdParty& fields) {
    for (const auto& [field, value] : fields)
      table.put(field, value.is_text() ? rt::Value(rt::cp(value.text())) : value);
  }
};

}  // namespace taxelia::testing
