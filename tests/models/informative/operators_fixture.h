#pragma once
// A declarant with intra-community operators on an office folder: the declarant in area 2, its
// 349 declaration in LIQIVA (area 5) and its operators in LIQOPERA, borrowed in area 6 as the
// print menu and the declaration menu open it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/table/table.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/model_catalogue.h"
#include "shell/table_set.h"
#include "support/declaration_records.h"

namespace taxelia::testing {

using OperatorFields = std::vector<std::pair<std::string, rt::Value>>;

inline rt::Table& opened(std::string_view alias) { return *areas().find(alias); }

inline void open_operators() { open_borrowed(model_entry("349").borrows); }

// A declarant of the register with the fields given, left current.
inline void add_349_declarant(int number, const OperatorFields& fields) {
  rt::Table& t = opened("EMPRESAS");
  std::string record = t.new_record({{"NUMERO", rt::Value(number)}});
  for (const auto& [field, value] : fields) t.fill(record, field, value);
  ASSERT_TRUE(t.append_record(record));
  t.unlock();
}

// An operator of the declarant, appended whole.
inline void add_operator(int declarant, int number, const std::string& country, const std::string& nif,
                         const std::string& name, const OperatorFields& amounts = {}) {
  rt::Table& t = opened("OPERA");
  std::string record = t.new_record({{"NUMEMPRE", rt::Value(declarant)},
                                     {"NUMERO", rt::Value(number)},
                                     {"PAIS", rt::Value(country)},
                                     {"NIF", rt::Value(nif)},
                                     {"NOMBRE", rt::Value(name)}});
  for (const auto& [field, value] : amounts) t.fill(record, field, value);
  ASSERT_TRUE(t.append_record(record));
  t.unlock();
}

// The declarant and its 349 declaration of the period made current, as a writer of the file
// finds them.
inline void make_current(int declarant, const std::string& period) {
  rt::Variables& v = rt::globals();
  v.set("MNUMERO", declarant);
  v.set("MPERIODO", period);
  v.set("MAREA", 5);
  ASSERT_TRUE(opened("EMPRESAS").seek(rt::Value(declarant)));
  ASSERT_TRUE(opened("IVA").seek(rt::Value(period + "349" + rt::str(declarant, 3))));
}

}  // namespace taxelia::testing
