#include "runtime/table/field_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace rt {
namespace {

std::vector<Field> fields_named(const std::vector<std::string>& names) {
  std::vector<Field> fields;
  for (const auto& name : names) {
    Field field;
    field.name = name;
    fields.push_back(field);
  }
  return fields;
}

// Every field of a wide table is found by its name in any case, names that share their first
// eight letters are told apart, and a name the table lacks finds nothing.
TEST(FieldNamesTest, FindsEveryFieldOfAWideTableByName) {
  std::vector<std::string> names{"OPEINVSUJ", "OPEINVSUX", "OPEINV", "A", "NUMERO", "ABCDEFGHIJ", "Z_09", "@X[", "ZZZZZZZZZY", "\xD5X",
                                 "ABCDEFGH", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP"};
  for (int i = 0; i < 600; ++i) names.push_back("C" + std::to_string(i));
  const FieldNames table(fields_named(names));
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(table.find(names[i]), i + 1) << names[i];
    std::string lower = names[i];
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(table.find(lower), i + 1) << lower;
  }
  // Only the letters change case: "`", "{" and bytes past 0x7F are not "@", "[" or letters.
  for (const char* missing : {"", "OPEINVSU", "OPEINVSUJX", "C600", "NUMERO ", "ABCDEFGHIJKLMNOPQ", "`x[", "@x{",
                              "\xF5X"})
    EXPECT_EQ(table.find(missing), 0u) << '"' << missing << '"';
}

}  // namespace
}  // namespace rt
