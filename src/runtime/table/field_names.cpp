#include "runtime/table/field_names.h"

namespace rt {

// A header checks its names: a name too long to hold, or a second field of a name, is not
// found here.
FieldNames::FieldNames(const std::vector<Field>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) (void)numbers_.insert(fields[i].name, static_cast<std::uint32_t>(i + 1));
}

}  // namespace rt
