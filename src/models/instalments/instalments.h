#pragma once
// The instalment returns: 130 and 131 of the self-employed (LIQFRACC, area 4), 132, and the
// corporate tax instalment 202 (LIQSOCIE, area 6).
#include <span>

#include "shell/model_catalogue.h"

namespace taxelia {

// The family's catalogue entries.
std::span<const ModelEntry> instalment_models();

}  // namespace taxelia
