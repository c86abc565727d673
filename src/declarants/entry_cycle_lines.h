#pragma once
// The life cycle of a list model's declaration: its lines picked, entered and written one by
// one, then the summary and the finishing question (see LineList in entry_cycle.h).
#include <string_view>

#include "declarants/entry_cycle.h"

namespace taxelia {

// Runs the list of entry.lines for the declarant MNUMERO (MMODELO and MPERIODO set).
EntryResult run_line_list(const DeclarationEntry& entry);

// The declarant's header record of a list (number 0) in the selected lines' table, appended when
// the declarant has lines and no header yet: its record number, or 0 when the declarant has no
// lines (a header whose lines were all deleted is kept, with the receipt number it holds).
std::uint32_t list_header(rt::Table& lines, int declarant);

// For the summary of a list with a header record (MREGIS, current in the selected lines' table):
// the receipt number of the return that a substitutive one replaces, which the cycle loads into
// MNUMEROING from the first 13 characters of the header's NOMBRE, asked on the message row
// right after the prompt (CP850) and stored back in the header.
void ask_replaced_receipt(std::string_view prompt);

}  // namespace taxelia
