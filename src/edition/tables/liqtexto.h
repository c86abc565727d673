#pragma once
// LIQTEXTO: the fixed texts of the entry screens, one line a record, in runs found by key
// (see edition/screen_templates.h for how a screen's records are keyed).
#include <cstddef>
#include <vector>

#include "edition/tables/field_kinds.h"

namespace taxelia::tables {

// The template's key of two characters followed by the record's place in its run (3 digits).
inline constexpr std::size_t kTextKeyWidth = 5;
// A screen line is shown from column 1 of an 80-column row.
inline constexpr std::size_t kTextLineWidth = 79;

inline std::vector<rt::FieldSpec> liqtexto() {
  return {
      text("CLAVE", kTextKeyWidth),
      text("TEXTO", kTextLineWidth),
  };
}

}  // namespace taxelia::tables
