#pragma once
// Declarations put into a declaration table open in a work area, as the program stores them:
// appended whole, with their key.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/table/table.h"
#include "runtime/value/value.h"

namespace taxelia::testing {

// Field values of a declaration beside its key, by field name.
using DeclarationFields = std::vector<std::pair<std::string, rt::Value>>;

inline void add_declaration(rt::Table& table, std::string_view period, std::string_view model, int declarant,
                            const DeclarationFields& fields = {}) {
  std::string record = table.new_record({{"PERIODO", rt::Value(std::string(period))},
                                         {"MODELO", rt::Value(std::string(model))},
                                         {"EMPRESA", rt::Value(declarant)}});
  for (const auto& [field, value] : fields) table.fill(record, field, value);
  ASSERT_TRUE(table.append_record(record));
  table.unlock();
}

}  // namespace taxelia::testing
