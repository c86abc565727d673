#pragma once
// The VAT returns: the 303 (LIQIVA, area 5) and its annual summary 390 (LIQ390).
#include <span>

#include "shell/model_catalogue.h"

namespace taxelia {

// The family's catalogue entries.
std::span<const ModelEntry> vat_models();

// The start of a new edition: a 303 of the year's first period (the period its entry opens for
// the declarant's letters) for every previous 390 with a balance to compensate (FINCOMP),
// holding it in COMPENANT.
void carry_vat_compensation(rt::Table& fresh);

// A new period's 303, from the declarant's 303 of the period before: the State's share (100
// unless a share between 0 and 100 was given), what the previous return left to compensate
// (the result rule of vat_result.h) and, for a quarterly filer, the simplified regime's three
// module rows with their quotas and reductions; in the fourth quarter the rows' second index
// and their quotas start at zero and SIMCUOTRI holds the simplified quotas of the year's first
// three quarters.
void carry_vat_period(const CarriedDeclaration& created);

// The 303 of the declarant MNUMERO (its record current in area 2, its letters in MIVA): the
// period is the quarter for the letters A and D, the month for B or C without them; the general regime's two
// screens for A, B or C, the simplified regime's two for D (those of the fourth quarter in
// 4T), then the result screen, the save, the refund prompt and the finishing question.
DeclarationEntry declaration_303();
void M303();

// The general regime's totals (MSUMDEV, MSUMDED, MSUMGEN), shown on rows 19 to 21; and the
// result lines of the result screen (MSUMLIQ and the lines after it). Both true.
bool F_320();
bool F_3202();

// The simplified regime's recalculations of a row (stage and row 1..7) and block totals:
// first three quarters F_30351 (module rows), F_30352 (income rows), F_30353 (totals); fourth
// quarter F_30341, F_30342, F_30343. A row recalculation is false, keeping the field, when a
// value of the row no longer fits the row's 168 characters (said on the message row).
bool F_30351(int stage, int row);
bool F_30352(int stage, int row);
bool F_30353();
bool F_30341(int stage, int row);
bool F_30342(int stage, int row);
bool F_30343();

}  // namespace taxelia
