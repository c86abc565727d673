// The operators' control listing in a file: the summary with the sheet ranges, the entries by
// key, and the sheets closed with their sums, operations and rectifications apart.
#include <gtest/gtest.h>

#include <algorithm>

#include "listings/listing_fixture.h"
#include "models/informative/m349.h"
#include "models/informative/operators_fixture.h"

namespace taxelia::testing {
namespace {

// A different number from the other test files' declarants, and used for both the register and
// MNUMERO.
constexpr int kDeclarant = 4;

class Listing349Test : public ListingTest {
 protected:
  void SetUp() override {
    // The base fixture runs first, before the operators' tables are opened and the declarant is
    // added.
    ListingTest::SetUp();
    open_operators();
    add_349_declarant(kDeclarant, {{"NIF", rt::Value("B46000212")}, {"NOMBRE", rt::Value("TALLERES LOPEZ S.L.")}});
    vars().set("MNUMERO", kDeclarant);
    vars().set("MPERIODO", "221T");
    // VISUA349 reads the declarant from the current EMPRESAS record, so the seek must succeed
    // before any test runs.
    ASSERT_TRUE(opened("EMPRESAS").seek(rt::Value(kDeclarant)));
  }
  // Returns the matching lines in file order, so comparing a whole vector also checks the order of
  // the sheets.
  std::vector<std::string> matching(const std::string& text) const {
    std::vector<std::string> found;
    for (const std::string& line : lines_of("VISUA349.TXT"))
      if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
  }
};

// 16 operations: sheets 1 and 2 of 3; 3 rectifications: sheet 3, the last a partly filled one.
TEST_F(Listing349Test, EntriesRunOnTheirSheetsAndEachSheetClosesWithItsSum) {
  // At 10.00 each, sheet 1 holds 15 operations for 150.00 and sheet 2 the sixteenth for 10.00,
  // 160.00 in all.
  for (int n = 1; n <= 16; ++n) add_operator(kDeclarant, n, "DE", "1", "BERLIN", {{"VENTAS", rt::Value(10.0)}});
  for (int n = 17; n <= 19; ++n)
    add_operator(kDeclarant, n, "FR", "2", "PARIS",
                 {{"RECTIVEN", rt::Value(5.0)}, {"ANTERVEN", rt::Value(7.0)}, {"EJERCVEN", rt::Value("2021")},
                  {"PERIOVEN", rt::Value("4T")}});
  VISUA349();
  EXPECT_EQ(viewed(), "VISUA349.TXT\n");
  EXPECT_EQ(matching("TOTAL OPERACIONES"),
            (std::vector<std::string>{at(11, "   TOTAL OPERACIONES. . . .     2:  1 a 2        16        160.00")}));
  EXPECT_EQ(matching("TOTAL RECTIFICACIONES"),
            (std::vector<std::string>{at(11, "   TOTAL RECTIFICACIONES. .     1:  3 a 3         3         15.00")}));
  const std::vector<std::string> sums = {at(70, "SUMAS HOJA   1/3          150.00"),
                                         at(70, "SUMAS HOJA   2/3           10.00"),
                                         at(70, "SUMAS HOJA   3/3           15.00")};
  EXPECT_EQ(matching("SUMAS HOJA"), sums);
  // The first rectification line belongs to operator 17. It shows the rectified 5.00, the year and
  // period 2021 4T, and the earlier 7.00.
  EXPECT_EQ(matching("E) RECTI.ENT.BIE.").front(),
            at(11, "   17 FR 2            PARIS                                E) RECTI.ENT.BIE.           5.00  2021 4T           7.00"));
}

}  // namespace
}  // namespace taxelia::testing
