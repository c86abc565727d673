#pragma once
// The range of declarant numbers a listing covers, asked at rows 10 and 11: MRENTAINI and
// MRENTAFIN, each shown with the declarant's name beside it; "." on either field opens the
// name search, Esc gives up.

namespace taxelia {

// Asks the range until the lower limit is not above the upper one ("¡ LIMITES NO VALIDOS !"
// otherwise). False when the operator gave up with Esc. The declarant table is left selected.
bool ask_declarant_range();

// Pre-condition of both range fields: the help text, "." and Esc bound.
bool F_WHETERLI();
// Validation of a range field (1 the lower limit, 2 the upper): after "." the name search,
// and the cursor stays; otherwise the declarant's name, or which limit it is when no
// declarant has that number, is written beside the field. Any number is accepted.
bool F_VALTERLI(int limit);

}  // namespace taxelia
