#pragma once
// A table's field numbers found by name, whatever its case, without allocating, so that a
// routine reading fields by name in a loop pays a few instructions a field.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/table/field.h"
#include "runtime/text/name_table.h"

namespace rt {

class FieldNames {
 public:
  explicit FieldNames(const std::vector<Field>& fields);
  // The field's number (1-based), or 0 when the table has no field of that name.
  std::size_t find(std::string_view name) const { return numbers_.find(name); }

 private:
  NameTable<std::uint32_t> numbers_;
};

}  // namespace rt
