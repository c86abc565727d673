#pragma once
// The withholding returns 111, 115 and 123, kept in LIQRETEN (area 3): their entry screens and
// the recalculations their amount fields run.
#include <span>

#include "declarants/entry_cycle.h"
#include "shell/model_catalogue.h"

namespace taxelia {

// The family's catalogue entries.
std::span<const ModelEntry> withholding_models();

// Entry screens. They read the declarant's withholding letter in MMODEL (quarterly "A", "C",
// "E" or monthly "B", "D", "F"), which decides the period of MPERIODO and the title, and expect
// MNUMERO and the declarant record current in area 2. They set MMODELO and MPERIODO.
void M111();
void M115();
void M123();
// The declarations they run, as data.
DeclarationEntry declaration_111();
DeclarationEntry declaration_115();
DeclarationEntry declaration_123();

// Recalculations, the validation of the amount fields and run once more after every pass:
// MSUMRETEN (the withholdings before an earlier payment) and the result shown on screen. While
// editing, leaving the base of a 115 or 123 proposes 19 % of it as the withholding, over
// whatever withholding was there. They always accept the value.
bool F_111();
bool F_115();
bool F_123();

}  // namespace taxelia
