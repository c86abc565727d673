#pragma once
// A table's field numbers found by name, whatever its case, without allocating: a name of at
// most sixteen characters is packed into two words and looked for in an open-addressed table,
// so that a routine reading fields by name in a loop pays a few instructions a field.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/table/field.h"

namespace rt {

class FieldNames {
 public:
  explicit FieldNames(const std::vector<Field>& fields);
  // The field's number (1-based), or 0 when the table has no field of that name.
  std::size_t find(std::string_view name) const;

 private:
  struct Key {
    std::uint64_t low = 0, high = 0;
    bool operator==(const Key&) const = default;
  };
  struct Slot {
    Key key;
    std::uint32_t number = 0;  // 0: an empty slot
  };
  static bool pack(std::string_view name, Key& key);
  std::size_t first_slot(const Key& key) const;

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

}  // namespace rt
