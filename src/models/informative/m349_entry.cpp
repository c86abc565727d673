// The entry of the intra-community operators: the list of a declarant's operators, the
// operator's screen, and the summary by key with its sheets.
#include <memory>

#include "declarants/entry_fields.h"
#include "models/informative/m349.h"
#include "models/informative/operators_keys.h"
#include "models/informative/operators_member_states.h"
#include "runtime/form/picture.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/prompts.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }

constexpr const char* kAmount = "99,999,999.99";
constexpr const char* kCount = "9,999";
constexpr int kBaseCol = 24;
constexpr int kSecondCol = 39;

// The country window, open from the moment the member-state code is entered until a code is
// accepted or the group ends.
class CountryWindow {
 public:
  bool enter() {
    if (!open_) {
      F_PAISES(1);
      open_ = true;
    }
    return F_WHEN(3, rt::cp(". País Comunitario"));
  }
  bool accepted() {
    if (!is_member_state(vars().text("MOPERAPAI"))) {
      alert();
      return false;
    }
    close();
    return true;
  }
  void close() {
    if (open_) F_PAISES(2);
    open_ = false;
  }

 private:
  bool open_ = false;
};

Condition filled(const char* var) {
  return [var] {
    if (!rt::is_blank(vars().text(var))) return true;
    alert();
    return false;
  };
}

FieldGroup identification() {
  const auto window = std::make_shared<CountryWindow>();
  FieldGroup group{{6, 10, "MOPERAPAI", "!!", [window] { return window->enter(); }, [window] { return window->accepted(); }},
                   {6, 14, "MOPERANIF", std::string(12, '!'), [] { return F_WHEN(3, ". N.I.F."); }, filled("MOPERANIF")},
                   {6, 28, "MOPERANOM", std::string(35, '!'), [] { return F_WHEN(3, ""); }, filled("MOPERANOM")}};
  group.after = [window] { window->close(); };
  // For an operator whose code is still blank, the group cannot be left half-filled.
  hold_pages_while_blank(group, "MOPERAPAI");
  return group;
}

EntryField amount(int row, int col, std::string_view field) {
  return {row, col, "M" + std::string(field), kAmount, calculator(), release_calculator()};
}

// The bases of the period: acquisitions (A, I) on row 9, deliveries (E, S) on row 10 and
// triangular operations (T) on row 11.
FieldGroup operations() {
  FieldGroup group;
  for (std::size_t p = 0; p < kOperationKeys; ++p)
    group.fields.push_back(amount(9 + static_cast<int>(p / 2), p % 2 == 0 ? kBaseCol : kSecondCol,
                                  kOperatorKeyTable[p].field));
  return group;
}

// A row a key: rectified base, earlier base, year and period rectified.
FieldGroup rectifications() {
  FieldGroup group;
  for (std::size_t p = kOperationKeys; p < kOperatorKeys; ++p) {
    const OperatorKey& key = kOperatorKeyTable[p];
    const int row = 14 + static_cast<int>(p - kOperationKeys);
    group.fields.push_back(amount(row, kBaseCol, key.field));
    group.fields.push_back(amount(row, kSecondCol, key.earlier));
    group.fields.push_back({row, 56, "M" + std::string(key.year), "9999", help("")});
    group.fields.push_back({row, 66, "M" + std::string(key.period), "!!", help("")});
  }
  return group;
}

std::string in3(int n) { return rt::str(n, 3); }

// A group's line of the summary: its sheets at column 38, then its count and amount.
void show_group_total(int row, int sheets, int first_sheet, int count, double amount) {
  screen().write(row, 38, in3(sheets) + ":" + in3(first_sheet) + " a " + std::to_string(first_sheet + sheets - 1));
  screen().write(row, 52, rt::transform(rt::Value(count), kCount));
  screen().write(row, 59, rt::transform(rt::Value(amount), kAmount));
}

void summary() {
  rt::Table& lines = areas().current();
  const OperatorTotals totals = count_operators(lines, static_cast<int>(vars().number("MNUMERO")));
  for (std::size_t p = 0; p < kOperatorKeys; ++p) {
    if (totals.count[p] == 0) continue;
    const int row = is_rectification(p) ? 15 + static_cast<int>(p - kOperationKeys) : 8 + static_cast<int>(p);
    screen().write(row, 52, rt::transform(rt::Value(totals.count[p]), kCount));
    screen().write(row, 59, rt::transform(rt::Value(totals.amount[p]), kAmount));
  }
  if (totals.operations() > 0)
    show_group_total(13, totals.operation_sheets(), 1, totals.operations(), totals.operations_amount());
  if (totals.rectifications() > 0)
    show_group_total(20, totals.rectification_sheets(), totals.operation_sheets() + 1, totals.rectifications(),
                     totals.rectifications_amount());
  clear_message();
  if (ask_answer(rt::cp("¿VISUALIZAR?  [ ]  [+] Sí / [-] Salir /  PREPARE LA IMPRESORA"), "MCORRECTO", "+-", 19) == "+")
    VISUA349();
}

}  // namespace

DeclarationEntry declaration_349() {
  const ModelEntry& model = model_entry("349");
  DeclarationEntry entry{.model = "349", .period = period_key(filing_period(model, vars().text("MIVA"))),
                         .area = model.area};
  LineList list{.picker = {"OPERA", "OPERADORES", "¿  OPERADOR  ? ", 26, 19, "MOPERANUM"},
                .title = rt::cp("1.8.- OPERACIONES INTRACOMUNITARIAS (349 : DECLARACION )"),
                .screen = {.template_key = "49", .option = "1.8"},
                .summary_option = "1.8",
                .renamed = {{"NOMBRE", "MOPERANOM"}, {"PAIS", "MOPERAPAI"}, {"NIF", "MOPERANIF"}},
                .header = false};
  list.screen.groups = {identification(), operations(), rectifications()};
  list.on_load = [] { screen().write(6, 2, rt::transform(vars().get("MOPERANUM"), kCount)); };
  list.summary = summary;
  entry.lines = std::move(list);
  return entry;
}

void M349() { run_declaration(declaration_349()); }

}  // namespace taxelia
