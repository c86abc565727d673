#pragma once
// The preparation of the current period's declarations for a range of declarants: for each
// declarant, under its record lock, the declaration of every model the catalogue marks as
// prepared and the declarant's letters call for, in the period its letters give it (month or
// quarter, or the company-tax instalment period), created when missing and appended whole with
// what the model's carry-over takes from the declarant's declaration of the period before
// (nothing for the year's first period, whose carried data comes with the new edition). A
// declaration that exists is left as it is, so a run repeated in the same period changes
// nothing. Then each model's own start of the period runs for every declarant of the range.
// Progress is shown on the message row.
#include <vector>

namespace taxelia {

// Runs the preparation over the declarants numbered from..to. Returns the declarants whose
// record could not be locked within the usual wait (another workstation held it): nothing of
// theirs was prepared, and a run over them again finishes the work.
std::vector<int> prepare_period(int from, int to);

}  // namespace taxelia
