#pragma once
// The routines every declaration's entry screen uses on the way: the screen title and template,
// the Esc handler, the finishing question and the two prompts of the message row that close a
// screen (electronic code of an earlier return, account).
#include <string_view>

#include "runtime/table/table.h"

namespace taxelia {

// Shows a screen's template from LIQTEXTO (area 1): on row 3, in the title colour, the option
// number, ".- " and the template's title, and "PERIODO : " with the period of MPERIODO
// ("1T/22"); on rows 5..21 the template's 17 lines. The key "NO" shows the template that
// follows the one shown last. The selected area is kept. Returns true.
bool F_TITULO(std::string_view key, std::string_view option);

// The title line of a screen on row 3, in the title colour: the title (CP850) at column 2 and
// "PERIODO : " with the period of MPERIODO ("1T/22") at column 63.
void show_title(std::string_view title);

// Shows the template that follows the one of a key, as F_TITULO("NO") after F_TITULO(key).
void show_template_after(std::string_view key, std::string_view option);

// Passes over the template that follows the one shown last (its 19 records in LIQTEXTO), for a
// screen that does not apply, so that F_TITULO("NO") shows the template after it.
void skip_template();

// Shows the 17 lines of the screen template whose title is the current record of the screen
// texts at rows 5..21, columns 1..78 (inside the frame).
void show_template_lines(rt::Table& texts);

// Esc handler of entry screens: ends the read, unbinds the keys of the screen, and leaves
// MOPCION "-" and MPASA "+" (the remaining groups are only shown). Returns true.
bool F_ESCAPE();

// The finishing question, on the declaration record current in the selected area. "-" leaves
// the declaration unfinished (ESTADO blank) and returns false; "+" finishes it (ESTADO "- ")
// and asks whether to produce it now, and returns true. The record is locked meanwhile and
// released at the end. MMODELO decides the presentation question (a model with a file for the
// agency's import program also offers that format).
bool F_ACABA1();

// The presentation question of a finished declaration, MMODELO's (the record current in the
// selected area and locked): "P" (or "I") produces it at once, "-" leaves it pending.
void offer_presentation();

// Asks the electronic code MCODIGOELE of the earlier return. Returns true.
bool F_CODIELE();
// Asks the account MBANCO, proposing the declarant's when it is blank. Returns true.
bool F_BANCO();

// Fills a blank MBANCO with the declarant's account: its IBAN check digits followed by its
// BANCO (the declarant record current in area 2).
void propose_declarant_account();

}  // namespace taxelia
