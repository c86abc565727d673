#pragma once
// Validations of the tax identifier fields. Each reads the field's variable by name (the name
// may carry a list index, "A_REPRENIF[MNUM]"), writes the normalised identifier back into it
// and tells whether the field may be left. A corrected identifier keeps the cursor in the
// field showing the correction; the next Enter accepts it.
#include <string_view>

#include "shell/tax_id_rules.h"

namespace taxelia {

// Personal, foreigner's and entity numbers; a blank field is accepted.
bool F_NIFCIF(std::string_view var);
// Personal and foreigner's numbers only; a blank field is accepted.
bool F_NIFNIE(std::string_view var);

}  // namespace taxelia
