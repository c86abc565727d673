// The model catalogue checked against the edition's tables: every field an entry screen edits is
// a field of its model's table wide enough for its picture, no two fields of a screen overlap
// and each sits inside the 80x25 frame, every record piece that writes a field names one of the
// table, and every page's pieces fill its length; a record file's records fill its length and
// their pieces name fields of the tables they are written from. The batch lists the edition
// installs are those of the catalogue's outputs. A mistyped name among hundreds is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "declarants/entry_cycle.h"
#include "edition/table_registry.h"
#include "output/list_file.h"
#include "output/record_layout.h"
#include "runtime/value/variables.h"
#include "shell/model_catalogue.h"

namespace taxelia {
namespace {

const rt::FieldSpec* field_of(const TableSpec& table, std::string_view name) {
  const std::size_t at = field_position(table.fields, name);
  return at == 0 ? nullptr : &table.fields[at - 1];
}

// The picture's characters on screen, its function part ("@K ...") left aside.
std::string shown_picture(const std::string& picture) {
  if (!picture.starts_with('@')) return picture;
  const std::size_t blank = picture.find(' ');
  return blank == std::string::npos ? std::string() : picture.substr(blank + 1);
}

// Whether a table field holds whatever its picture lets the operator type.
bool holds(const rt::FieldSpec& field, const std::string& picture) {
  if (field.type != 'N') return field.type != 'C' || picture.size() <= field.length;
  const std::size_t point = picture.find('.');
  const std::string whole = picture.substr(0, point);
  const auto digits = static_cast<std::size_t>(std::ranges::count_if(whole, [](char c) { return c == '9' || c == '#'; }));
  const std::size_t decimals = point == std::string::npos ? 0 : picture.size() - point - 1;
  const std::size_t whole_room = field.length - (field.decimals > 0 ? static_cast<std::size_t>(field.decimals) + 1 : 0);
  return decimals <= static_cast<std::size_t>(field.decimals) && digits <= whole_room;
}

struct Placed {
  int row;
  int first;
  int last;
  std::string var;
};

// Checks the fields of a model's screens against the table whose working copies they edit.
void check_fields(const std::string& what, const std::vector<const EntryScreen*>& screens,
                  const std::vector<WorkingName>& renamed, const TableSpec& table, std::vector<std::string>& problems) {
  for (const EntryScreen* screen : screens) {
    std::vector<Placed> placed;
    for (const FieldGroup& group : screen->groups)
      for (const EntryField& field : group.fields) {
        const std::string where = what + " " + screen->template_key + " " + field.var;
        const std::string picture = shown_picture(field.picture);
        const int width = static_cast<int>(picture.size());
        if (field.row < 1 || field.row > 23 || field.col < 1 || field.col + width > 79)
          problems.push_back(where + ": outside the frame");
        for (const Placed& other : placed)
          if (other.row == field.row && field.col <= other.last && other.first <= field.col + width - 1)
            problems.push_back(where + ": overlaps " + other.var);
        placed.push_back({field.row, field.col, field.col + width - 1, field.var});
        // An item of a working list ("A_EPIG[1]") is no field of the table: the model stores
        // its lists in fields of its own making (packed rows).
        if (field.var.find('[') != std::string::npos) continue;

        const auto renamed_as = std::ranges::find(renamed, field.var, &WorkingName::var);
        const std::string name = renamed_as != renamed.end() ? renamed_as->field : field.var.substr(1);
        const rt::FieldSpec* spec = field.var.starts_with('M') ? field_of(table, name) : nullptr;
        if (spec == nullptr)
          problems.push_back(where + ": no field " + name + " in " + table.name);
        else if (!holds(*spec, picture))
          problems.push_back(where + ": the field is too narrow for " + field.picture);
      }
  }
}

void check_screens(const ModelEntry& model, const TableSpec& table, std::vector<std::string>& problems) {
  const DeclarationEntry entry = model.declaration();
  std::vector<const EntryScreen*> screens;
  for (const EntryScreen& screen : entry.screens) screens.push_back(&screen);
  check_fields(std::string(model.code) + " screen", screens, entry.renamed, table, problems);
}

// A list model's line screen against the table of its lines: the table the model borrows under
// the picker's alias.
void check_line_screen(const ModelEntry& model, std::vector<std::string>& problems) {
  const DeclarationEntry entry = model.declaration();
  if (!entry.lines) return;
  const LineList& list = *entry.lines;
  const auto borrowed = std::ranges::find(model.borrows, list.picker.alias, &BorrowedTable::alias);
  const TableSpec* table = borrowed != model.borrows.end() ? find_table(borrowed->table) : nullptr;
  if (table == nullptr) {
    problems.push_back(std::string(model.code) + " lines: no borrowed table " + std::string(list.picker.alias));
    return;
  }
  check_fields(std::string(model.code) + " line screen", {&list.screen}, list.renamed, *table, problems);
}

// Every piece that writes a field names a field of the table of its kind.
void check_pieces(std::string_view what, const std::vector<Piece>& pieces, const TableSpec& table,
                  std::vector<std::string>& problems) {
  for (const Piece& piece : pieces) {
    if (!piece.from_field) continue;
    const rt::FieldSpec* spec = field_of(table, piece.name);
    const bool numeric = piece.kind == BoxKind::Count || piece.kind == BoxKind::Amount;
    if (spec == nullptr || (spec->type == 'N') != numeric)
      problems.push_back(std::string(what) + ": no " + (numeric ? "number" : "text") + " field " + piece.name + " in " +
                         table.name);
  }
}

// The layout a catalogue function builds; one that is refused when built is a problem.
template <typename Layout>
const Layout* built(const Layout* (*layout)(), std::vector<std::string>& problems) {
  try {
    return layout();
  } catch (const std::logic_error& e) {
    problems.push_back(e.what());
    return nullptr;
  }
}

void check_record(const ModelEntry& model, const TableSpec& table, std::vector<std::string>& problems) {
  const RecordLayout* record = built(model.record, problems);  // a page its pieces do not fill is refused
  if (record == nullptr) return;
  for (const Page& page : record->pages) check_pieces(std::string(model.code) + " record", page.pieces, table, problems);
}

// A record file: the declarant record's fields are the declaration table's, a detail record's
// those of the table it walks, which must be one the model borrows.
void check_record_file(const ModelEntry& model, const TableSpec& table, std::vector<std::string>& problems) {
  const ListFileLayout* file = built(model.record_file, problems);  // a record its pieces do not fill is refused
  if (file == nullptr) return;
  const std::string code(model.code);
  if (file->length != kListRecordLength)
    problems.push_back(code + " record file: records of " + std::to_string(file->length) + " characters");
  check_pieces(code + " declarant record", file->declarant, table, problems);
  for (std::size_t n = 0; n < file->details.size(); ++n) {
    const std::string what = code + " detail record " + std::to_string(n + 1);
    const std::string& alias = file->details[n].walk.alias;
    const auto borrowed = std::ranges::find(model.borrows, alias, &BorrowedTable::alias);
    const TableSpec* walked = borrowed == model.borrows.end() ? nullptr : find_table(borrowed->table);
    if (walked == nullptr)
      problems.push_back(what + ": walks " + alias + ", which the model does not borrow");
    else
      check_pieces(what, file->details[n].pieces, *walked, problems);
  }
}

std::vector<std::string> problems_of(const ModelEntry& model) {
  std::vector<std::string> problems;
  const TableSpec* table = find_table(model.table);
  if (table == nullptr) return {std::string(model.code) + ": no table " + std::string(model.table)};
  if (model.declaration != nullptr) check_screens(model, *table, problems);
  if (model.declaration != nullptr) check_line_screen(model, problems);
  if (model.record != nullptr) check_record(model, *table, problems);
  if (model.record_file != nullptr) check_record_file(model, *table, problems);
  return problems;
}

class CatalogueConsistency : public ::testing::Test {
 protected:
  void SetUp() override {
    // What the screens' declarations read while they are put together.
    for (const char* name : {"MMEMEJER", "MMEMTRIM", "MMEMMES", "MMEMSOCI"}) rt::globals().declare(name, "");
    rt::globals().declare("MMODEL", " ");
    rt::globals().declare("MIVA", "A");
  }
};

TEST_F(CatalogueConsistency, EveryModelAgreesWithItsTable) {
  ASSERT_FALSE(catalogue().entries().empty());
  for (const ModelEntry& model : catalogue().entries()) {
    EXPECT_EQ(problems_of(model), std::vector<std::string>{}) << model.code;
    EXPECT_FALSE(model.caption.empty()) << model.code;
    EXPECT_TRUE(model.entry == nullptr || model.declaration != nullptr || model.record != nullptr) << model.code;
  }
}

// A copy of a catalogued model with one name mistyped in a screen and one in the record.
const ModelEntry* g_model = nullptr;
DeclarationEntry mistyped_declaration() {
  DeclarationEntry entry = g_model->declaration();
  entry.screens.front().groups.back().fields.back().var = "MBANKO";
  return entry;
}
const RecordLayout* mistyped_record() {
  static RecordLayout record = [] {
    RecordLayout copy = *g_model->record();
    auto& pieces = copy.pages.front().pieces;
    const auto field = std::ranges::find_if(pieces, [](const Piece& p) { return p.from_field && p.kind == BoxKind::Amount; });
    field->name = "INGCOMPLET";
    return copy;
  }();
  return &record;
}

TEST_F(CatalogueConsistency, AMistypedNameIsCaught) {
  g_model = &model_entry("111");
  ModelEntry mistyped = *g_model;
  mistyped.declaration = mistyped_declaration;
  mistyped.record = mistyped_record;
  const std::vector<std::string> problems = problems_of(mistyped);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "111 screen 3A MBANKO: no field BANKO in LIQRETEN");
  EXPECT_EQ(problems[1], "111 record: no number field INGCOMPLET in LIQRETEN");
}

// A copy of a list model with a record file whose detail record names a field its table lacks,
// a record file that walks a table the model does not borrow, and one a record of which falls
// short of the length.
std::vector<Piece> padded(std::vector<Piece> pieces) {
  pieces.push_back(filler(kListRecordLength - width_of(pieces)));
  return pieces;
}
ListFileLayout payees_file(std::string alias, std::string field) {
  const auto any = [](const rt::Table&) { return true; };
  return {.model = "190",
          .declarant = padded({tag("1"), tally_count("PERCEPTORES", 9)}),
          .details = {{.walk = {.alias = std::move(alias), .from = [](const RecordContext&) { return std::string(); },
                                .within = any},
                       .pieces = padded({tag("2"), text_field(std::move(field), 9)})}}};
}
const ListFileLayout* mistyped_file() {
  static const ListFileLayout file = checked(payees_file("PERCE", "NIFF"));
  return &file;
}
const ListFileLayout* unborrowed_file() {
  static const ListFileLayout file = checked(payees_file("TERCE", "NIF"));
  return &file;
}
const ListFileLayout* short_file() {
  static const ListFileLayout file = [] {
    ListFileLayout f = payees_file("PERCE", "NIF");
    f.details[0].pieces.pop_back();
    return checked(std::move(f));
  }();
  return &file;
}

TEST_F(CatalogueConsistency, ARecordFileIsCheckedAgainstTheTablesItIsWrittenFrom) {
  ModelEntry list = model_entry("190");
  list.record_file = mistyped_file;
  EXPECT_EQ(problems_of(list), std::vector<std::string>{"190 detail record 1: no text field NIFF in LIQPERCE"});
  list.record_file = unborrowed_file;
  EXPECT_EQ(problems_of(list), std::vector<std::string>{"190 detail record 1: walks TERCE, which the model does not borrow"});
  list.record_file = short_file;
  EXPECT_EQ(problems_of(list), std::vector<std::string>{
                                   "record of model 190, detail record 1: pieces of 10 characters for a length of 500"});
}

// The edition's batch lists (PAPEL, INTER, DISCO and the model's code) are installed for every
// model whose outputs are prepared in batches or go on magnetic media.
TEST_F(CatalogueConsistency, EveryBatchedOutputHasItsBatchList) {
  for (const ModelEntry& model : catalogue().entries()) {
    const std::string code(model.code);
    if (model.outputs.internet || model.outputs.paper) {
      EXPECT_NE(find_table("PAPEL" + code), nullptr) << code;
      EXPECT_NE(find_table("INTER" + code), nullptr) << code;
    }
    if (model.outputs.import_file || model.outputs.diskette) {
      EXPECT_NE(find_table("DISCO" + code), nullptr) << code;
    }
  }
}

// The amounts of every electronic record are as wide as the model's catalogue entry says, the
// width F_IMPP writes them with.
TEST_F(CatalogueConsistency, EveryRecordAmountHasTheWidthOfItsEntry) {
  for (const ModelEntry& model : catalogue().entries()) {
    if (model.record == nullptr) continue;
    for (const Page& page : model.record()->pages)
      for (const Piece& piece : page.pieces) {
        if (piece.kind != BoxKind::Amount) continue;
        EXPECT_EQ(piece.width, static_cast<std::size_t>(model.amounts.width)) << model.code << " " << piece.name;
      }
  }
}

// A list model with one name of its line screen mistyped, on the third parties' table.
DeclarationEntry mistyped_list() {
  LineList list{.picker = {"TERCE", "TERCEROS", "¿  TERCERO  ? ", 25, 18, "MTERCENUM"},
                .screen = {.template_key = "34", .option = "1.7"},
                .renamed = {{"NOMBRE", "MTERCENOM"}}};
  list.screen.groups = {{{5, 36, "MTERCENOM", std::string(35, '!')}, {8, 66, "MCOMPRAS", "99,999,999.99"}},
                        {{19, 45, "MSITUALOK", "!"}}};
  DeclarationEntry entry{.model = "347", .period = "22  ", .area = 5};
  entry.lines = std::move(list);
  return entry;
}

TEST_F(CatalogueConsistency, AMistypedNameOfALineScreenIsCaught) {
  ModelEntry mistyped = model_entry("347");
  mistyped.declaration = mistyped_list;
  EXPECT_EQ(problems_of(mistyped),
            std::vector<std::string>{"347 line screen 34 MSITUALOK: no field SITUALOK in LIQTERCE"});
}

}  // namespace
}  // namespace taxelia
