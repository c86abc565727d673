#pragma once
#include <string_view>

namespace taxelia {

// The pop-up calculator, bound to "+" on numeric fields: the total it computes goes back
// into the field being read (var) when it fits the field's picture.
void F_CALCULA(std::string_view var);

}  // namespace taxelia
