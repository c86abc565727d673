#pragma once
// The declaration menu of a declarant: its cover data, its regime, and the entry of each return
// its obligation letters call for.
namespace taxelia {

// The declaration menu for the declarant MNUMERO, picked and reserved (or a new declarant when
// MNUMERO is 999, whose cover data is entered first). Leaving it with "-" gives the declarant's
// reservation back.
void LIQENTRA();

}  // namespace taxelia
