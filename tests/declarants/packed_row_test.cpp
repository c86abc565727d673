// Packed rows: values side by side in one text field, packed and read back unchanged, a value
// that does not fit refused, a layout that does not fill its row refused when declared.
#include "declarants/packed_row.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace taxelia {
namespace {

// A small row of the kind the simplified regime keeps: a code, units with two decimals, an
// amount in cents, an index with three decimals and an unused tail.
const PackedRow kRow{30,
                     {{5, PackedKind::Text},
                      {9, PackedKind::Decimal, 2},
                      {8, PackedKind::Cents},
                      {6, PackedKind::Decimal, 3},
                      {2, PackedKind::Blank}}};

TEST(PackedRow, PacksAndReadsBackTheSameValues) {
  const std::vector<rt::Value> values{rt::Value("043.1"), rt::Value(1234.5), rt::Value(99.99), rt::Value(1.25),
                                      rt::Value(0.0)};
  const auto packed = kRow.pack(values);
  ASSERT_TRUE(packed);
  EXPECT_EQ(*packed, "043.1  1234.50    9999 1.250  ");
  EXPECT_EQ(kRow.unpack(*packed), values);
  // An unpacked row packs again to the very same text: a display pass changes nothing.
  EXPECT_EQ(kRow.pack(kRow.unpack(*packed)), packed);
  // A short or empty text reads as blanks: zeros and an empty code.
  EXPECT_EQ(kRow.unpack("").at(1), rt::Value(0.0));
  EXPECT_EQ(kRow.unpack("").at(0), rt::Value(std::string(5, ' ')));
}

TEST(PackedRow, RefusesAValueItsColumnCannotHold) {
  const struct {
    const char* name;
    std::vector<rt::Value> values;
    std::size_t column;
  } cases[] = {
      {"a code longer than its column", {rt::Value("0431.5"), rt::Value(0.0), rt::Value(0.0), rt::Value(0.0), rt::Value(0.0)}, 0},
      {"units of a million", {rt::Value(""), rt::Value(1000000.0), rt::Value(0.0), rt::Value(0.0), rt::Value(0.0)}, 1},
      {"an amount past eight digits of cents", {rt::Value(""), rt::Value(0.0), rt::Value(1000000.0), rt::Value(0.0), rt::Value(0.0)}, 2},
      {"a percentage of 100", {rt::Value(""), rt::Value(0.0), rt::Value(0.0), rt::Value(100.0), rt::Value(0.0)}, 3},
  };
  for (const auto& c : cases) {
    std::size_t refused = 99;
    EXPECT_EQ(kRow.pack(c.values, &refused), std::nullopt) << c.name;
    EXPECT_EQ(refused, c.column) << c.name;
  }
}

TEST(PackedRow, ALayoutMustFillItsRow) {
  EXPECT_THROW(PackedRow(10, {{5, PackedKind::Text}, {4, PackedKind::Decimal, 2}}), std::logic_error);
}

}  // namespace
}  // namespace taxelia
