// The record files of the list models on a small table of lines: a declarant record whose
// figures come from the detail records written under it, one detail record per line walked.
#include "output/list_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "output/record_file.h"
#include "runtime/text/strings.h"
#include "shell/table_set.h"
#include "support/file_bytes.h"
#include "support/record_tables.h"
#include "support/temp_folder.h"

namespace taxelia {
namespace {

using testing_support::create_in_area;

// Every record must fill exactly this length; checked() rejects one that falls short.
constexpr std::size_t kLength = 40;

// Declarant record: "1", the count, the sum of the amounts, the declarant's name.
// Detail records: "2", the line's name, its amount; only lines not marked "X".
ListFileLayout layout() {
  // Selects the lines of the declarant whose number is held in MNUMERO.
  const auto own_lines = [](const rt::Table& line) { return line.number("NUMEMPRE") == rt::globals().number("MNUMERO"); };
  return checked({.model = "999",
                  .length = kLength,
                  .declarant = {tag("1"), tally_count("LINEAS", 3), tally_amount("IMPORTE", 9),
                                computed_text("NOMBRE", 27, [](const RecordContext& c) { return c.declarant.get("NOMBRE").text(); })},
                  .details = {{.walk = {.alias = "LINES",
                                        .from = [](const RecordContext&) {
                                          // The walk's start key: the declarant's number padded to
                                          // 3, such as "  1", which matches the str(NUMEMPRE,3)
                                          // prefix of the lines' index.
                                          return rt::padl(std::to_string(static_cast<int>(rt::globals().number("MNUMERO"))), 3);
                                        },
                                        .within = own_lines,
                                        .filter = [](const rt::Table& line) { return line.get("MARCA").text() != "X"; }},
                               .pieces = {tag("2"), text_field("NOMBRE", 20), amount_field("IMPORTE", 9), filler(10)},
                               .sums = {{"IMPORTE", [](const RecordContext& c) { return c.declaration.number("IMPORTE"); }}}}}});
}

// Declarants UNO, DOS and TRES are numbered 1 to 3, with four lines under them in a separate area.
class ListFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Table& declarants = create_in_area(folder_.path(), kDeclarantArea, "EMPRE",
                                           {{"NUMERO", 'N', 3, 0}, {"NOMBRE", 'C', 27, 0}}, "EMPRESAS");
    for (const char* name : {"UNO", "DOS", "TRES"}) {
      ASSERT_TRUE(declarants.append_blank());
      // NUMERO equals the record number, so file_of can reach declarant n with go_to(n).
      declarants.put("NUMERO", rt::Value(static_cast<double>(declarants.recno())));
      declarants.put("NOMBRE", rt::Value(name));
    }
    rt::Table& lines = create_in_area(folder_.path(), 6, "LINES",
                                      {{"NUMEMPRE", 'N', 3, 0}, {"NUMERO", 'N', 4, 0}, {"NOMBRE", 'C', 20, 0},
                                       {"IMPORTE", 'N', 12, 2}, {"MARCA", 'C', 1, 0}},
                                      "LINES");
    // Appended out of order: the walk follows the index, not the file.
    const struct { int declarant, number; const char* name; double amount; const char* mark; } rows[] = {
        {2, 1, "OTRO DECLARANTE", 99, ""}, {1, 3, "TERCERA", -0.5, ""}, {1, 1, "PRIMERA", 10.25, ""},
        {1, 2, "APARTADA", 1000, "X"}};
    for (const auto& r : rows) {
      ASSERT_TRUE(lines.append_blank());
      lines.put("NUMEMPRE", rt::Value(static_cast<double>(r.declarant)));
      lines.put("NUMERO", rt::Value(static_cast<double>(r.number)));
      lines.put("NOMBRE", rt::Value(r.name));
      lines.put("IMPORTE", rt::Value(r.amount));
      lines.put("MARCA", rt::Value(r.mark));
    }
    // The index orders lines by declarant, then by line number, so declarant 1 walks PRIMERA,
    // APARTADA (filtered out by its "X"), then TERCERA.
    lines.add_index(folder_ / "LINES.NDX", "str(NUMEMPRE,3)+str(NUMERO,4)");
  }
  // Closing every area lets the next test create its tables afresh.
  void TearDown() override { areas().close_all(); }

  // Sets MNUMERO, moves to that declarant and renders its whole file under option 6.
  std::string file_of(int declarant) {
    rt::globals().declare("MNUMERO", declarant);
    rt::Table& declarants = *areas().table(kDeclarantArea);
    declarants.go_to(static_cast<std::uint32_t>(declarant));
    return render_list_file(layout(), {declarants, declarants, "6"});
  }

  testing_support::TempFolder folder_{"list_file"};
};

TEST_F(ListFileTest, TheDeclarantRecordCountsAndSumsTheDetailRecordsWrittenUnderIt) {
  const std::string expected = std::string("1002000000975UNO") + std::string(24, ' ') + "\r\n" +
                               "2PRIMERA             000001025" + std::string(10, ' ') + "\r\n" +
                               "2TERCERA             N00000050" + std::string(10, ' ') + "\r\n";
  EXPECT_EQ(file_of(1), expected);
}

// Written to its file through the printer, each record ends a line and nothing else is added.
TEST_F(ListFileTest, TheFileHoldsTheRecordsAndNothingElse) {
  // Written through the printer, the file's bytes must match render_list_file's result.
  const std::string expected = file_of(1);
  rt::globals().declare("MAREA", kDeclarantArea);
  rt::globals().declare("MOPCION", "6");
  rt::globals().declare("MCOL", 0);
  const std::filesystem::path file = folder_ / "9992022.001";
  EXPECT_EQ(write_record_file(file.string(), {}, [] { write_list_records(layout()); }), "");
  EXPECT_EQ(testing_support::file_bytes(file), expected);
}

TEST_F(ListFileTest, ADeclarantWithoutLinesGetsItsRecordWithZeroFigures) {
  // With no lines, the count is 000 and the sum 000000000, yet the declarant record is still
  // written.
  EXPECT_EQ(file_of(3), "1000000000000TRES" + std::string(23, ' ') + "\r\n");
}

TEST_F(ListFileTest, EveryRecordMustFillTheLengthAndEverySumMustBeAdded) {
  // Dropping the 10-place filler leaves detail records at 30 of 40.
  ListFileLayout short_detail = layout();
  short_detail.details[0].pieces.pop_back();
  EXPECT_THROW((void)checked(short_detail), std::logic_error);

  ListFileLayout unknown_sum = layout();
  // "BASE" is not one of the detail sums, so the declarant cannot tally it.
  unknown_sum.declarant[2] = tally_amount("BASE", 9);
  EXPECT_THROW((void)checked(unknown_sum), std::logic_error);
}

TEST_F(ListFileTest, AReaderSeesEachRecordsPiecesAtTheirPlaces) {
  // Index 0 is the declarant record and 1 the first detail record; IMPORTE sits at offset 21,
  // after the 1-place tag and the 20-place name.
  const PageRecordLayout declarant = describe_list_record(layout(), 0);
  const PageRecordLayout detail = describe_list_record(layout(), 1);
  EXPECT_EQ(declarant.length, kLength);
  ASSERT_EQ(detail.boxes.size(), 4u);
  EXPECT_EQ(detail.boxes[2].name, "IMPORTE");
  EXPECT_EQ(detail.boxes[2].offset, 21u);
  EXPECT_EQ(detail.boxes[2].kind, BoxKind::Amount);
}

}  // namespace
}  // namespace taxelia
