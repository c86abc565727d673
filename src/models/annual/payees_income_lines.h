#pragma once
// The payee screen's income lines: up to three on rows 12..14, kept in the line lists A_REGI
// (record number, 0 for a new line), A_CLAV, A_SUBC, A_RETR, A_RETE, A_ESPE, A_INGR, A_REPE,
// A_CEUT and A_EJER while the payee is on screen.
#include <string>

#include "runtime/table/table.h"

namespace taxelia::payees {

// The list element of line n (1..3): "A_CLAV[2]".
std::string element(const char* list, int n);
// The key of line n, blank when the line has none.
char line_key(int n);

// Declares the line lists blank and loads the payee's lines (MAMBITO) from the lines' table.
void load_income_lines(rt::Table& lines, bool existing_payee);
// Shows the lines up to the first without a key (display pass), or reads them (editing pass):
// Up and Down move between the lines' keys, "." ends the lines, a blank key clears its line.
void income_lines();
// Writes the lines of payee MPERCENUM of the declarant: new ones appended, the others
// rewritten under their lock, those whose key was blanked deleted. Returns the payee's keys,
// each once in line order.
std::string save_income_lines(rt::Table& lines, int declarant);
// Deletes every line of a payee.
void delete_income_lines(rt::Table& lines, int declarant, int payee);

}  // namespace taxelia::payees
