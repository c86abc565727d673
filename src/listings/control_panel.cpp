// The control panel: every declarant of a range with an empty box for each return it files in
// the current period, and the number of forms to expect per model.
//
// The order by name is built in memory by the workstation that lists: a shared index file in
// the office folder could be deleted or overwritten by another workstation listing at the same
// time, and the declarant table keeps its number order throughout.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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
constexpr int kNumberWidth = 3;
constexpr int kForecastCol = 35;
constexpr int kForecastLastCol = 120;  // beyond it the forecast goes on on a new line

struct Declarant {
  double number;
  std::size_t name_at;  // where its name lies in the range's names
  std::size_t letters;  // which of the range's sets of obligation letters is the declarant's
};

// The declarants numbered within the range, by number, and the sets of obligation letters
// among them: an office has few, so that each set's boxes are worked out once for the panel.
// The names, all of the name field's width, lie one after another in one text.
struct Range {
  std::vector<Declarant> declarants;
  std::vector<ObligationLetters> letter_sets;
  std::string names;
  std::size_t name_width = 0;

  std::string_view name(const Declarant& declarant) const {
    return std::string_view(names).substr(declarant.name_at, name_width);
  }
};

// A set of letters' bytes hashed eight at a time: a set is a few bytes, hashed once for each
// declarant.
struct LetterSetHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view bytes) const noexcept {
    std::uint64_t hash = bytes.size();
    std::size_t at = 0;
    for (; at + sizeof hash <= bytes.size(); at += sizeof hash) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at, sizeof word);
      hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    }
    for (; at < bytes.size(); ++at) hash = (hash ^ static_cast<unsigned char>(bytes[at])) * 0x100000001B3ull;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
  }
};

Range declarants_in_range() {
  Range range;
  const double from = vars().number("MRENTAINI");
  const double to = vars().number("MRENTAFIN");
  rt::Table& table = *areas().table(kDeclarantArea);
  const auto field = [&table](std::string_view name) { return table.field(table.field_pos(name)); };
  const rt::Field number = field("NUMERO"), name = field("NOMBRE");
  const rt::Field letters[] = {field("RETENCION"), field("FRACCIONA"), field("IVA"), field("SOCIEDAD")};
  range.name_width = name.length;
  // A set of letters is known by its four fields' bytes one after another.
  std::unordered_map<std::string, std::size_t, LetterSetHash, std::equal_to<>> sets;
  std::string set_bytes;
  // The whole table in the file's order, a block at a time (the panel takes no locks), put in
  // number order afterwards.
  table.scan_file_order([&](std::uint32_t, std::string_view record) {
    const auto bytes = [&record](const rt::Field& f) { return record.substr(f.offset, f.length); };
    const double declarant = rt::val(bytes(number));
    if (declarant < from || declarant > to) return;
    set_bytes.clear();
    for (const rt::Field& f : letters) set_bytes.append(bytes(f));
    auto set = sets.find(set_bytes);
    if (set == sets.end()) {
      set = sets.emplace(set_bytes, range.letter_sets.size()).first;
      const auto text = [&](int n) { return std::string(bytes(letters[n])); };
      range.letter_sets.push_back({text(0), text(1), text(2), text(3)});
    }
    range.declarants.push_back({declarant, range.names.size(), set->second});
    range.names.append(bytes(name));
  });
  std::ranges::stable_sort(range.declarants, {}, &Declarant::number);
  return range;
}

// The year-end returns are due in December or in the fourth quarter.
bool annual_returns_due() { return vars().text("MMEMMES") == "12" || vars().text("MMEMTRIM").starts_with("4"); }


// A model's code as one number, so that finding a code among the counters is a comparison of
// numbers.
std::uint32_t packed(std::string_view code) {
  std::uint32_t key = 0;
  for (const char c : code) key = key << 8 | static_cast<unsigned char>(c);
  return key;
}

// The forecast of forms: one counter in A_PREVI for each model of the catalogue, in the order
// of the office's list of models. Both are looked up once for the whole panel.
struct Forecast {
  std::vector<const ModelEntry*> models = catalogue().in_panel_order();
  rt::List& counters = vars().slot("A_PREVI").list();
  std::vector<std::uint32_t> keys = [this] {
    std::vector<std::uint32_t> out;
    for (std::size_t n = 0; n < counters.size() && n < models.size(); ++n) out.push_back(packed(models[n]->code));
    return out;
  }();

