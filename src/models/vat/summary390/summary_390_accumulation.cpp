/*
 * Adds a declarant's 303 returns for a year into the 390's working copies. accumulate_returns
 * walks the table and picks the returns, and add_return sends each return's fields through the
 * mapping tables and helpers below. All of them feed add, which sums into the global M + field,
 * rounded to the cent. The working copies are shared state that each return adds to, so the caller
 * must load them before the walk. Rates without a box produce notices, collected and returned, and
 * the walk goes on.
 */
#include "models/vat/summary390/summary_390_accumulation.h"

#include <array>
#include <string_view>
#include <utility>

#include "models/vat/vat_result.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"

namespace taxelia {
namespace {

// Adds an amount to the working copy M + field.
void add(const std::string& field, double amount) {
  // A zero amount leaves the variable untouched, so fields a return leaves empty never write a
  // working copy.
  if (amount == 0) return;
  rt::Variables& v = rt::globals();
  const std::string name = "M" + field;
  v.set(name, rt::round_half_away(v.number(name) + amount, 2));
}

// 303 base and quota fields added to the 390 fields of the same meaning.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kSameLine{{
    {"BASIVAADQ", "ADQBAS3"},  {"CUOIVAADQ", "ADQCUO3"},  {"BASINVSUJ", "INVSUJBAS"}, {"CUOINVSUJ", "INVSUJCUO"},
    {"BASMODGEN", "MODBASIVA"}, {"CUOMODGEN", "MODCUOIVA"}, {"BASMODREC", "MODBASREC"}, {"CUOMODREC", "MODCUOREC"},
    {"BASRECDED", "RECTIBAS"}, {"CUORECDED", "RECTIDED"}}};
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kOtherSameLine{{
    {"CUODEDCOM", "COMAGRIC"}, {"CUODEDREG", "REGINVER"}, {"CUODEDPRO", "REGUPRORR"}, {"BASENTCAJ", "BASENTCAJ"},
    {"CUOENTCAJ", "CUOENTCAJ"}, {"BASADQCAJ", "BASADQCAJ"}, {"CUOADQCAJ", "CUOADQCAJ"}}};
// The 303's deductible lines (base and quota suffix) and the 390 group they go to.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kDeductible{{
    {"INT", "INTER"}, {"IMP", "IMPOR"}, {"ADQ", "ADQUI"}, {"INI", "INTIN"}, {"IMI", "IMPIN"}, {"ADI", "ADQIN"}}};
constexpr std::array<std::string_view, 5> kSimplifiedAdded{"SIMDEVADQ", "SIMDEVINM", "SIMDEVSUJ", "SIMDEDINM",
                                                           "SIMDEDREG"};

double amount(const rt::Table& t, std::string_view field) { return t.number(field); }
std::string n(int k) { return std::to_string(k); }

// A rate without a box of its own: the nearest band of the ordinary regime, and a notice.
int unboxed_rate_line(const rt::Table& t, double rate, std::vector<std::string>& notices) {
  // The period is taken from characters 3 and 4 of PERIODO, after the two-digit year.
  notices.push_back(rt::cp("¡ EL 303 " + rt::substr(t.get("PERIODO").text(), 3, 2) + " TIENE UNA LÍNEA AL " +
                           rt::alltrim(rt::str(rate, 6, 2)) + " % SIN CASILLA EN EL 390 ! Corríjalo"));
  return rate > 4 && rate <= 10 ? 2 : 3;
}

void add_rate_lines(const rt::Table& t, std::vector<std::string>& notices) {
  for (int k = 1; k <= 3; ++k) {
    const double rate = amount(t, "TIPIVA" + n(k));
    const double base = amount(t, "BASIVA" + n(k));
    const double quota = amount(t, "CUOIVA" + n(k));
    // A slot with neither base nor quota is skipped, so an unused rate never raises a notice.
    if (base != 0 || quota != 0) {
      const std::optional<int> boxed = vat_rate_line(rate);
      const std::string line = n(boxed ? *boxed : unboxed_rate_line(t, rate, notices));
      add("ORDBAS" + line, base);
      add("ORDCUO" + line, quota);
    }
    const std::string surcharge = n(surcharge_rate_line(amount(t, "TIPREQ" + n(k))));
    add("RECBAS" + surcharge, amount(t, "BASREQ" + n(k)));
    add("RECCUO" + surcharge, amount(t, "CUOREQ" + n(k)));
  }
}

