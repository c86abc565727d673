#pragma once
// Names found whatever their case without allocating: a name of at most sixteen bytes is
// packed into two words with its letters a..z made capitals, and looked for in an
// open-addressed table, so that a routine that finds names in a loop (a record's fields, the
// memory variables) pays a few instructions a name.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace rt {

// T is a small value (a number, a pointer) whose T{} marks "no such name".
template <typename T>
class NameTable {
 public:
  static constexpr std::size_t kLongestName = 16;

  // The value of a name, or T{} when the table does not hold it.
  T find(std::string_view name) const {
    Key key;
    if (slots_.empty() || !pack(name, key)) return T{};
    for (std::size_t at = first_slot(key);; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.value == T{}) return T{};
      if (slot.key == key) return slot.value;
    }
  }

  // Holds a name's value (not T{}); a name already held keeps its first value. False when the
  // name is empty or longer than kLongestName, which the table cannot hold.
  bool insert(std::string_view name, T value) {
    Key key;
    if (!pack(name, key)) return false;
    if ((count_ + 1) * 2 > slots_.size()) grow();
    std::size_t at = first_slot(key);
    for (; slots_[at].value != T{}; at = (at + 1) & mask_)
      if (slots_[at].key == key) return true;
    slots_[at] = {key, value};
    ++count_;
    return true;
  }

  void clear() {
    slots_.clear();
    mask_ = count_ = 0;
  }

 private:
  struct Key {
    std::uint64_t low = 0, high = 0;
    bool operator==(const Key&) const = default;
  };
  struct Slot {
    Key key;
    T value{};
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
  static std::uint64_t load(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  static std::uint64_t load4(const char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  // The name upper-cased into the two words; false when it cannot be held.
  static bool pack(std::string_view name, Key& key) {
    const std::size_t size = name.size();
    if (size == 0 || size > kLongestName) return false;
    const char* const at = name.data();
    if (std::endian::native == std::endian::little && size >= 8) {
      // The first eight bytes, and the rest as the last eight less those already taken.
      key.low = load(at);
      key.high = size == 8 ? 0 : load(at + size - 8) >> (8 * (16 - size));
    } else if (std::endian::native == std::endian::little && size >= 4) {
      // The first four bytes and the last four, which overlap in the same places.
      key.low = load4(at) | load4(at + size - 4) << (8 * (size - 4));
      key.high = 0;
    } else if (std::endian::native == std::endian::little) {
      // The first, middle and last bytes, which overlap in the same places.
      const auto byte = [at](std::size_t n) { return std::uint64_t{static_cast<unsigned char>(at[n])} << (8 * n); };
      key.low = byte(0) | byte(size / 2) | byte(size - 1);
      key.high = 0;
    } else {
      unsigned char bytes[16] = {};
      for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(name[i]);
      key.low = load(reinterpret_cast<const char*>(bytes));
      key.high = load(reinterpret_cast<const char*>(bytes + 8));
    }
    key.low = upper_ascii(key.low);
    key.high = upper_ascii(key.high);
    return true;
  }
  std::size_t first_slot(const Key& key) const {
    const std::uint64_t mixed = (key.low ^ (key.high * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    return static_cast<std::size_t>(mixed >> 32) & mask_;
  }
  // Twice the room, every name placed again.
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(8, old.size() * 2), Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.value == T{}) continue;
      std::size_t at = first_slot(slot.key);
      while (slots_[at].value != T{}) at = (at + 1) & mask_;
      slots_[at] = slot;
    }
  }

  std::vector<Slot> slots_;  // a power of two of them, at most half used
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace rt
