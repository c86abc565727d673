#pragma once
// The VAT returns: the 303 (LIQIVA, area 5) and its annual summary 390 (LIQ390).
#include <span>

#include "shell/model_catalogue.h"

namespace taxelia {

// The family's catalogue entries.
std::span<const ModelEntry> vat_models();

}  // namespace taxelia
