#pragma once
// The cover data of a declarant ("datos de carátula"): identity, tax office, address,
// activities, representatives and account, kept in LIQEMPRE and printed on every return.
//
// Globals the routines expect: the table set open (areas 1 "TEXTO" and 2 "EMPRESAS"), the
// settings MMEMAVISO, MMEMCONFIR and MMEMDOS, MMENSAJE, and MNUMERO: 999 for a new declarant,
// otherwise the chosen declarant with MREGISLIS its record (as the declarant picker leaves
// them). What they leave is said at each routine.
namespace taxelia {

// The cover-data option; deleted declarants count while it runs and are hidden again on every
// way out, and the declarant table stays selected. New declarant (MNUMERO 999): "Nueva Alta"
// on row 1 and the screen; when the operator left without creating it MNUMERO becomes 0,
// otherwise the declarant table is on the new record. Existing declarant: MMENSAJE := "" and
// the screen. Returns what DATOS1 returns.
bool ENTRACAR();

// The cover-data screen. A new declarant is edited at once (MPASA "-") from empty fields; an
// existing one (record MREGISLIS) is first shown (MPASA "+") and edited after "+" at
// "¿ CORRECTO ?". A blank answer saves: a new declarant is first given its number (see
// cover_data_numbering.h: MNUMERO, MREGISLIS, the letters M* set, the record reserved "R "),
// then the record is locked, written and released, the declarant line is shown on row 1 and
// the tables are forced to disk when MMEMDOS is "-". Returns true when saved; false when the
// operator left with Esc (MOPCION "-"), "-" at "¿ CORRECTO ?" or "-" at the number (nothing is
// written). Leaves the working copies of cover_data_record.h; MNOMBRE among them is the name
// saved, or the name on file when nothing was saved (blank for a new declarant).
bool DATOS1();

}  // namespace taxelia
