#pragma once
// The annual withholding summaries: 190 (payees, LIQPERCE and LIQRETRI) and 180 (landlords,
// LIQARREN).
#include <span>

#include "shell/model_catalogue.h"

namespace taxelia {

// The family's catalogue entries.
std::span<const ModelEntry> annual_models();

}  // namespace taxelia
