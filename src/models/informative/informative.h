#pragma once
// The informative returns: 347 (third parties, LIQTERCE) and 349 (intra-community operators,
// LIQOPERA), with the diskette of the 349.
#include <span>

#include "shell/model_catalogue.h"

namespace taxelia {

// The family's catalogue entries.
std::span<const ModelEntry> informative_models();

}  // namespace taxelia
