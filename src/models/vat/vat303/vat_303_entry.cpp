// The 303's entry: the declaration looked up for the period of the declarant's letters, the
// screens of its regimes, the result screen, the save with the refund prompt, and the
// finishing question.
#include "models/vat/simplified/simplified_lists.h"
#include "models/vat/vat.h"
#include "models/vat/vat303/vat_303_screens.h"
#include "models/vat/vat_result.h"
#include "runtime/form/getlist.h"
#include "runtime/form/picture.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/prompts.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace vat303 {
namespace {

rt::Variables& vars() { return rt::globals(); }

// The working globals of the totals and results the screens show.
constexpr const char* kTotals[] = {"MSUMDEV", "MSUMDED", "MSUMGEN", "MSIMDEV", "MSIMDED", "MSUMSIM", "MSUMLIQ", "MSUMCUO"};

void on_load() {
  for (const char* name : kTotals) vars().declare(name, 0.0);
  // A share of the State's that is not a percentage is taken as all of it.
  const double share = number("MCOEFICEST");
  if (share <= 0 || share > 100) set("MCOEFICEST", 100);
  if (letters_have("D")) load_simplified_lists();
}

}  // namespace

bool letters_have(std::string_view any_of) {
  return vars().text("MIVA").find_first_of(any_of) != std::string::npos;
}
double number(std::string_view var) { return vars().number(std::string(var)); }
void set(std::string_view var, double value) { vars().set(std::string(var), value); }
void set_text(std::string_view var, std::string value) { vars().set(std::string(var), std::move(value)); }

void show(int row, int col, double value, std::string_view picture) {
  rt::console().screen().write(row, col, rt::transform(rt::Value(value), picture));
}

Condition help(int kind, const char* text) {
  return [kind, text = rt::cp(text)] { return F_WHEN(kind, text); };
}

void ask_refund(rt::Table& declaration) {
  const double result = rt::round_half_away(number("MSUMLIQ") - number("MCOMPENANT") + number("MFORALES"), 2);
  const std::string period = vars().text("MPERIODO");
  if (!vat303_refund_offered(result, period.size() >= 4 ? period.substr(2, 2) : "", vars().text("MIVA"))) return;
  const std::string answer =
      ask_answer("DEVOLUCION    [ ]  [+] Solicitar / [-] Compensar", "MDEVOLUCIO", "+-", kAnswerCol);
  if (answer != "+") return;
  // The record stays locked until the finishing question is answered.
  RECLOCK(0);
  declaration.put("DEVOLUCIO", rt::Value("+"));
  set_text("MDEVOLUCIO", "+");
}

}  // namespace vat303

DeclarationEntry declaration_303() {
  using namespace vat303;
  const ModelEntry& model = model_entry("303");
  DeclarationEntry entry{.model = "303",
                         .period = period_key(filing_period(model, rt::globals().text("MIVA"))),
                         .area = model.area};
  entry.on_load = on_load;
  // A refund is asked again at every save: the one stored belongs to the result saved before.
  entry.on_save = [](const rt::Table& table, std::string& record) { table.fill(record, "DEVOLUCIO", rt::Value(" ")); };
  entry.after_save = [] { ask_refund(areas().current()); };
  entry.screens = general_screens();
  for (EntryScreen& screen : simplified_screens()) entry.screens.push_back(std::move(screen));
  entry.screens.push_back(result_screen());
  return entry;
}

void M303() { run_declaration(declaration_303()); }

}  // namespace taxelia
