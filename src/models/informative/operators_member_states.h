#pragma once
// The member states an intra-community operator may belong to, and the window that lists
// their codes while the code is typed.
#include <string_view>

namespace taxelia {

// Whether a code is one of the accepted member-state codes ("EL" for Greece, "XI" for Northern
// Ireland; "GR" is not one).
bool is_member_state(std::string_view code);

// The country-code window: 1 opens it (a pre-condition), 2 closes it and gives back the screen
// under it (inside a validation). Always true.
bool F_PAISES(int action);

}  // namespace taxelia
