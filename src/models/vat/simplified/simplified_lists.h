#pragma once
// The simplified-regime rows while a screen edits them, in the 303 and in the 390: the lists
// A_EPIG, A_MOD1..A_MOD7, A_IMP1..A_IMP11, A_IND1, A_IND2, A_CUOT and A_REDU (seven elements,
// one per row), filled from the packed working copies MSIM1..MSIM7 with their quotas MSIMCUOn
// and reductions MSIMREDUn, checked against the packed widths, and packed back.
#include <string>

#include "models/vat/simplified/simplified_rows.h"

namespace taxelia {

// How a screen labels the income-assessed rows 4 to 7: among themselves from 1 (the 303's
// "Actividad 1" is row 4) or by the row's own number (the 390's "Actividad 4"). The module
// activities are always 1 to 3.
enum class IncomeLabels { FromOne, ByRow };

// The element of a list for a row: "A_IMP8[4]".
std::string list_item(const std::string& list, int row);

// Declares the lists from the packed working copies; a module row without an epigraph shows
// the empty one ("   . ").
void load_simplified_lists();

// The row as the lists hold it.
SimplifiedRow simplified_row_from_lists(int row);

// Whether the row still fits its packed text. When it does not, the operator is told on the
// message row which value of which activity, in the screen's words ("¡ LA CUOTA NO CABE EN LA
// ACTIVIDAD 1 ! Corrija el valor"), and the field that made it so refuses to be left.
bool simplified_row_fits(int row, IncomeLabels labels);

// Packs rows first..last back into MSIMn, MSIMCUOn and, for module rows, MSIMREDUn. Every row
// read through its fields fits; one that does not keeps what was stored, and the operator is
// told.
void pack_simplified_lists(int first, int last, IncomeLabels labels);

}  // namespace taxelia
