#pragma once
// The instalment returns: 130 and 131 of the self-employed (LIQFRACC, area 4), 132, and the
// corporate tax instalment 202 (LIQSOCIE, area 6): their entry screens and the recalculations
// their fields run.
#include <span>

#include "shell/model_catalogue.h"

namespace taxelia {

// The family's catalogue entries.
std::span<const ModelEntry> instalment_models();

// The start of a new edition: a 202 of the year's first instalment period for every
// previous-year third instalment with an amount due, holding its BASEANT and CUOTAANT.
void carry_instalment_bases(rt::Table& fresh);

// A new quarter's or period's return, from the declarant's return of the period before.
// 130: the payments made (PAGOS plus the previous instalment CUOTAEMP when it was due), the
// withholdings, and the negative results still to deduct. 131: the five activities, the
// account, and the negative results still to deduct (less what PAGOS took of them, plus a
// negative amount due). 202: the fixed data of the period's method, the payments made when the
// previous period computed an instalment, and last year's quota as the amount due.
void carry_instalment_130(const CarriedDeclaration& created);
void carry_instalment_131(const CarriedDeclaration& created);
void carry_instalment_202(const CarriedDeclaration& created);

// Entry screens. They expect MNUMERO, the settings of the year and of the quarter (130, 131) or
// of the corporate period (202), and the declarant record current in area 2; they set MMODELO
// and MPERIODO.
void M130();
void M131();
void M202();

// 130: the recalculation of every amount field, run once more after the display pass. While
// editing, the field just left decides what is computed again (the 20 % of the net income,
// the 2 % of the farming revenue, the instalments and their sum, never below zero); every
// call shows the net income, the instalments, their sum and the result after the reductions.
// Always true.
bool F_130();

// 131: the recalculation of the field that was left, n telling which (1 heading, 2 net yield,
// 3 employees, 4 quota of an activity line, 5 to 13 the fields below them; 0 refreshes
// everything after the display pass). Blanking a line's heading clears the line and skips the
// rest of it. Always true.
bool F_131(int n);

// 202: the recalculation of the group that was left, n telling which (1 the fixed-percentage
// method, 2 the result and its adjustments, 3 the general percentage, 5 and 6 the two brackets
// of reduced-size companies, 7 and 8 the credits and the instalment, 9 an earlier payment; 0
// after the display pass). False, keeping the cursor on the field, when a bracket's base goes
// beyond what the base leaves for it.
bool F_202(int n);

}  // namespace taxelia
