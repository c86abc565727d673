// The control panel: every declarant of a range with an empty box for each return it files in
// the current period, and the number of forms to expect per model.
//
// The order by name is built in memory by the workstation that lists: a shared index file in
// the office folder could be deleted or overwritten by another workstation listing at the same
// time, and the declarant table keeps its number order throughout.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "listings/listing_output.h"
#include "listings/listings.h"
#include "runtime/printer/printer.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

constexpr const char* kPanelFile = "LISCONTR.TXT";
constexpr std::size_t kCodeWidth = 3;
constexpr int kForecastCol = 35;
constexpr int kForecastLastCol = 120;  // beyond it the forecast goes on on a new line

struct Declarant {
  double number;
  std::string name;
  ObligationLetters letters;
};

// The declarants numbered within the range, by number.
std::vector<Declarant> declarants_in_range() {
  std::vector<Declarant> found;
  const double from = vars().number("MRENTAINI");
  const double to = vars().number("MRENTAFIN");
  rt::Table& table = *areas().table(kDeclarantArea);
  const rt::ReadAhead ahead(table);  // the panel takes no locks
  const auto field = [&table](std::string_view name) { return table.field_pos(name); };
  const std::size_t number_at = field("NUMERO"), name_at = field("NOMBRE");
  const std::size_t letters_at[] = {field("RETENCION"), field("FRACCIONA"), field("IVA"), field("SOCIEDAD")};
  for (table.go_top(); !table.eof(); table.skip()) {
    const double number = table.get(number_at).number();
    if (number > to) break;
    if (number < from) continue;
    ObligationLetters letters{table.get(letters_at[0]).text(), table.get(letters_at[1]).text(),
                              table.get(letters_at[2]).text(), table.get(letters_at[3]).text()};
    found.push_back({number, table.get(name_at).text(), std::move(letters)});
  }
  return found;
}

// The year-end returns are due in December or in the fourth quarter.
bool annual_returns_due() { return vars().text("MMEMMES") == "12" || vars().text("MMEMTRIM").starts_with("4"); }

std::size_t model_count() { return vars().text("MMENUMODEL").size() / kCodeWidth; }
std::string_view model_code(std::string_view codes, std::size_t n) { return codes.substr(n * kCodeWidth, kCodeWidth); }

// A model's code as one number, so that finding a code among the counters is a comparison of
// numbers.
std::uint32_t packed(std::string_view code) {
  std::uint32_t key = 0;
  for (const char c : code) key = key << 8 | static_cast<unsigned char>(c);
  return key;
}

// The forecast of forms: one counter in A_PREVI for each model of MMENUMODEL, in its order.
// Both are looked up once for the whole panel.
struct Forecast {
  const std::string& codes = vars().text("MMENUMODEL");
  rt::List& counters = vars().slot("A_PREVI").list();
  std::vector<std::uint32_t> keys = [this] {
    std::vector<std::uint32_t> out;
    for (std::size_t n = 0; n < counters.size(); ++n) out.push_back(packed(model_code(codes, n)));
    return out;
  }();

  void count(std::string_view code) {
    const std::uint32_t key = packed(code);
    for (std::size_t n = 0; n < keys.size(); ++n)
      if (keys[n] == key) counters[n] = rt::Value(counters[n].number() + 1);
  }
};

void print_panel_heading() {
  print_date_line();
  print_heading(13, vars().text("MTITULO"), kWide, kWideOff);
  const auto& v = vars();
  const std::string period = "MES : " + v.text("MMEMMES") + "; TRIMESTRE : " + v.text("MMEMTRIM") +
                             "; SOCIEDADES : " + v.text("MMEMSOCI") + " / " + v.text("MMEMEJER");
  print_heading(13, period, kWide, kDoubleWidthOff);  // condensed print stays on for the page
  print_at(2, 10, "NUMERO  NOMBRE ");
  print_at(1, 4, std::string(126, '-'));
}

void print_declarant(const Declarant& declarant, bool annual, Forecast& forecast) {
  if (start_page_if_full(8, kCondensedOff)) print_panel_heading();
  print_at(1, 6, rt::str(declarant.number, 3));
  std::string line = declarant.name + " ";
  for (const std::string_view code : returns_due(declarant.letters, annual)) {
    line.append("[").append(code).append(":       ] ");
    forecast.count(code);
  }
  print_at(0, 12, line);
  vars().set("MCONTALINEA", vars().number("MCONTALINEA") + 1);
}

void print_forecast(const Forecast& forecast) {
  print_at(2, 12, rt::cp("Previsión de Impresos  "));
  for (std::size_t n = 0; n < forecast.counters.size(); ++n) {
    const double forms = forecast.counters[n].number();
    if (forms <= 0) continue;
    if (rt::printer().column() > kForecastLastCol) print_at(1, kForecastCol, "");
    rt::printer().write("[" + std::string(model_code(forecast.codes, n)) + ":" + rt::str(forms, 3) + "] ");
  }
}

}  // namespace

std::vector<std::string_view> returns_due(const ObligationLetters& letters, bool year_end) {
  std::vector<std::string_view> due;
  for (const ModelEntry& model : catalogue().entries())
    if (model.panel)
      for ([[maybe_unused]] char call : calls_of(*model.panel, letters, year_end)) due.emplace_back(model.code);
  return due;
}

void print_forecast() { print_forecast(Forecast{}); }

void CONTROL() {
  areas().select(kDeclarantArea);
  std::vector<Declarant> declarants = declarants_in_range();
  if (vars().text("MORDEN") == "+")
    std::stable_sort(declarants.begin(), declarants.end(),
                     [](const Declarant& a, const Declarant& b) { return a.name < b.name; });
  if (declarants.empty()) {
    warn(rt::cp("¡ NO HAY EMPRESAS ENTRE LOS LIMITES ! "));
    rt::console().inkey();
    return;
  }
  if (!listing_to_file() && !wait_for_printer()) return;
  if (!open_listing(kPanelFile)) return;
  vars().declare("A_PREVI", rt::List(model_count(), rt::Value(0)));
  const bool annual = annual_returns_due();
  Forecast forecast;
  for (const Declarant& declarant : declarants) print_declarant(declarant, annual, forecast);
  print_forecast(forecast);
  close_listing(kPanelFile);
}

}  // namespace taxelia
