#pragma once
// The number of a new declarant, asked on the message row and given out one workstation at a
// time: the first record of LIQTEXTO is locked while a number is checked and its record
// appended, so two workstations never give out the same number.
namespace taxelia {

// MNUMERO of a declarant still to be created, and what "+" leaves in a number prompt.
inline constexpr int kNewDeclarant = 999;

// Asks "Alta Número": a free number typed by the operator, or "+" for the one after the
// highest on file (deleted declarants included, so no number is ever used twice). Appends the
// declarant's record with NUMERO and the mark CARACTER "R " (reserved for this workstation),
// sets MNUMERO and MREGISLIS to it, the letters MRETENCION, MFRACCIONA, MIVA and MSOCIEDAD
// to "" (a new declarant files nothing yet) and returns true. "-" blanks row 1, creates nothing and
// returns false.
bool number_new_declarant();

}  // namespace taxelia
