#pragma once
// The last period's 303 of a declarant exempt from the 390 (letter G) carries the year's 390,
// which the declaration menu runs only after the 303. Until that 390 exists the 303's
// presentation is refused, saying it will be offered after the annual summary; the 390 that
// follows, once finished, offers it there, as at the end of any return.
#include <string>

namespace taxelia {

// The 303's reason not to be produced yet (the direct output's question to the catalogue):
// the missing 390, the return then remembered to be offered after it; "" otherwise.
std::string vat303_not_ready();

// At the end of the 390 of the declarant MNUMERO: when it was finished (`summary_finished`)
// and a 303 of that declarant is waiting for it (still finished and pending), its presentation
// question is asked. The waiting return is forgotten either way.
void offer_303_after_summary(bool summary_finished);

}  // namespace taxelia
