#pragma once
// The 349's start of a period: the amounts of the declarant's intra-community operators, which
// hold those of the period being declared, cleared for the new period.
#include "shell/model_catalogue.h"

namespace taxelia {

// Unless the declarant already has its 349 of the current period (the month for the VAT letter
// F, the quarter otherwise), every operator of the declarant in LIQOPERA (open under the alias
// OPERA) gets its period's amounts, rectified and earlier bases set to zero and the years and
// periods rectified blank, each operator under its record lock.
void clear_operators_for_period(int declarant, const ObligationLetters& letters);

}  // namespace taxelia
