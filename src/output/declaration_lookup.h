#pragma once
// Finding a declarant's declaration of the model chosen in the print menu: the period it was
// entered for follows the declarant's letters (the monthly filers of a model), and a model that
// keeps its state in the declarant record is found there.
#include <string>
#include <string_view>

#include "runtime/table/table.h"

namespace taxelia {

// Models whose monthly and quarterly declarations of one period are produced together.
bool has_monthly_filers(std::string_view model);

// The period key of the declarant's declaration (the declarant current in area 2): year and
// month for a monthly filer of the model, otherwise the quarterly key given.
std::string declaration_period(std::string_view model, std::string_view quarterly_key);

// The table holding the state of the declarant's declaration of MMODELO, positioned on it:
// the declaration in work area MAREA, or, for a model that keeps its state in the declarant
// record, that record when the declarant has lines in the model's first borrowed table.
// nullptr when there is none. The period used is left in MPERIODO.
rt::Table* find_declarant_declaration(std::string_view quarterly_key);

// Shows the period of the declaration found (MPERIODO) on row 5, column 73, where the model
// picker shows the quarter: the month of a monthly filer; two blanks for an annual return filed
// with a quarter's key; nothing for a model that keeps its state in the declarant record.
void show_declaration_period(std::string_view model);

}  // namespace taxelia
