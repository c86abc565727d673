#pragma once
// Records put straight into a scenario's office tables while the program is not running, each
// table opened with its first index so that the program finds them as it finds its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "edition/table_registry.h"
#include "runtime/table/table.h"

namespace taxelia::testing {

// Appends a record to one of the office's tables, keeping its index up to date.
inline void add_record(const std::filesystem::path& folder, const char* name,
                       const std::function<void(rt::Table&)>& fill) {
  const TableSpec& spec = table_spec(name);
  rt::Table table(folder / (spec.name + ".DBF"));
  table.add_index(folder / spec.indexes.front().file, spec.indexes.front().expression);
  ASSERT_TRUE(table.append_blank());
  fill(table);
  table.unlock();
}

}  // namespace taxelia::testing
