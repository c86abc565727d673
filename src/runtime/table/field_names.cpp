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

// The name upper-cased, byte by byte into the two words; false when it is too long to be a
// field's name.
bool FieldNames::pack(std::string_view name, Key& key) {
  if (name.empty() || name.size() > 16) return false;
  key = {};
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
    std::uint64_t& word = i < 8 ? key.low : key.high;
    word |= std::uint64_t{static_cast<unsigned char>(c)} << (8 * (i % 8));
  }
  return true;
}

std::size_t FieldNames::first_slot(const Key& key) const {
  const std::uint64_t mixed = (key.low ^ (key.high * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
  return static_cast<std::size_t>(mixed >> 32) & mask_;
}

std::size_t FieldNames::find(std::string_view name) const {
  Key key;
  if (!pack(name, key)) return 0;
  for (std::size_t at = first_slot(key);; at = (at + 1) & mask_) {
    const Slot& slot = slots_[at];
    if (slot.number == 0) return 0;
    if (slot.key == key) return slot.number;
  }
}

}  // namespace rt
