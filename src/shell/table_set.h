#pragma once
// The table set of the running program: the screen texts, the declarants and the four
// declaration tables open in work areas 1 to 6 for the whole run, and the tables of single
// models that borrow areas 4 and 6 for a while.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/model_catalogue.h"

namespace taxelia {

// The work area the declarant table (LIQEMPRE, alias EMPRESAS) is open in for the whole run.
inline constexpr int kDeclarantArea = 2;

// Opens areas 1..6 (each with its index, built when missing) and selects area 2. Returns what
// the operator should know (an index found damaged and rebuilt). A table that cannot be
// opened throws the table engine's error, which names the file.
std::vector<std::string> open_table_set();

// Opens a table of the edition in an area under an alias, with the index it is kept in
// (built when missing), shared. Returns the notices of its index.
std::vector<std::string> open_in_area(int area, std::string_view table, std::string_view alias);

// Gives back whatever an earlier model borrowed (F_CIERRA), then opens a model's own tables in
// the areas it borrows, so that its entry or its output finds them.
void open_borrowed(std::span<const BorrowedTable> tables);

// Gives areas 4 and 6 back to LIQFRACC and LIQSOCIE, whichever model borrowed them, and
// selects area 2.
bool F_CIERRA();

}  // namespace taxelia
