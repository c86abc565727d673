#pragma once
// A table's field numbers found by name, whatever its case, without allocating: a name of at
// most sixteen characters is packed into two words and looked for in an open-addressed table,
// so that a routine reading fields by name in a loop pays a few instructions a field.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "runtime/table/field.h"

namespace rt {

class FieldNames {
 public:
  explicit FieldNames(const std::vector<Field>& fields);
  // The field's number (1-based), or 0 when the table has no field of that name.
  std::size_t find(std::string_view name) const {
    Key key;
    if (!pack(name, key)) return 0;
    for (std::size_t at = first_slot(key);; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.number == 0) return 0;
      if (slot.key == key) return slot.number;
    }
  }

 private:
  struct Key {
    std::uint64_t low = 0, high = 0;
    bool operator==(const Key&) const = default;
  };
  struct Slot {
    Key key;
    std::uint32_t number = 0;  // 0: an empty slot
  };
  // Eight bytes at once with their letters a..z made capitals: a byte below 0x80 whose low
  // seven bits lie from 'a' to 'z' loses 0x20; no sum carries into the next byte.
  static std::uint64_t upper_ascii(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    const std::uint64_t low_seven = word & ~kHighBits;
    const std::uint64_t from_a = low_seven + (0x80 - 'a') * kOnes;
    const std::uint64_t past_z = low_seven + (0x80 - 'z' - 1) * kOnes;
    const std::uint64_t lower = from_a & ~past_z & ~word & kHighBits;
    return word - (lower >> 2);
  }
  // The name upper-cased into the two words; false when it is too long to be a field's name.
  static bool pack(std::string_view name, Key& key) {
    const std::size_t size = name.size();
    if (size == 0 || size > 16) return false;
    if (std::endian::native == std::endian::little && size >= 8) {
      // The first eight bytes, and the rest as the last eight less those already taken.
      key.low = load(name.data());
      key.high = size == 8 ? 0 : load(name.data() + size - 8) >> (8 * (16 - size));
    } else {
      unsigned char bytes[16] = {};
      for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(name[i]);
      std::memcpy(&key.low, bytes, 8);
      std::memcpy(&key.high, bytes + 8, 8);
    }
    key.low = upper_ascii(key.low);
    key.high = upper_ascii(key.high);
    return true;
  }
  static std::uint64_t load(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  std::size_t first_slot(const Key& key) const {
    const std::uint64_t mixed = (key.low ^ (key.high * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    return static_cast<std::size_t>(mixed >> 32) & mask_;
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

}  // namespace rt