void add_deductible(const rt::Table& t) {
  for (const auto& [from, to] : kDeductible) {
    const std::string group(to);
    const double base = amount(t, "BASDED" + std::string(from));
    const double quota = amount(t, "CUODED" + std::string(from));
    for (const std::string& line : {group + "4", group}) {
      add("BAS" + line, base);
      add("DED" + line, quota);
    }
  }
}

// The fourth quarter's rows already hold the year's simplified-regime computation.
void copy_simplified_rows(const rt::Table& t) {
  rt::Variables& v = rt::globals();
  for (int row = 1; row <= 7; ++row) {
    const std::string packed = t.get("SIM" + n(row)).text();
    // A row whose text starts with two spaces has no code and is skipped, keeping whatever the
    // caller loaded for that row.
    if (packed.rfind("  ", 0) == 0) continue;
    v.set("MSIM" + n(row), packed);
    v.set("MSIMCUO" + n(row), amount(t, "SIMCUO" + n(row)));
    // Only rows 1 to 3 carry a reduction.
    if (row <= 3) v.set("MSIMREDU" + n(row), amount(t, "SIMREDU" + n(row)));
  }
}

// The return's own result with the whole compensation of the period applied, and where it goes.
void add_result(const rt::Table& t, bool last_period) {
  const Vat303Result r = vat303_result(
      vat303_input([&t](std::string_view field) { return amount(t, field); }, rt::alltrim(t.get("DEVOLUCIO").text())));
  // The state share, plus PTEADU, less the compensation brought in (COMPENANT), plus FORALES,
  // rounded to the cent.
  const double result =
      rt::round_half_away(r.state_share + amount(t, "PTEADU") - amount(t, "COMPENANT") + amount(t, "FORALES"), 2);
  const bool refund = rt::alltrim(t.get("DEVOLUCIO").text()) == "+";
  // A zero result adds nothing, since add skips zeros.
  if (result >= 0) {
    add("INGTRIM", result);
  } else if (refund) {
    add(last_period ? "FINDEVO" : "DEVTRIM", -result);
  } else if (last_period) {
    // A negative result without a refund adds nothing before the last period.
    add("FINCOMP", -result);
  }
}

void add_return(const rt::Table& t, std::vector<std::string>& notices) {
  const std::string period = rt::substr(t.get("PERIODO").text(), 3, 2);
  add_rate_lines(t, notices);
  for (const auto& [from, to] : kSameLine) add(std::string(to), amount(t, from));
  add_deductible(t);
  for (const auto& [from, to] : kOtherSameLine) add(std::string(to), amount(t, from));
  // Only the fourth quarter's simplified rows are copied, while the further simplified quotas
  // below are added from every period.
  if (period == "4T") copy_simplified_rows(t);
  for (std::string_view f : kSimplifiedAdded) add(std::string(f), amount(t, f));
  add("REGU805", amount(t, "REGU805"));
  add("LIQUIADU", amount(t, "PTEADU"));
  // The compensation brought into the year is added only from the first period, monthly "01" or
  // quarterly "1T".
  if (period == "01" || period == "1T") add("COMPENANT", amount(t, "COMPENANT"));
  // The last period is "4T" for quarterly returns and "12" for monthly ones.
  add_result(t, period == "4T" || period == "12");
}

}  // namespace

std::optional<int> vat_rate_line(double rate) {
  // The rates of the year and the line of each.
  constexpr std::array<std::pair<double, int>, 5> kBoxes{{{0, 0}, {4, 1}, {5, 5}, {10, 2}, {21, 3}}};
  for (const auto& [boxed, line] : kBoxes)
    if (rate == boxed) return line;
  return std::nullopt;
}

int surcharge_rate_line(double rate) {
  if (rate == 0.5) return 1;
  if (rate > 0.5 && rate <= 1.4) return 2;
  // 0.5 gives 1, 1.4 gives 2, 1.75 gives 4, while 5.2 or 0 give 3.
  return rate == 1.75 ? 4 : 3;
}

std::vector<std::string> accumulate_returns(rt::Table& returns, int declarant, const std::string& year) {
  std::vector<std::string> notices;
  for (returns.go_top(); !returns.eof(); returns.skip()) {
    // EMPRESA is truncated to an integer before it is compared with the declarant.
    if (static_cast<int>(amount(returns, "EMPRESA")) != declarant) continue;
    // Any model starting with "30" passes, and PERIODO must start with the two-digit year.
    if (!returns.get("MODELO").text().starts_with("30")) continue;
    if (!returns.get("PERIODO").text().starts_with(year)) continue;
    add_return(returns, notices);
  }
  return notices;
}

}  // namespace taxelia
