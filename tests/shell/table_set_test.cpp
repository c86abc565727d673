/*
 * Uses the test Office to check the area table after opening: six aliases in areas 1 to 6, area 2
 * selected and LIQEMPRE.NDX present. It also checks that F_CIERRA puts back the aliases that
 * open_in_area had replaced in borrowed areas and reselects area 2, even when area 4 was the
 * selected one.
 */
#include "shell/table_set.h"

#include <gtest/gtest.h>

#include "shell/locking.h"
#include "support/office.h"

namespace taxelia {
namespace {

TEST(TableSet, OpensTheSixAreasAndSelectsTheDeclarants) {
  testing_support::Office office;
  const char* aliases[] = {"TEXTO", "EMPRESAS", "RETEN", "FRACC", "IVA", "SOCIE"};
  for (int area = 1; area <= 6; ++area) EXPECT_EQ(areas().alias(area), aliases[area - 1]);
  EXPECT_EQ(areas().selected(), 2);
  EXPECT_TRUE(std::filesystem::exists(office.folder() / "LIQEMPRE.NDX"));
}

TEST(TableSet, EveryBorrowedAreaIsGivenBack) {
  testing_support::Office office;
  // 190 borrows both areas; 180 borrows area 6 only.
  open_in_area(4, "LIQPERCE", "PERCE");
  open_in_area(6, "LIQRETRI", "RETRI");
  areas().select(4);
  F_CIERRA();
  EXPECT_EQ(areas().alias(4), "FRACC");
  EXPECT_EQ(areas().alias(6), "SOCIE");
  open_in_area(6, "LIQARREN", "ARREN");
  F_CIERRA();
  EXPECT_EQ(areas().alias(6), "SOCIE");
  EXPECT_EQ(areas().selected(), 2);
}

}  // namespace
}  // namespace taxelia
