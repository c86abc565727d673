// The model catalogue checked against the edition's tables: every field an entry screen edits is
// a field of its model's table wide enough for its picture, no two fields of a screen overlap
// and each sits inside the 80x25 frame, every record piece that writes a field names one of the
// table, and every page's pieces fill its length. A mistyped name among hundreds is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "declarants/entry_cycle.h"
#include "edition/table_registry.h"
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

void check_record(const ModelEntry& model, const TableSpec& table, std::vector<std::string>& problems) {
  const RecordLayout* record = nullptr;
  try {
    record = model.record();  // a page whose pieces do not fill it is refused when built
  } catch (const std::logic_error& e) {
    problems.push_back(e.what());
    return;
  }
  for (const Page& page : record->pages)
    for (const Piece& piece : page.pieces) {
      if (!piece.from_field) continue;
      const rt::FieldSpec* spec = field_of(table, piece.name);
      const bool numeric = piece.kind == BoxKind::Count || piece.kind == BoxKind::Amount;
      if (spec == nullptr || (spec->type == 'N') != numeric)
        problems.push_back(std::string(model.code) + " record: no " + (numeric ? "number" : "text") + " field " +
                           piece.name + " in " + std::string(model.table));
    }
}

std::vector<std::string> problems_of(const ModelEntry& model) {
  std::vector<std::string> problems;
  const TableSpec* table = find_table(model.table);
  if (table == nullptr) return {std::string(model.code) + ": no table " + std::string(model.table)};
  if (model.declaration != nullptr) check_screens(model, *table, problems);
  if (model.declaration != nullptr) check_line_screen(model, problems);
  if (model.record != nullptr) check_record(model, *table, problems);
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
