#pragma once
// The regime screen: one tick box per obligation letter of the declarant, which decide the
// returns it files. The ticked letters are stored in ascending order in the declarant's fields
// RETENCION (A..F), FRACCIONA (A..B), IVA (A..H) and SOCIEDAD (A), and mirrored in the working
// globals MRETENCION, MFRACCIONA, MIVA and MSOCIEDAD that the declaration menu reads.
//
// The boxes are the lists A_RETENCION[1..6], A_FRACCIONA[1..2], A_IVA[1..8] and A_SOCIEDAD[1],
// element n standing for the letter of code 64 + n, each " " or "+".
namespace taxelia {

// The regime screen for the current declarant. Expects the table set open (areas 1 "TEXTO"
// and 2 "EMPRESAS"), MREGISLIS the declarant's record and MRETENCION, MFRACCIONA, MIVA and
// MSOCIEDAD its letters (as the declarant picker leaves them), plus the settings MMEMAVISO and
// MMEMCONFIR. Shows the boxes (MPASA "+"); "+" at "¿ CORRECTO ?" edits them (MPASA "-").
// Only when they were edited and then accepted with a blank answer: the four letter strings
// are rebuilt, written to the record under its lock (released after) and set in the four
// globals; returns true. Esc or "-" writes nothing and returns false, as does accepting the
// display pass unchanged. The declarant table is left selected.
bool ENTRAREG();

// Validation of every tick box: the value of the field being read is " " or "+" (F_MENU: the
// bell otherwise, and the cursor stays).
bool F_REGIM();

}  // namespace taxelia
