// Screens 12 to 18 of the annual summary: the result and its shares among the territories, the
// year's totals, the volume of operations, the other operations, and the three special sectors.
#include <string>
#include <vector>

#include "models/vat/summary390/summary_390_fields.h"
#include "models/vat/summary390/summary_390_screens.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia::summary390 {
namespace {

// Builds the result, year-totals, volume, other-operations and sector screens of the annual
// summary and the routines that recompute what they show. F_3905 sums MLIQGEN, MLIQSIM and
// MREGU805 into MSUMRES and gives the common territory the share the four foral territories leave.
// From these it derives the common territory's result, its compensation and MANUALCOM, and the
// result screen reruns it when its fields are left. F_3906 and F_3907 both write MTOTVOL, so it
// holds whichever total ran last. declare_working_totals declares ten working totals at zero,
// MSUMRES and MTOTVOL among them.
constexpr const char* kShare = "999.99";
constexpr int kShareCol = 49;
const std::vector<std::string> kShares{"MCOEALA", "MCOEGUI", "MCOEVIZ", "MCOENAV"};

bool leaving_any(const std::vector<std::string>& vars) {
  for (const std::string& v : vars)
    if (leaving(v)) return true;
  return false;
}

// F_3905: the result before the territorial split, the common territory's share of it and of
// the compensation. A share typed by the operator is kept when its own field is left.
void F_3905() {
  set("MSUMRES", cents(number("MLIQGEN") + number("MLIQSIM") + number("MREGU805")));
  set("MCOECOM", cents(100 - sum({"MCOEALA", "MCOEGUI", "MCOEVIZ", "MCOENAV"})));
  show(6, kQuotaCol, number("MSUMRES"));
  // Row 9 applies the whole result, before the common share, and is never stored.
  show(9, kQuotaCol, cents(number("MSUMRES") + number("MLIQUIADU") - number("MCOMPENANT")));
  // Shares of 10, 5, 0 and 0 leave the common territory 85.
  show(10, kShareCol, number("MCOECOM"), kShare);
  show(16, kQuotaCol, number("MREGU805"));
  show(17, kQuotaCol, number("MSUMRES"));
  show(19, kQuotaCol, number("MLIQUIADU"));
  // Outside an editing pass both common amounts are rederived. While editing they are rederived
  // only when a field they depend on is left, so a value the operator typed over MRESULTCOM or
  // MCOMPENCOM survives leaving other fields.
  const bool displayed = !editing_pass();
  if (displayed || leaving_any(kShares) || leaving("MREGU805")) {
    set("MRESULTCOM", cents(rt::Decimal(number("MSUMRES")) * rt::percent(number("MCOECOM"))));
    show(18, kQuotaCol, number("MRESULTCOM"));
  }
  if (displayed || leaving_any(kShares) || leaving("MCOMPENANT")) {
    set("MCOMPENCOM", cents(rt::Decimal(number("MCOMPENANT")) * rt::percent(number("MCOECOM"))));
    show(20, kQuotaCol, number("MCOMPENCOM"));
  }
  set("MANUALCOM", cents(number("MRESULTCOM") + number("MLIQUIADU") - number("MCOMPENCOM")));
  // MANUALCOM always takes whatever the common amounts hold, typed or derived: 800 + 50 − 30 gives
  // 820.
  show(21, kQuotaCol, number("MANUALCOM"));
}

const std::vector<std::string> kVolume{"MOPEGEN", "MOPECAJDEV", "MOPECOM",   "MOPEEXP",   "MOPEEXE", "MOPENOSUJ",
                                       "MOPEINVSUJ", "MOPENOVENT", "MOPESIVENT", "MOPEINTGRU", "MOPESIM", "MOPEAGR",
                                       "MOPEREC", "MOPEUSA",    "MOPEVIA",    "MOPEINM",    "MOPEINV"};

// F_3906: the volume of operations, the first fifteen lines less real estate and investment goods.
void F_3906() {
  // Indexes 0 to 14 run from MOPEGEN to MOPEVIA. MOPEINM and MOPEINV, the last two, are outside
  // the sum and subtracted from it: 10,000 less 2,000 and 500 gives 7,500.
  double total = 0;
  for (std::size_t n = 0; n < 15; ++n) total += number(kVolume[n]);
  set("MTOTVOL", cents(total - number("MOPEINM") - number("MOPEINV")));
  show(21, kQuotaCol, number("MTOTVOL"));
}

const std::vector<std::string> kSectorLines{"INTER", "INTIN", "IMPOR", "IMPIN", "ADQUI", "ADQIN", "AGRIC"};

// F_3907: the sum of a sector's nine quotas.
void F_3907(int s) {
  // Sector 2 reads MCD2_RECTI, MCD2_REGUL and MCD2_INTER to MCD2_AGRIC; the MBD bases never count.
  const std::string cd = "MCD" + std::to_string(s) + "_";
  double total = number(cd + "RECTI") + number(cd + "REGUL");
  for (const std::string& l : kSectorLines) total += number(cd + l);
  set("MTOTVOL", cents(total));
  show(16, kQuotaCol, number("MTOTVOL"));
}

EntryScreen screen_of(std::vector<FieldGroup> groups, std::function<void()> recompute = {},
                      std::function<bool()> applies = {}) {
  EntryScreen screen{.template_key = "NO", .option = "1.5"};
  screen.groups = std::move(groups);
  screen.recompute = std::move(recompute);
  screen.applies = std::move(applies);
  return screen;
}

EntryField resulting(int row, int col, std::string var, const char* picture = kAmountPicture) {
  return {row, col, std::move(var), picture, calculator(), recalculating(F_3905)};
}

// A foral territory's share: the four together may not pass 100 %, which would leave the
// common territory a negative share (and a negative result of its own).
EntryField territory_share(int row, std::string var) {
  // The sum includes the value just typed. Rounded to cents it may reach exactly 100, leaving the
  // common territory 0, and returning false keeps the operator in the field.
  return {row, kShareCol, std::move(var), kShare, calculator(), [] {
            double shares = 0;
            for (const std::string& v : kShares) shares += number(v);
            if (cents(shares) > 100) {
              warn(rt::cp("¡ LOS PORCENTAJES DE LOS TERRITORIOS SUMAN MÁS DE 100 ! Corrija el valor"));
              return false;
            }
            return recalculating(F_3905)();
          }};
}

EntryScreen result_screen() {
  FieldGroup shares;
  for (std::size_t n = 0; n < kShares.size(); ++n) shares.fields.push_back(territory_share(11 + static_cast<int>(n), kShares[n]));
  // The adjustments, the four shares on rows 11 to 14, then the two common amounts the operator
  // may overwrite.
  return screen_of({{resulting(5, kQuotaCol, "MREGU805"), resulting(7, kQuotaCol, "MLIQUIADU"),
                     resulting(8, kQuotaCol, "MCOMPENANT")},
                    shares,
                    {resulting(18, kQuotaCol, "MRESULTCOM"), resulting(20, kQuotaCol, "MCOMPENCOM")}},
                   F_3905);
}

EntryScreen year_totals_screen() {
  FieldGroup g;
  int row = 7;
  for (const char* var : {"MINGTRIM", "MDEVTRIM", "MDEVTRANSP", "MFINCOMP", "MFINDEVO"})
    g.fields.push_back(amount(row++, kQuotaCol, var));
  g.fields.push_back(amount(13, kQuotaCol, "MGRUPOS322"));
  g.fields.push_back(amount(14, kQuotaCol, "MGRUNEG322"));
  // Row 5 repeats F_3905's final amount from the stored common amounts without writing MANUALCOM.
  return screen_of({g}, [] { show(5, kQuotaCol, cents(number("MRESULTCOM") + number("MLIQUIADU") - number("MCOMPENCOM"))); });
}

EntryScreen volume_screen() {
  FieldGroup g;
  // Rows 5 to 21 at column 52, each rerunning F_3906 when left.
  for (std::size_t n = 0; n < kVolume.size(); ++n) g.fields.push_back(amount(5 + static_cast<int>(n), 52, kVolume[n], F_3906));
  return screen_of({g}, F_3906);
}

EntryScreen other_operations_screen() {
  FieldGroup g;
  int row = 6;
  for (const char* var : {"MADQINTEXE", "MADQCOM", "MIMPEXE", "MBASIVANO", "MOPESUJ", "MENTSUJ", "MSERINVSUJ"})
    g.fields.push_back(amount(row++, kQuotaCol, var));
  FieldGroup cash{amount(15, kBaseCol, "MBASENTCAJ"), amount(15, kQuotaCol, "MCUOENTCAJ"),
                  amount(16, kBaseCol, "MBASADQCAJ"), amount(16, kQuotaCol, "MCUOADQCAJ")};
  return screen_of({g, cash});
}

EntryScreen sector_screen(int s) {
  const std::string n = std::to_string(s);
  // Only the quota fields rerun the total; the MBD base fields on column 46 do not.
  const auto total = [s] { F_3907(s); };
  FieldGroup g;
  int row = 7;
  for (const std::string& l : kSectorLines) {
    g.fields.push_back(amount(row, 46, "MBD" + n + "_" + l));
    g.fields.push_back(amount(row++, kQuotaCol, "MCD" + n + "_" + l, total));
  }
  g.fields.push_back(amount(14, kQuotaCol, "MCD" + n + "_RECTI", total));
  g.fields.push_back(amount(15, kQuotaCol, "MCD" + n + "_REGUL", total));
  return screen_of({g}, total, sector_block_applies);
}

}  // namespace

bool sector_block_applies() {
  // Any of A, B, C or D among MIVA's first four characters opens the three sector screens.
  return rt::substr(rt::globals().text("MIVA"), 1, 4).find_first_of("ABCD") != std::string::npos;
}

std::vector<EntryScreen> result_screens() {
  return {result_screen(), year_totals_screen(), volume_screen(), other_operations_screen()};
}

std::vector<EntryScreen> sector_screens() { return {sector_screen(1), sector_screen(2), sector_screen(3)}; }

void declare_working_totals() {
  // Declared at zero so a screen shown before the routines that fill them reads 0.
  for (const char* name : {"MSUMBAS", "MSUMBAS2", "MSUMCUO", "MSUMCUO2", "MSUMDED", "MLIQGEN", "MLIQSIM", "MSUMRES",
                           "MANUALCOM", "MTOTVOL"})
    rt::globals().declare(name, 0.0);
}

}  // namespace taxelia::summary390
