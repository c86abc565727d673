#pragma once
// A figure worked out once for each record written: the boxes of the record that need it share
// it, and the next record (another RecordContext serial) works it out anew.
#include <cstdint>
#include <functional>
#include <optional>

#include "output/record_layout.h"

namespace taxelia {

template <class T>
class PerRecord {
 public:
  explicit PerRecord(std::function<T(const RecordContext&)> work) : work_(std::move(work)) {}

  const T& operator()(const RecordContext& c) {
    if (!value_ || serial_ != c.serial) {
      value_ = work_(c);
      serial_ = c.serial;
    }
    return *value_;
  }

 private:
  std::function<T(const RecordContext&)> work_;
  std::uint64_t serial_ = 0;
  std::optional<T> value_{};
};

}  // namespace taxelia
