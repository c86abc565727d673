// Which keys a third party is declared under, the totals by key and the interior sheets they
// fill: the one rule the summary, the listing, the record file and the batch count share.
#include "models/informative/third_parties_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "edition/tables/liqterce.h"
#include "models/informative/m347.h"
#include "models/informative/m347_fixture.h"
#include "runtime/text/cp850.h"

namespace taxelia::testing {
namespace {

TEST(ThirdPartiesKeys, TheAmountsAreReadWhereTheEditionsTableKeepsThem) {
  const std::vector<rt::FieldSpec> fields = tables::liqterce();
  // Positions in the edition's table count from 1, hence pos - 1; at() fails the test on a
  // position past the table instead of reading beyond it.
  const auto name_at = [&fields](std::size_t pos) { return fields.at(pos - 1).name; };
  // Each key group reads its amount from the column at key.field, which must carry the group's
  // name; the letter in the message tells which group failed.
  for (const KeyGroup& key : kKeyGroupTable) EXPECT_EQ(name_at(key.field), key.name) << key.letter;
  const struct {
    std::size_t pos;
    const char* name;
  } places[] = {{terce::kArrencom, "ARRENCOM"}, {terce::kSeguros, "SEGUROS"},  {terce::kEfectivo, "EFECTIVO"},
                {terce::kEfecejer, "EFECEJER"}, {terce::kInmueble, "INMUEBLE"}, {terce::kFirstPurchaseQuarter, "C1T"},
                {terce::kFirstSaleQuarter, "V1T"}, {terce::kFirstEstateQuarter, "I1T"}, {1, "NUMEMPRE"}};
  // The terce constants for rent, insurance, cash, estate and the first quarters must land on
  // these names, and column 1 must be NUMEMPRE.
  for (const auto& p : places) EXPECT_EQ(name_at(p.pos), p.name);
}

class KeysTest : public ThirdPartiesTest {};

// Entries pile up under declarant 1 as the cases run, yet each case expects only its own letters,
// so declared is judged on the entry just added. Rent paid alone or insurance alone declares
// nothing, cash alone is B, and rent received adds the annex, I.
TEST_F(KeysTest, AThirdPartyIsDeclaredUnderTheKeysItsAmountsCallFor) {
  const struct {
    const char* what;
    ThirdParty fields;
    std::string keys;  // letters of the groups it is declared under ("I": the annex)
  } cases[] = {
      {"purchases with rent paid", {{"COMPRAS", rt::Value(350.0)}, {"ARRENCOM", rt::Value(100.0)}}, "A"},
      {"rent paid alone", {{"ARRENCOM", rt::Value(100.0)}}, ""},
      {"negative purchases", {{"COMPRAS", rt::Value(-5.0)}}, "A"},
      {"sales and rent received", {{"VENTAS", rt::Value(10.0)}, {"ARRENVEN", rt::Value(5.0)}}, "BI"},
      {"cash alone", {{"EFECTIVO", rt::Value(20.0)}}, "B"},
      {"cash with insurance", {{"EFECTIVO", rt::Value(20.0)}, {"SEGUROS", rt::Value(5.0)}}, ""},
      {"cash with rent received", {{"EFECTIVO", rt::Value(20.0)}, {"ARRENVEN", rt::Value(5.0)}}, "I"},
      {"insurance alone", {{"SEGUROS", rt::Value(5.0)}}, ""},
      {"keys C to G",
       {{"PAGOS", rt::Value(1.0)}, {"ADQUIPUB", rt::Value(2.0)}, {"SUBVEPUB", rt::Value(3.0)},
        {"VENTAAGE", rt::Value(4.0)}, {"COMPRAGE", rt::Value(5.0)}},
       "CDEFG"},
  };
  // Counting from 1 gives each case a new entry instead of overwriting the last one.
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    add_third_party(1, ++number, c.fields);
    std::string keys;
    // Groups are walked in table order, so the letters come out in that order, as in "CDEFG".
    for (std::size_t g = 0; g < kKeyGroups; ++g)
      if (declared(g, third_parties())) keys += kKeyGroupTable[g].letter;
    EXPECT_EQ(keys, c.keys);
  }
}

// Worked: for declarant 3, A counts entries 1 and 2 (350.00 + 0.20); B counts entries 1, 2 and 3
// but sums only the sales, 0.10 + 600.00, the 7.00 in cash adding an entry and no amount; the
// annex counts entry 2 with its 600.00 rent received.
TEST_F(KeysTest, TheTotalsByKeyAreThoseOfTheDeclaredEntries) {
  // Entry 0 carries only a name and no amount, so it falls under no key.
  add_third_party(3, 0, {{"NOMBRE", rt::Value("1234567890123")}});
  add_third_party(3, 1, {{"COMPRAS", rt::Value(350.0)}, {"VENTAS", rt::Value(0.1)}});
  add_third_party(3, 2, {{"COMPRAS", rt::Value(0.2)}, {"ARRENVEN", rt::Value(600.0)}, {"VENTAS", rt::Value(600.0)}});
  add_third_party(3, 3, {{"ARRENCOM", rt::Value(100.0)}, {"EFECTIVO", rt::Value(7.0)}});
  // Another declarant's entry, left out by the 3 passed to sum_keys.
  add_third_party(4, 1, {{"COMPRAS", rt::Value(1000.0)}});
  const KeyTotals totals = sum_keys(third_parties(), 3);
  EXPECT_EQ(totals.counts, (std::array<int, kKeyGroups>{2, 3, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(totals.amounts[0], 350.2);
  EXPECT_EQ(totals.amounts[1], 600.1);
  // Only the key groups are added: 2 + 3 = 5 entries and 350.20 + 600.10 = 950.30, the annex left
  // out.
  EXPECT_EQ(totals.key_entries(), 5);
  EXPECT_EQ(totals.key_amount(), 950.3);
  EXPECT_EQ(totals.amounts[kAnnex], 600);
}

// Key entries take seven to a sheet and the annex eight, numbered on after the last key sheet: 8
// key entries make sheets 1 to 2, and 3 annex entries then make sheet 3.
TEST(ThirdPartiesKeys, KeysRunOnInSheetsOfSevenAndTheAnnexInSheetsOfEightAfterThem) {
  const struct {
    int key_entries, annex_entries;
    int key_sheets, annex_sheets;
    const char* key_range;
    const char* annex_range;
  } cases[] = {
      {7, 0, 1, 0, "  1:  1 a 1", ""},
      {8, 0, 2, 0, "  2:  1 a 2", ""},
      {8, 3, 2, 1, "  2:  1 a 2", "  1:  3 a 3"},
      {1, 8, 1, 1, "  1:  1 a 1", "  1:  2 a 2"},
      {1, 9, 1, 2, "  1:  1 a 1", "  2:  2 a 3"},
      {0, 0, 0, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.key_entries) + " entries, " + std::to_string(c.annex_entries) + " in the annex");
    KeyTotals totals;
    totals.counts[1] = c.key_entries;
    totals.counts[kAnnex] = c.annex_entries;
    const KeySheets sheets = sheets_of(totals);
    EXPECT_EQ(sheets.keys, c.key_sheets);
    EXPECT_EQ(sheets.annex, c.annex_sheets);
    // sheet_range is only asked for when there is a sheet; none is expected as an empty string.
    EXPECT_EQ(sheets.keys > 0 ? sheet_range(sheets.keys, 1) : "", c.key_range);
    EXPECT_EQ(sheets.annex > 0 ? sheet_range(sheets.annex, sheets.keys + 1) : "", c.annex_range);
  }
}

// Declarant 6 has eight entries under C, each odd one also with 1.00 of rent received: 8 key
// entries make 2 sheets and 4 annex entries make 1.
TEST_F(KeysTest, TheBatchCountsTheDeclarantsInteriorSheets) {
  for (int n = 1; n <= 8; ++n) add_third_party(6, n, {{"PAGOS", rt::Value(1.0)}, {"ARRENVEN", rt::Value(n % 2)}});
  // sheets_347 takes the declarant from MNUMERO.
  rt::globals().set("MNUMERO", 6);
  const std::vector<int> sheets = sheets_347();
  EXPECT_EQ(sheets, (std::vector<int>{2, 1}));
  // The three covers are passed in; the interior and annex counts come from sheets, and the
  // expected text goes through rt::cp before the comparison.
  EXPECT_EQ(sheet_counts_347(3, sheets),
            rt::cp("  (0) Carátulas =   3; (I) Interiores =   2; (A) Anexo Arrendamientos =   1"));
}

}  // namespace
}  // namespace taxelia::testing
