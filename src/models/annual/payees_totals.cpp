/*
 * Decides by key and subkey what each income line carries, counts and sums the declarant's lines
 * per key, and gathers the bases and withholdings of its filed 111 returns. key_totals first asks
 * sick_leave_lines which line of each payee carries its sick-leave amounts. It then walks the
 * declarant's lines from its key and adds those amounts only on that carrier line, so each payee's
 * amounts count once. A line whose key is not in kKeys is left out of the totals.
 */
#include <array>

#include "listings/summary_sheets.h"
#include "models/annual/payees.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"

namespace taxelia::payees {
namespace {

// Only the key's first character is looked up, and an empty key gives npos, the same as an unknown
// one.
std::size_t key_position(std::string_view key) {
  const std::size_t p = key.empty() ? std::string_view::npos : kKeys.find(key.front());
  return p;
}

bool in(char key, std::string_view keys) { return keys.find(key) != std::string_view::npos; }

// Rounds half away from zero at cents, e.g. -0.125 gives -0.13.
double money(double value) { return rt::round_half_away(value, 2); }

// The fields of a withholding return 111 whose sums the summary is reconciled with.
constexpr std::array<std::string_view, 9> kIncomeKinds{"TRADIN", "TRAESP", "PRODIN", "PROESP", "PREDIN",
                                                       "PREESP", "FORDIN", "FORESP", "IMADIN"};

// With suffix "BAS" it adds TRADINBAS through IMADINBAS, all nine fields, and rounds the sum once
// at the end.
double sum_of(const rt::Table& declaration, std::string_view suffix) {
  double sum = 0;
  for (std::string_view kind : kIncomeKinds) sum += declaration.number(std::string(kind) + std::string(suffix));
  return money(sum);
}

}  // namespace

bool asks_subkey(char key) { return in(key, "ABEFGHIKLM"); }

// Keys without subkeys give 0. For example, L accepts subkeys up to 30 and F only up to 2.
int highest_subkey(char key) {
  switch (key) {
    case 'A': case 'E': case 'H': case 'M': return 4;
    case 'B': case 'G': case 'K': return 3;
    case 'F': case 'I': return 2;
    case 'L': return 30;
    default: return 0;
  }
}

// A and C carry personal data whatever the subkey; B carries it only with subkeys 1 and 3.
bool carries_personal_data(char key, int subkey) { return key == 'A' || key == 'C' || (key == 'B' && (subkey == 1 || subkey == 3)); }
// Every line that can hold sick leave also carries personal data, since A and B1 are both
// personal-data cases.
bool can_hold_sick_leave(char key, int subkey) { return key == 'A' || (key == 'B' && subkey == 1); }
// Expenses go on every personal-data line and also on key E with subkey 1 or 2.
bool carries_expenses(char key, int subkey) {
  return carries_personal_data(key, subkey) || (key == 'E' && (subkey == 1 || subkey == 2));
}
bool asks_family_data(char key) { return in(key, "ABCEM"); }

std::string declarant_key(int declarant) { return rt::str(declarant, 3); }
// The payee key begins with the declarant key, and the walks find a declarant's first record by
// seeking that key alone.
std::string payee_key(int declarant, int payee) { return rt::str(declarant, 3) + rt::str(payee, 4); }

// Maps each payee to the record number of its carrier line. For example, lines B1 at record 7, A
// at 9 and A at 12 give 9: the B1 is taken first, the first A replaces it, and a later A never
// replaces an A.
SickLeaveLines sick_leave_lines(rt::Table& lines, int declarant) {
  SickLeaveLines found;
  std::map<int, bool> on_key_a;
  const rt::ReadAhead ahead(lines);
  // A declarant without lines gets an empty map, so no line carries sick leave.
  if (!lines.seek(rt::Value(declarant_key(declarant)))) return found;
  for (; !lines.eof() && lines.number("NUMEMPRE") == declarant; lines.skip()) {
    const std::string key = lines.get("CLAVE").text();
    const int subkey = static_cast<int>(lines.number("SUBCLAVE"));
    if (key.empty() || !can_hold_sick_leave(key.front(), subkey)) continue;
    const int payee = static_cast<int>(lines.number("NUMPERCE"));
    const bool key_a = key.front() == 'A';
    const auto held = on_key_a.find(payee);
    // A key-A line takes the amounts from a key-B line met before it; never the other way.
    if (held == on_key_a.end() || (key_a && !held->second)) {
      found[payee] = lines.recno();
      on_key_a[payee] = key_a;
    }
  }
  return found;
}

SickLeave sick_leave_of(const rt::Table& payee) {
  return {payee.number("ILTRETRI"), payee.number("ILTRETEN"), payee.number("ILTESPEC"), payee.number("ILTINGRE"),
          payee.number("ILTREPER")};
}

int KeyTotals::total_lines() const {
  int sum = 0;
  for (int n : lines) sum += n;
  return sum;
}
// The sum of rounded amounts is rounded again so that floating-point drift does not reach the
// totals.
double KeyTotals::total_payments() const {
  double sum = 0;
  for (double v : payments) sum += v;
  return money(sum);
}
double KeyTotals::total_withholdings() const {
  double sum = 0;
  for (double v : withholdings) sum += v;
  return money(sum);
}

KeyTotals key_totals(rt::Table& payees, rt::Table& lines, int declarant) {
  KeyTotals totals;
  const SickLeaveLines carriers = sick_leave_lines(lines, declarant);
  const rt::ReadAhead ahead(lines);
  if (!lines.seek(rt::Value(declarant_key(declarant)))) return totals;
  for (; !lines.eof() && lines.number("NUMEMPRE") == declarant; lines.skip()) {
    const std::size_t p = key_position(lines.get("CLAVE").text());
    if (p == std::string_view::npos) continue;
    double paid = lines.number("RETRIBUCI") + lines.number("ESPECIE");
    double withheld = lines.number("RETENCION") + lines.number("INGRESO");
    const int payee = static_cast<int>(lines.number("NUMPERCE"));
    const auto carrier = carriers.find(payee);
    // A carrier line whose payee record cannot be sought adds no sick leave, so those amounts drop
    // out of the totals.
    if (carrier != carriers.end() && carrier->second == lines.recno() &&
        payees.seek(rt::Value(payee_key(declarant, payee)))) {
      const SickLeave ilt = sick_leave_of(payees);
      paid += ilt.money + ilt.kind;
      withheld += ilt.withheld + ilt.on_account;
    }
    ++totals.lines[p];
    // Rounding after each line keeps every per-key sum at cents as it grows.
    totals.payments[p] = money(totals.payments[p] + paid);
    totals.withholdings[p] = money(totals.withholdings[p] + withheld);
  }
  return totals;
}

int sheets_of(int lines) { return sheets_for(lines, kLinesPerSheet); }

std::vector<FiledReturn> filed_returns(rt::Table& declarations, int declarant) {
  std::vector<FiledReturn> found;
  // Scans the whole table from the top rather than by index. The period kept is the third and
  // fourth characters of PERIODO.
  for (declarations.go_top(); !declarations.eof(); declarations.skip()) {
    if (declarations.get("MODELO").text() != "111" || declarations.number("EMPRESA") != declarant) continue;
    found.push_back({rt::substr(declarations.get("PERIODO").text(), 3, 2), sum_of(declarations, "BAS"),
                     sum_of(declarations, "RET")});
  }
  return found;
}

}  // namespace taxelia::payees
