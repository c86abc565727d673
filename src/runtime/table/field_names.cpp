#include "runtime/table/field_names.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace rt {
namespace {

// Eight bytes at once with their letters a..z made capitals: a byte below 0x80 whose low seven
// bits lie from 'a' to 'z' loses 0x20; no sum carries into the next byte.
std::uint64_t upper_ascii(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  const std::uint64_t low_seven = word & ~kHighBits;
  const std::uint64_t from_a = low_seven + (0x80 - 'a') * kOnes;
  const std::uint64_t past_z = low_seven + (0x80 - 'z' - 1) * kOnes;
  const std::uint64_t lower = from_a & ~past_z & ~word & kHighBits;
  return word - (lower >> 2);
}

}  // namespace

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

// The name upper-cased into the two words; false when it is too long to be a field's name.
bool FieldNames::pack(std::string_view name, Key& key) {
  if (name.empty() || name.size() > 16) return false;
  char bytes[16] = {};
  std::memcpy(bytes, name.data(), name.size());
  std::memcpy(&key.low, bytes, 8);
  std::memcpy(&key.high, bytes + 8, 8);
  key.low = upper_ascii(key.low);
  key.high = upper_ascii(key.high);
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
