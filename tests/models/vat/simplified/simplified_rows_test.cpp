// The simplified regime's rows packed into their 168 characters and read back.
#include "models/vat/simplified/simplified_rows.h"

#include <gtest/gtest.h>

#include <string>

namespace taxelia {
namespace {

// A module row: units in the first and seventh of seven columns, amounts in five of the eleven, an
// index and a percentage. The value 999999.99 fills its nine-character unit column exactly.
SimplifiedRow module_row() {
  SimplifiedRow r;
  r.epigraph = "691.9";
  r.mod(1) = 2;
  r.mod(7) = 999999.99;
  r.imp(1) = 1000;
  r.imp(2) = 500;
  r.imp(8) = 1500;
  r.imp(10) = -12.5;
  r.imp(11) = 10;
  r.index = 0.95;
  r.percentage = 4;
  return r;
}

// An income row. mod(1) carries the income, and imp(8) is 1,234.56 x 0.25 = 308.64.
SimplifiedRow income_row() {
  SimplifiedRow r;
  r.epigraph = "12";
  r.mod(1) = 1234.56;
  r.index = 0.25;
  r.imp(8) = 308.64;
  r.imp(9) = 300;
  r.percentage = 2;
  return r;
}

// Row 1's layout: the epigraph in 0-4, then seven 9-wide units from 5 (5 + 63 = 68), then ten
// 8-wide amounts in cents from 68 (68 + 80 = 148). Next come a 6-wide index at 148 and a 6-wide
// percentage at 154, and imp(11) takes the last 8 from 160, which makes 168.
TEST(SimplifiedRowsTest, PackedColumnsAsLaidOut) {
  const std::string module = pack_simplified_row(1, module_row()).value();
  ASSERT_EQ(module.size(), kPackedRowLength);
  EXPECT_EQ(module.substr(0, 5), "691.9");
  EXPECT_EQ(module.substr(5, 9), "     2.00");
  EXPECT_EQ(module.substr(59, 9), "999999.99");
  EXPECT_EQ(module.substr(68, 8), "  100000");
  EXPECT_EQ(module.substr(140, 8), "   -1250");  // A_IMP10 in cents
  EXPECT_EQ(module.substr(148, 12), " 0.950 4.000");
  EXPECT_EQ(module.substr(160, 8), "    1000");

  // On row 4, the unit columns after the income are written as whole numbers, and the last eight
  // columns stay blank.
  const std::string income = pack_simplified_row(4, income_row()).value();
  EXPECT_EQ(income.substr(0, 14), "12      123456");  // the code, then the income in cents
  EXPECT_EQ(income.substr(14, 9), "        0");
  EXPECT_EQ(income.substr(160, 8), std::string(8, ' '));
}

TEST(SimplifiedRowsTest, RoundTrips) {
  // Row 3 stands for a module row never filled in, except for index 1, the value an empty module
  // row opens with in the test below.
  SimplifiedRow blank_module;
  blank_module.index = 1;
  const struct {
    int row;
    SimplifiedRow values;
  } cases[] = {{1, module_row()}, {3, blank_module}, {4, income_row()}, {7, SimplifiedRow{}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string packed = pack_simplified_row(c.row, c.values).value();
    // Quota and reduction are not part of the packed text; they come from the arguments 56 and
    // 100.
    const SimplifiedRow back = unpack_simplified_row(c.row, packed, 56, 100);
    // Only the first two characters are compared: "69" for row 1 and "12" for row 4.
    EXPECT_EQ(back.epigraph.substr(0, 2), c.values.epigraph.substr(0, 2));
    EXPECT_EQ(back.units, c.values.units);
    EXPECT_EQ(back.amounts, c.values.amounts);
    EXPECT_EQ(back.index, c.values.index);
    EXPECT_EQ(back.percentage, c.values.percentage);
    EXPECT_EQ(back.quota, 56);
    // Only module rows keep the reduction passed in; other rows read 0.
    EXPECT_EQ(back.reduction, is_module_row(c.row) ? 100 : 0);
    // Packing what was read gives back the same 168 characters.
    EXPECT_EQ(pack_simplified_row(c.row, back).value(), packed);
  }
}

TEST(SimplifiedRowsTest, AModuleRowWithoutIndexOpensWithIndexOne) {
  // With no text at all, module row 2 reads index 1 and row 5 reads 0.
  EXPECT_EQ(unpack_simplified_row(2, "", 0, 0).index, 1);
  EXPECT_EQ(unpack_simplified_row(5, "", 0, 0).index, 0);
}

// A row never filled in reads as its packed layout reads blanks: a blank code, every value 0,
// with its quota and reduction.
TEST(SimplifiedRowsTest, ABlankRowReadsAsItsLayoutReadsBlanks) {
  for (int row : {1, 4}) {
    const std::vector<rt::Value> blank = packed_row_layout(row).unpack("");
    // The row is 168 spaces, read with quota 12.5 and reduction 3. The code and units are checked
    // against the layout's own reading of empty text.
    const SimplifiedRow r = unpack_simplified_row(row, std::string(kPackedRowLength, ' '), 12.5, 3);
    EXPECT_EQ(r.epigraph, blank[0].text());
    for (std::size_t n = 0; n < 7; ++n) EXPECT_EQ(r.units[n], blank[1 + n].number());
    for (double amount : r.amounts) EXPECT_EQ(amount, 0);
    EXPECT_EQ(r.percentage, 0);
    EXPECT_EQ(r.quota, 12.5);
    EXPECT_EQ(r.reduction, is_module_row(row) ? 3 : 0);
  }
}

// The value is named as the screens label it, for the operator to find and correct.
TEST(SimplifiedRowsTest, AValueThatDoesNotFitIsRefusedAndNamed) {
  // Each value overflows its column. 1,500,000.00 is 150000000 cents, nine digits for an 8-wide
  // amount. 100 becomes "100.000", seven characters for 6. 1,000,000 units become "1000000.00",
  // ten characters for 9.
  const struct {
    int row;
    void (*set)(SimplifiedRow&);
    const char* what;
  } cases[] = {
      {4, [](SimplifiedRow& r) { r.imp(8) = 1000000.00 * 1.5; }, "LA CUOTA DEVENGADA"},
      {4, [](SimplifiedRow& r) { r.mod(1) = 10000000; }, "LOS INGRESOS"},
      {5, [](SimplifiedRow& r) { r.percentage = 100; }, "EL PORCENTAJE"},
      {1, [](SimplifiedRow& r) { r.mod(3) = 1000000; }, "LAS UNIDADES DEL MODULO 3"},
      {1, [](SimplifiedRow& r) { r.imp(10) = 200500 * 9.99; }, "LA CUOTA"},
      {3, [](SimplifiedRow& r) { r.imp(8) = 1000000; }, "LA SUMA DE CUOTAS"},
      {2, [](SimplifiedRow& r) { r.imp(11) = -1000000; }, "EL INCREMENTO"},
  };
  for (const auto& c : cases) {
    SimplifiedRow r;
    c.set(r);
    std::string what;
    // A refusal returns no value and writes the screen's label through the pointer.
    EXPECT_FALSE(pack_simplified_row(c.row, r, &what).has_value()) << c.what;
    EXPECT_EQ(what, c.what);
  }
}

}  // namespace
}  // namespace taxelia
