#include "paper/rendering.h"

#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"

namespace taxelia {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kPageWidth = 80;
// A box's line: its label and leader dots, a blank, its value right-aligned; 78 columns.
constexpr std::size_t kLabelWidth = 53;
constexpr std::size_t kValueWidth = 24;  // the widest value, an account: "ES" and 22 digits

// The digits of a non-negative number with a dot every three from the right.
std::string grouped(std::uint64_t number) {
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ".");
  return digits;
}

// Record numbers have at most 17 digits, so the magnitude always fits.
std::uint64_t magnitude(std::int64_t n) { return static_cast<std::uint64_t>(n < 0 ? -n : n); }

std::string shown_value(const BoxValue& value) {
  switch (value.kind) {
    case BoxKind::Count: return spanish_count(value.units);
    case BoxKind::Amount: return spanish_amount(value.units);
    default: return value.text;
  }
}

// "label ........ value", the value right-aligned in the last columns (never cut); a box
// without a value ends at its dots.
std::string box_line(std::string_view label, const std::string& value) {
  std::string line(label);
  line += ' ';
  if (line.size() < kLabelWidth) line.append(kLabelWidth - line.size(), '.');
  if (value.empty()) return line;
  line += ' ';
  if (value.size() < kValueWidth) line.append(kValueWidth - value.size(), ' ');
  return line + value;
}

// A month's return ("01".."12") is printed under the model's monthly title, when it has one.
std::string_view title_of(const PaperModel& model, std::string_view period) {
  const bool month = !period.empty() && period.find_first_not_of("0123456789") == std::string_view::npos;
  return month && !model.monthly_title.empty() ? model.monthly_title : model.title;
}

std::string page(const PaperModel& model, const PaperReturn& ret, std::string_view heading) {
  std::string text;
  const auto add = [&text](std::string_view line) {
    text += line;
    text += kLineEnd;
  };
  add(rt::cp(heading));
  add(rt::cp(title_of(model, ret.at(kBoxPeriod).text)));
  add(rt::cp("Modelo " + std::string(model.model) + "    Ejercicio ") + ret.at(kBoxYear).text +
      rt::cp("    Período ") + ret.at(kBoxPeriod).text);
  add(rt::cp("Declarante: NIF ") + ret.at(kBoxNif).text + "  " + ret.at(kBoxName).text);
  add(std::string(kPageWidth, '-'));
  add("");
  for (const PaperBox& box : model.boxes) add(box_line(rt::cp(box.label), shown_value(ret.at(box.box))));
  return text;
}

}  // namespace

std::string render_return(const PaperModel& model, const PaperReturn& paper_return, bool office_copy) {
  std::string text = page(model, paper_return, "EJEMPLAR PARA EL DECLARANTE");
  if (office_copy) text += "\f" + page(model, paper_return, "COPIA PARA EL DESPACHO");
  return text;
}

std::string spanish_amount(std::int64_t cents) {
  const std::uint64_t units = magnitude(cents);
  const std::string hundredths = rt::padl(std::to_string(units % 100), 2, '0');
  return (cents < 0 ? "-" : "") + grouped(units / 100) + "," + hundredths;
}

std::string spanish_count(std::int64_t number) { return (number < 0 ? "-" : "") + grouped(magnitude(number)); }

}  // namespace taxelia
