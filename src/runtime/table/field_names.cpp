#include "runtime/table/field_names.h"

#include <algorithm>
#include <bit>

namespace rt {

FieldNames::FieldNames(const std::vector<Field>& fields) {
  const std::size_t size = std::bit_ceil(std::max<std::size_t>(4, fields.size() * 2));
  slots_.resize(size);
  mask_ = size - 1;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    Key key;
    if (!pack(fields[i].name, key) || find(fields[i].name) != 0) continue;  // a header checks its names
    std::size_t at = first_slot(key);
    while (slots_[at].number != 0) at = (at + 1) & mask_;
    slots_[at] = {key, static_cast<std::uint32_t>(i + 1)};
  }
}

}  // namespace rt
