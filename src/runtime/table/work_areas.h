#pragma once
// The numbered work areas (1..10) in which the system keeps its tables open, each under an
// alias, one of them selected.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/table/table.h"

namespace rt {

class WorkAreas {
 public:
  static constexpr int kCount = 10;

  // Opens a table in area n (closing what it held) under the alias, upper case; without an
  // alias, the file name without extension. An alias used by another area is refused.
  // The selected area does not change.
  Table& open(int area, const std::filesystem::path& path, std::string_view alias = {},
              Access access = Access::Shared);
  // The same in the selected area.
  Table& use(const std::filesystem::path& path, std::string_view alias = {}, Access access = Access::Shared) {
    return open(selected_, path, alias, access);
  }
  void close(int area);
  void close_all();

  void select(int area);
  void select(std::string_view alias);  // TableError when no area has it
  int selected() const { return selected_; }

  // The table of the selected area; TableError when the area is empty.
  Table& current();
  Table* table(int area);  // nullptr when the area is empty
  Table* find(std::string_view alias);
  int area_of(std::string_view alias) const;  // 0 when no area has it
  const std::string& alias(int area) const;

  void flush_all();
  void unlock_all();

 private:
  struct Area {
    std::unique_ptr<Table> table;
    std::string alias;
  };
  Area& at(int area);
  const Area& at(int area) const;

  std::array<Area, kCount> areas_;
  int selected_ = 1;
};

}  // namespace rt