  // The counters of a model's code.
  std::vector<std::size_t> counters_of(std::string_view code) const {
    const std::uint32_t key = packed(code);
    std::vector<std::size_t> out;
    for (std::size_t n = 0; n < keys.size(); ++n)
      if (keys[n] == key) out.push_back(n);
    return out;
  }
  void count(const std::vector<std::size_t>& which, std::size_t times) {
    for (const std::size_t n : which) counters[n] = rt::Value(counters[n].number() + static_cast<double>(times));
  }
};

// A set of letters on the panel: its boxes and the counters of the forecast they add to.
struct Boxes {
  std::string text;
  std::vector<std::size_t> counters;
};

Boxes boxes_of(const ObligationLetters& letters, bool annual, const Forecast& forecast) {
  Boxes boxes;
  for (const std::string_view code : returns_due(letters, annual)) {
    boxes.text.append("[").append(code).append(":       ] ");
    const std::vector<std::size_t> counters = forecast.counters_of(code);
    boxes.counters.insert(boxes.counters.end(), counters.begin(), counters.end());
  }
  return boxes;
}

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

// The declarants' lines, each counted in MCONTALINEA, and the forecast of forms they make.
class PanelLines {
 public:
  PanelLines(const Range& range, bool annual)
      : range_(range), annual_(annual), boxes_(range.letter_sets.size()), uses_(range.letter_sets.size()) {}

  void print(const Declarant& declarant) {
    std::optional<Boxes>& boxes = boxes_[declarant.letters];
    if (!boxes) boxes = boxes_of(range_.letter_sets[declarant.letters], annual_, forecast_);
    // The page is looked at here first, with its variables held: few lines start one.
    if (count_.number() >= lines_per_page_.number() && start_page_if_full(8, kCondensedOff)) print_panel_heading();
    // The number in columns 6 to 8, the name from column 12.
    line_.assign(kNumberWidth + 3, ' ');
    rt::str_into(declarant.number, kNumberWidth, 0, line_.data());
    line_.append(range_.name(declarant)).append(" ").append(boxes->text);
    print_at(1, 6, line_);
    count_ = rt::Value(count_.number() + 1);
    ++uses_[declarant.letters];
  }
  // The forecast with every line printed counted.
  const Forecast& forecast() {
    for (std::size_t set = 0; set < boxes_.size(); ++set)
      if (boxes_[set]) forecast_.count(boxes_[set]->counters, std::exchange(uses_[set], 0));
    return forecast_;
  }

 private:
  const Range& range_;
  const bool annual_;
  Forecast forecast_;
  std::vector<std::optional<Boxes>> boxes_;  // by set of letters, worked out when first met
  std::vector<std::size_t> uses_;            // by set of letters, the lines not yet counted
  rt::Value& count_ = vars().slot("MCONTALINEA");
  const rt::Value& lines_per_page_ = vars().slot("MLIN");
  std::string line_;  // kept from line to line, so that a line allocates nothing
};

void print_forecast(const Forecast& forecast) {
  print_at(2, 12, rt::cp("Previsión de Impresos  "));
  for (std::size_t n = 0; n < forecast.counters.size(); ++n) {
    const double forms = forecast.counters[n].number();
    if (forms <= 0) continue;
    if (rt::printer().column() > kForecastLastCol) print_at(1, kForecastCol, "");
    rt::printer().write("[" + std::string(forecast.models[n]->code) + ":" + rt::str(forms, 3) + "] ");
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
  Range range = declarants_in_range();
  std::vector<Declarant>& declarants = range.declarants;
  if (vars().text("MORDEN") == "+")
    std::stable_sort(declarants.begin(), declarants.end(),
                     [&range](const Declarant& a, const Declarant& b) { return range.name(a) < range.name(b); });
  if (declarants.empty()) {
    warn(rt::cp("¡ NO HAY EMPRESAS ENTRE LOS LIMITES ! "));
    rt::console().inkey();
    return;
  }
  if (!listing_to_file() && !wait_for_printer()) return;
  if (!open_listing(kPanelFile)) return;
  vars().declare("A_PREVI", rt::List(catalogue().entries().size(), rt::Value(0)));
  PanelLines lines(range, annual_returns_due());
  for (const Declarant& declarant : declarants) lines.print(declarant);
  print_forecast(lines.forecast());
  close_listing(kPanelFile);
}

}  // namespace taxelia
