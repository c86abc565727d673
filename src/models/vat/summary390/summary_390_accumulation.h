#pragma once
// The annual accumulation: the year's 303 returns of a declarant added into the working copies
// of the 390 (M + field name), line by line into the finer lines of the annual form.
#include <optional>
#include <string>
#include <vector>

#include "runtime/table/table.h"

namespace taxelia {

// The line of the 390's ordinary regime a VAT rate has its box in (the suffix of ORDBAS and
// ORDCUO): 0 for 0 %, 1 for 4 %, 5 for 5 %, 2 for 10 %, 3 for 21 %; nothing for any other rate,
// which the 303's screen refuses.
std::optional<int> vat_rate_line(double rate);
// The line a surcharge rate goes to: 1 for exactly 0.5 %, 2 above 0.5 % up to 1.4 %, 4 for
// exactly 1.75 %, 3 for any other.
int surcharge_rate_line(double rate);

// Adds every 303 return of the declarant in `returns` (LIQIVA, walked in its index order from
// the top) to the working copies, which the caller has loaded (blank, or the activities kept):
// bases and quotas by rate, the deductible lines into line 4 and their group totals, the
// fourth quarter's simplified rows and the further simplified quotas of every quarter, the
// regularisation and pending customs VAT, the compensation brought into the year, and each
// return's own result as paid during the year (MINGTRIM), refunds requested during the year
// (MDEVTRIM), and the last period's result to compensate (MFINCOMP) or to refund (MFINDEVO).
// `year` is the two-digit year.
// A line of a return stored at a rate without a box (typed before the 303's screen refused
// such rates) is added to the 10 % line when above 4 % up to 10 %, to the 21 % line otherwise;
// each is returned as a notice for the operator, who is to correct that return.
std::vector<std::string> accumulate_returns(rt::Table& returns, int declarant, const std::string& year);

}  // namespace taxelia
