// Screens 2 to 9 of the annual summary, the general regime: accrued VAT by rate (ordinary,
// intra-group, cash criterion, used goods, travel agencies, intra-Community acquisitions, other
// accrued), the equivalence surcharge, the nine deductible groups and the other deductions,
// with the running totals and the general-regime result.
#include <array>
#include <string>
#include <vector>

#include "models/vat/summary390/summary_390_fields.h"
#include "models/vat/summary390/summary_390_screens.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"

namespace taxelia::summary390 {
namespace {

using Names = std::vector<std::string>;
constexpr std::array<double, 3> kVatRates{0.04, 0.10, 0.21};
constexpr std::array<double, 4> kSurchargeRates{0.005, 0.014, 0.052, 0.0175};
const std::array<std::string, 9> kDeductionGroups{"INTER", "GRUPO", "INTIN", "GRUIN", "IMPOR",
                                                  "IMPIN", "ADQUI", "ADQIN", "ADQSE"};

// The lines of a screen as pairs of base and quota working copies.
struct Line {
  // Both members are names of working copies, not amounts.
  std::string base;
  std::string quota;
};
using Lines = std::vector<Line>;

// numbered_lines("GRUBAS", "GRUCUO", 3) gives MGRUBAS1/MGRUCUO1 to MGRUBAS3/MGRUCUO3; a count of 0
// gives no lines.
Lines numbered_lines(const std::string& bases, const std::string& quotas, int count) {
  Lines out;
  for (int n = 1; n <= count; ++n) out.push_back({"M" + bases + std::to_string(n), "M" + quotas + std::to_string(n)});
  return out;
}
// Keeps the parts in order, because the screens take their fields from the result by position.
Lines concat(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The ordinary regime in the order of its rates: 0 %, 4 % (line 1), 5 %, 10 % (2), 21 % (3).
const Lines kOrdinary{{"MORDBAS0", "MORDCUO0"}, {"MORDBAS1", "MORDCUO1"}, {"MORDBAS5", "MORDCUO5"},
                      {"MORDBAS2", "MORDCUO2"}, {"MORDBAS3", "MORDCUO3"}};
// Eleven lines built once on first use: ordinary at 0–4, intra-group at 5–7 and cash criterion at
// 8–10; the slices in general_screens must keep these offsets.
const Lines& screen_2() {
  static const Lines lines =
      concat({kOrdinary, numbered_lines("GRUBAS", "GRUCUO", 3), numbered_lines("CAJBAS", "CAJCUO", 3)});
  return lines;
}
const Lines& screen_3() {
  // Four lines: used goods at 0–2 and the travel line at 3.
  static const Lines lines = concat({numbered_lines("USABAS", "USACUO", 3), {{"MVIABAS1", "MVIACUO1"}}});
  return lines;
}
const Lines kOtherAccrued{
    {"MINVSUJBAS", "MINVSUJCUO"}, {"MMODBASIVA", "MMODCUOIVA"}, {"MGRUBASIVA", "MGRUCUOIVA"}, {"MQUIIVABAS", "MQUIIVACUO"}};
const Lines& screen_4() {
  // Ten lines: 0–2, 3–5 and the four other accrued lines at 6–9.
  static const Lines lines =
      concat({numbered_lines("ADQBAS", "ADQCUO", 3), numbered_lines("ADQSEBAS", "ADQSECUO", 3), kOtherAccrued});
  return lines;
}
const Lines kOtherSurcharges{{"MMODBASREC", "MMODCUOREC"}, {"MQUIRECBAS", "MQUIRECCUO"}};
const Lines& screen_5() {
  // Six lines: the four rated surcharges, then the two others.
  static const Lines lines = concat({numbered_lines("RECBAS", "RECCUO", 4), kOtherSurcharges});
  return lines;
}
// deduction_lines("INTER") gives MBASINTER1/MDEDINTER1 to MBASINTER4/MDEDINTER4.
Lines deduction_lines(const std::string& group) { return numbered_lines("BAS" + group, "DED" + group, 4); }
const Lines kOtherDeductions{
    {"MBASAGRIC", "MCOMAGRIC"}, {"MNOVIGBAS", "MNOVIGCUO"}, {"MRECTIBAS", "MRECTIDED"}, {"MRECGRUBAS", "MRECGRUCUO"}};

double bases(const Lines& lines) {
  double total = 0;
  for (const Line& l : lines) total += number(l.base);
  // The lines are summed first and go through cents once, on the total rather than line by line.
  return cents(total);
}
double quotas(const Lines& lines) {
  double total = 0;
  for (const Line& l : lines) total += number(l.quota);
  return cents(total);
}

// ---- recalculations ----

void show_pair(int row, double base, double quota) {
  show(row, kBaseCol, base);
  show(row, kQuotaCol, quota);
}

// The recompute of screen 2: its eleven lines are totalled into MSUMBAS and MSUMCUO and shown on
// row 21.
void F_3901() {
  set("MSUMBAS", bases(screen_2()));
  set("MSUMCUO", quotas(screen_2()));
  show_pair(21, number("MSUMBAS"), number("MSUMCUO"));
}
// The running totals before screen 3, 4 or 5 (shown on row 6), and after it.
void running_totals(std::initializer_list<const Lines*> before, const Lines& own) {
  double b = 0, q = 0;
  for (const Lines* l : before) {
    b += bases(*l);
    q += quotas(*l);
  }
  set("MSUMBAS", cents(b));
  set("MSUMCUO", cents(q));
  set("MSUMBAS2", cents(b + bases(own)));
  set("MSUMCUO2", cents(q + quotas(own)));
  show_pair(6, number("MSUMBAS"), number("MSUMCUO"));
}
void F_39012() {
  running_totals({&screen_2()}, screen_3());
  show_pair(21, number("MSUMBAS2"), number("MSUMCUO2"));
}
void F_39013() {
  running_totals({&screen_2(), &screen_3()}, screen_4());
  show_pair(19, number("MSUMBAS2"), number("MSUMCUO2"));
}
// The surcharges add quotas only.
void F_3902() {
  // With no lines of its own, MSUMBAS2 equals MSUMBAS, so surcharge bases never enter the running
  // base; the quota total is then overwritten with screen 5's quotas added.
  running_totals({&screen_2(), &screen_3(), &screen_4()}, {});
  set("MSUMCUO2", cents(number("MSUMCUO") + quotas(screen_5())));
  show(21, kQuotaCol, number("MSUMCUO2"));
}

// The accrued quota with the surcharges, whatever screen it is asked on.
double accrued_quota() { return cents(quotas(screen_2()) + quotas(screen_3()) + quotas(screen_4()) + quotas(screen_5())); }

// g 1..9: a deduction group's totals recomputed and shown on its rows; 11..13: the three totals
// of screen 6, 7 or 8 only shown; 10: the other deductions. Then the total deductible and the
// general-regime result.
void F_3903(int g) {
  // Each deduction screen puts the total of its k-th group on row 9 + 5k, just under that group's
  // four lines on rows 5+5k to 8+5k; e.g. index 4 ("IMPOR") shows on row 14.
  const auto show_group = [](int index) {
    const std::string& group = kDeductionGroups[static_cast<std::size_t>(index)];
    show_pair(9 + 5 * (index % 3), number("MBAS" + group), number("MDED" + group));
  };
  // Only groups 1 to 9 have their totals recomputed here; every other value of g leaves the stored
  // group totals as they are.
  if (g >= 1 && g <= 9) {
    const std::string& group = kDeductionGroups[static_cast<std::size_t>(g - 1)];
    set("MBAS" + group, bases(deduction_lines(group)));
    set("MDED" + group, quotas(deduction_lines(group)));
    show_group(g - 1);
  } else if (g >= 11 && g <= 13) {
    // g 12 shows indexes 3 to 5, the three groups of the second deduction screen.
    for (int index = 3 * (g - 11); index < 3 * (g - 10); ++index) show_group(index);
  }
  // The total deductible adds the stored MDED totals of all nine groups to the six other deduction
  // amounts, so a group never recomputed counts at its stored value.
  double deducted = 0;
  for (const std::string& group : kDeductionGroups) deducted += number("MDED" + group);
  set("MSUMDED", cents(deducted + sum({"MCOMAGRIC", "MRECTIDED", "MRECGRUCUO", "MREGINVER", "MREGUPRORR", "MNOVIGCUO"})));
  set("MSUMCUO", accrued_quota());
  set("MLIQGEN", cents(number("MSUMCUO") - number("MSUMDED")));
  // The other deductions screen shows both results on rows 12 and 13; the three deduction screens
  // show them on row 21.
  if (g == 10) {
    show(12, kQuotaCol, number("MSUMDED"));
    show(13, kQuotaCol, number("MLIQGEN"));
  } else {
    show(21, 42, number("MSUMDED"));
    show(21, kQuotaCol, number("MLIQGEN"));
  }
}

// ---- screens ----

// A group of lines on consecutive rows; the bases propose their quota at the rates given.
FieldGroup rate_lines(const Lines& lines, std::size_t from, std::size_t count, int first_row,
                      const std::vector<double>& rates, void (*total)()) {
  FieldGroup g;
  for (std::size_t n = 0; n < count; ++n) {
    const Line& l = lines[from + n];
    const int row = first_row + static_cast<int>(n);
    if (n < rates.size())
      g.fields.push_back(base_with_rate(row, kBaseCol, l.base, l.quota, rates[n], total));
    else
      g.fields.push_back(amount(row, kBaseCol, l.base, total));
    g.fields.push_back(amount(row, kQuotaCol, l.quota, total));
  }
  return g;
}

const std::vector<double> kVat(kVatRates.begin(), kVatRates.end());
const std::vector<double> kSurcharge(kSurchargeRates.begin(), kSurchargeRates.end());

// Every screen built here applies only when general_block_applies, and uses the given total as its
// recompute.
EntryScreen general_screen(std::vector<FieldGroup> groups, std::function<void()> total) {
  EntryScreen screen{.template_key = "NO", .option = "1.5"};
  screen.groups = std::move(groups);
  screen.recompute = std::move(total);
  screen.applies = general_block_applies;
  return screen;
}

// Screens 6 to 8: three deduction groups of four lines, bases released, quotas recalculating.
EntryScreen deduction_screen(int first_group) {
  std::vector<FieldGroup> groups;
  for (int k = 0; k < 3; ++k) {
    const int g = first_group + k;
    const Lines lines = deduction_lines(kDeductionGroups[static_cast<std::size_t>(g - 1)]);
    FieldGroup group;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const int row = 5 + 5 * k + static_cast<int>(n);
      group.fields.push_back(amount(row, kBaseCol, lines[n].base));
      group.fields.push_back(amount(row, kQuotaCol, lines[n].quota, [g] { F_3903(g); }));
    }
    groups.push_back(std::move(group));
  }
  const int shown = 11 + (first_group - 1) / 3;
  return general_screen(std::move(groups), [shown] {
    F_3903(shown);
    show(21, 14, number("MSUMCUO"));
  });
}

// Four lines on rows 5 to 8, then MREGINVER and MREGUPRORR on rows 9 and 10; all of them feed
// MSUMDED through F_3903(10).
EntryScreen other_deductions_screen() {
  FieldGroup g;
  const auto total = [] { F_3903(10); };
  for (std::size_t n = 0; n < kOtherDeductions.size(); ++n) {
    const int row = 5 + static_cast<int>(n);
    g.fields.push_back(amount(row, kBaseCol, kOtherDeductions[n].base));
    g.fields.push_back(amount(row, kQuotaCol, kOtherDeductions[n].quota, total));
  }
  g.fields.push_back(amount(9, kQuotaCol, "MREGINVER", total));
  g.fields.push_back(amount(10, kQuotaCol, "MREGUPRORR", total));
  return general_screen({g}, [] {
    F_3903(10);
    show(11, kQuotaCol, number("MSUMCUO"));
  });
}

}  // namespace

bool general_block_applies() {
  // The test is on the text that rt::substr takes from position 1 for four characters; any A, B or
  // C in it applies the block, and an empty MIVA does not.
  const std::string letters = rt::substr(rt::globals().text("MIVA"), 1, 4);
  return letters.find_first_of("ABC") != std::string::npos;
}

// Sets every amount on screens 2 to 9 to zero: the lines of screens 2 to 5 and the other
// deductions, the 36 deduction lines and nine group totals, both regularisations and the six
// running totals.
void clear_general_amounts() {
  for (const Lines* screen : {&screen_2(), &screen_3(), &screen_4(), &screen_5(), &kOtherDeductions})
    for (const Line& l : *screen) {
      set(l.base, 0);
      set(l.quota, 0);
    }
  for (const std::string& group : kDeductionGroups) {
    for (const Line& l : deduction_lines(group)) {
      set(l.base, 0);
      set(l.quota, 0);
    }
    set("MBAS" + group, 0);
    set("MDED" + group, 0);
  }
  set("MREGINVER", 0);
  set("MREGUPRORR", 0);
  for (const char* total : {"MSUMBAS", "MSUMCUO", "MSUMBAS2", "MSUMCUO2", "MSUMDED", "MLIQGEN"}) set(total, 0);
}

// Eight screens in the order of screens 2 to 9; the ordinary slice takes its own five rates, one
// per ordinary line, and screen 4's last four lines take no rate.
std::vector<EntryScreen> general_screens() {
  std::vector<EntryScreen> screens;
  screens.push_back(general_screen({rate_lines(screen_2(), 0, 5, 7, {0, 0.04, 0.05, 0.10, 0.21}, F_3901),
                                    rate_lines(screen_2(), 5, 3, 13, kVat, F_3901),
                                    rate_lines(screen_2(), 8, 3, 17, kVat, F_3901)},
                                   F_3901));
  screens.push_back(general_screen(
      {rate_lines(screen_3(), 0, 3, 8, kVat, F_39012), rate_lines(screen_3(), 3, 1, 12, {0.21}, F_39012)}, F_39012));
  screens.push_back(general_screen({rate_lines(screen_4(), 0, 3, 7, kVat, F_39013),
                                    rate_lines(screen_4(), 3, 3, 11, kVat, F_39013),
                                    rate_lines(screen_4(), 6, 4, 15, {}, F_39013)},
                                   F_39013));
  screens.push_back(general_screen(
      {rate_lines(screen_5(), 0, 4, 8, kSurcharge, F_3902), rate_lines(screen_5(), 4, 2, 13, {}, F_3902)}, F_3902));
  for (int first : {1, 4, 7}) screens.push_back(deduction_screen(first));
  screens.push_back(other_deductions_screen());
  return screens;
}

}  // namespace taxelia::summary390
