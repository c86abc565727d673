#pragma once
// Tables of the edition's structures made afresh in a test's folder and opened in work areas,
// for tests of the routines that write a declaration's record from them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/table/table.h"
#include "runtime/value/value.h"
#include "shell/locking.h"
#include "support/record_print_file.h"

namespace testing_support {

// Field values to put into a record, by field name.
using Fields = std::vector<std::pair<std::string, rt::Value>>;

// A new table NAME.DBF in the folder, opened in its work area for this workstation alone.
inline rt::Table& create_in_area(const std::filesystem::path& folder, int area, const std::string& name,
                                 const std::vector<rt::FieldSpec>& fields, std::string_view alias) {
  const auto path = folder / (name + ".DBF");
  rt::Table::create(path, fields);
  return taxelia::areas().open(area, path, alias, rt::Access::Exclusive);
}

// The tables beside the print file a record is written into; every area is closed after each
// test.
class RecordTablesTest : public ::testing::Test {
 protected:
  explicit RecordTablesTest(const std::string& stem) : file_(stem) {}
  void TearDown() override { taxelia::areas().close_all(); }

  // The table made and opened in its area with one blank record to fill.
  void open(int area, const std::string& name, const std::vector<rt::FieldSpec>& fields, const char* alias) {
    ASSERT_TRUE(create_in_area(file_.folder().path(), area, name, fields, alias).append_blank());
  }
  static void put(int area, const Fields& fields) {
    rt::Table& table = *taxelia::areas().table(area);
    for (const auto& [field, value] : fields) table.put(field, value);
  }
  // Closes the print file and returns its bytes.
  std::string written() { return file_.written(); }

  RecordFile file_;
};

}  // namespace testing_support
