#pragma once
// Model 180, the annual summary of the withholdings on the rent of business premises: the
// landlords of each declarant (LIQARREN, borrowed in area 6 as ARREN), their summary by
// modality, the record file and the control listing. The declaration is a record of LIQRETEN
// keyed with the quarter it is filed in.
//
// A landlord gives one line for each modality (money, in kind) whose rent or withholding is
// not zero; the summary, the sheets of the paper form, the listing and the file count lines.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "declarants/entry_cycle.h"
#include "output/list_file.h"
#include "runtime/table/table.h"

namespace taxelia {

// The fields of one modality of a landlord; they stand in the table as pairs (money, in kind).
struct Modality {
  char code;                // "1" money, "2" in kind, as the record and the listing write it
  const char* rent;         // RENDIDIN
  const char* withholding;  // RETENDIN
  const char* rate;         // TIPODIN
  const char* year;         // EJERCDIN: accrual year when not the fiscal year, 0 otherwise
};
inline constexpr std::array<Modality, 2> kModalities{{{'1', "RENDIDIN", "RETENDIN", "TIPODIN", "EJERCDIN"},
                                                     {'2', "RENDIESP", "RETENESP", "TIPOESP", "EJERCESP"}}};

// Landlord lines to a sheet of the paper form.
inline constexpr int kLandlordsPerSheet = 8;

// Whether the landlord current in the table gives a line of the modality.
bool has_line(const rt::Table& landlord, const Modality& modality);

// The fiscal year of the edition (2022): accrual years must be before it.
int edition_fiscal_year();
// The accrual year a line declares: the year given when it is before the fiscal year, else 0.
int declared_accrual_year(double year);

// The declarant's landlord lines by modality.
struct LandlordTotals {
  std::array<int, 2> lines{};
  std::array<double, 2> rent{};
  std::array<double, 2> withholding{};
  int all_lines() const { return lines[0] + lines[1]; }
  double all_rent() const;
  double all_withholding() const;
  // The interior sheets of the form: the lines of both modalities run on, eight to a sheet.
  int sheets() const;
};
// Sums the declarant's landlords in the table (its index on the landlord key).
LandlordTotals landlord_totals(rt::Table& landlords, int declarant);

// The declarant's model-115 returns of every period, in the order of the declaration table's
// index, with their base and withholding: what the summary is reconciled with.
struct RentReturn {
  std::string period;  // PERIODO
  double base;         // TRADINBAS
  double withholding;  // TRADINRET
};
std::vector<RentReturn> rent_returns(rt::Table& declarations, int declarant);

// ---- the catalogue's pieces ----

// The entry: the landlords, their summary and the finishing question.
void M180();
DeclarationEntry declaration_180();
// Before the record file: the declarant's header record (MREGIS, past the end when it has no
// landlords) and the receipt number of the return a substitutive one replaces (MNUMEROING).
void I180C();
const ListFileLayout* record_file_180();
// The batch's count of interior sheets for the declarant MNUMERO, and its message-row line.
std::vector<int> sheets_180();
std::string sheet_counts_180(int declarations, std::span<const int> sheets);
// The control listing of the declarant's summary, to the printer or to VISUA180.TXT.
void VISUA180();

}  // namespace taxelia
