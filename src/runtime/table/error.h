#pragma once
// Errors of the table engine. Every message names the file it concerns, so the caller can
// show it as it is on the message row.
#include <stdexcept>
#include <string>

namespace rt {

// A table or index that cannot be opened, read or written: missing file, damaged header,
// failed read or write, a value that does not fit its field, a write without the lock.
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An open refused because another workstation holds the table in a conflicting mode
// (exclusive against shared or the other way round). Retrying later may succeed.
class TableBusy : public TableError {
 public:
  using TableError::TableError;
};

}  // namespace rt
