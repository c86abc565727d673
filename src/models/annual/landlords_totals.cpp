// The figures of a declarant's landlords that the summary, the listing, the file and the batch
// all read: lines by modality, their sheets, and the model-115 returns they are reconciled with.
#include <string>

#include "edition/edition.h"
#include "listings/summary_sheets.h"
#include "models/annual/landlords.h"
#include "runtime/form/picture.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"

namespace taxelia {

// A landlord record has a line in a modality when the modality's rent or its withholding is
// nonzero, so a zero rent with a withholding still counts as a line.
bool has_line(const rt::Table& landlord, const Modality& modality) {
  return landlord.number(modality.rent) != 0 || landlord.number(modality.withholding) != 0;
}

// kEditionYear is read as a two-digit year on top of 2000; for example "23" gives 2023.
int edition_fiscal_year() { return 2000 + std::stoi(kEditionYear); }

// An accrual year is kept only when it is positive and earlier than the edition's fiscal year.
// With 2023, a stored 2021 gives 2021, while 0, 2023 or 2024 give 0, which callers treat as no
// year.
int declared_accrual_year(double year) {
  return year > 0 && year < edition_fiscal_year() ? static_cast<int>(year) : 0;
}

double LandlordTotals::all_rent() const { return rt::round_half_away(rent[0] + rent[1], 2); }
double LandlordTotals::all_withholding() const { return rt::round_half_away(withholding[0] + withholding[1], 2); }
int LandlordTotals::sheets() const { return sheets_for(all_lines(), kLandlordsPerSheet); }

LandlordTotals landlord_totals(rt::Table& landlords, int declarant) {
  LandlordTotals totals;
  // Records are found by the declarant number as 3-character index text, and the loop walks them
  // while NUMEMPRE matches. If no record matches, the totals stay zero. The table is left past the
  // declarant's records.
  if (!landlords.seek(rt::Value(rt::str(declarant, 3)))) return totals;
  for (; !landlords.eof() && landlords.number("NUMEMPRE") == declarant; landlords.skip())
    for (std::size_t m = 0; m < kModalities.size(); ++m) {
      // One landlord record can add a line to each modality, so a landlord with both rents counts
      // once in each.
      if (!has_line(landlords, kModalities[m])) continue;
      ++totals.lines[m];
      // Each running sum is rounded to cents as it grows; for example 0.10 + 0.20 stays 0.30
      // rather than picking up float residue.
      totals.rent[m] = rt::round_half_away(totals.rent[m] + landlords.number(kModalities[m].rent), 2);
      totals.withholding[m] =
          rt::round_half_away(totals.withholding[m] + landlords.number(kModalities[m].withholding), 2);
    }
  return totals;
}

std::vector<RentReturn> rent_returns(rt::Table& declarations, int declarant) {
  std::vector<RentReturn> found;
  // The whole declaration table is scanned from the top, not through an index. Model 115 returns
  // of the declarant are kept in table order.
  for (declarations.go_top(); !declarations.eof(); declarations.skip())
    if (declarations.number("EMPRESA") == declarant && declarations.get("MODELO").text() == "115")
      found.push_back({declarations.get("PERIODO").text(), declarations.number("TRADINBAS"),
                       declarations.number("TRADINRET")});
  return found;
}

std::vector<int> sheets_180() {
  // The single sheet count is for the declarant in MNUMERO. Computing it moves the ARREN table's
  // position.
  return {landlord_totals(*areas().find("ARREN"), static_cast<int>(rt::globals().number("MNUMERO"))).sheets()};
}

// The cover count and the first sheet count both print in a 3-digit picture; an empty span prints
// 0 sheets.
std::string sheet_counts_180(int declarations, std::span<const int> sheets) {
  return "  " + rt::cp("(0) Carátulas = ") + rt::transform(declarations, "999") + "; Hojas Interiores = " +
         rt::transform(sheets.empty() ? 0 : sheets.front(), "999");
}

}  // namespace taxelia
