/*
 * Keeps the run's six tables open in fixed work areas and lets models borrow areas 4 and 6.
 * open_in_area opens a table shared, with only the first of its edition indexes, and returns that
 * index's notices. open_table_set does this for each set member in order and selects area 2.
 * open_borrowed first calls F_CIERRA, then opens the model's tables; an entry whose area is 0 is
 * skipped.
 */
#include "shell/table_set.h"

#include "edition/table_registry.h"
#include "runtime/system/paths.h"
#include "shell/locking.h"

namespace taxelia {
namespace {

struct SetMember {
  int area;
  const char* table;
  const char* alias;
};

constexpr SetMember kTableSet[] = {
    {1, "LIQTEXTO", "TEXTO"}, {2, "LIQEMPRE", "EMPRESAS"}, {3, "LIQRETEN", "RETEN"},
    {4, "LIQFRACC", "FRACC"}, {5, "LIQIVA", "IVA"},        {6, "LIQSOCIE", "SOCIE"},
};


// Puts a member of the set back in its area unless it is there already.
void give_back(const SetMember& member) {
  // Compared by alias: an area still holding the member's alias is left open, so a call with
  // nothing borrowed reopens nothing.
  if (areas().alias(member.area) != member.alias) open_in_area(member.area, member.table, member.alias);
}

}  // namespace

std::vector<std::string> open_in_area(int area, std::string_view table, std::string_view alias) {
  const TableSpec& spec = table_spec(table);
  rt::Table& opened = areas().open(area, rt::dos_path(spec.name + ".DBF"), alias);
  if (!spec.indexes.empty()) {
    const IndexSpec& index = spec.indexes.front();
    opened.add_index(rt::dos_path(index.file), index.expression);
  }
  return opened.take_notices();
}

std::vector<std::string> open_table_set() {
  std::vector<std::string> notices;
  for (const SetMember& member : kTableSet) {
    auto said = open_in_area(member.area, member.table, member.alias);
    notices.insert(notices.end(), said.begin(), said.end());
  }
  areas().select(kDeclarantArea);
  return notices;
}

void open_borrowed(std::span<const BorrowedTable> tables) {
  F_CIERRA();
  for (const BorrowedTable& borrowed : tables)
    if (borrowed.area != 0) open_in_area(borrowed.area, borrowed.table, borrowed.alias);
}

bool F_CIERRA() {
  // Indexes 3 and 5 are areas 4 and 6, LIQFRACC and LIQSOCIE, so they follow the order of
  // kTableSet.
  give_back(kTableSet[3]);
  give_back(kTableSet[5]);
  areas().select(kDeclarantArea);
  return true;
}

}  // namespace taxelia
