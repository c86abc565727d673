#pragma once
// The pickers of the message row: the declarant picker (by number, with search and "new"),
// the name search window, the pickers of numbered sub-records (payees and the like) and the
// model picker, which also opens the model's tables.
//
// Number prompts follow the key conventions of the system: "+" new (999, or 9999 for the
// sub-record numbers), "-" leave (-1), "." search (0). Typing 0 or the "new" number is taken
// as the same code as its key.
#include <string>
#include <string_view>

namespace taxelia {

// Declarant picker; the declarant table becomes the selected area. Returns "-" when the
// operator left (MNUMERO 0), "+" when a new declarant was asked for (MNUMERO 999), otherwise
// MOPCION as the caller left it: the declarant was found free and is now reserved for this
// workstation (its record locked and its mark CARACTER "R "), with MNUMERO, MNOMBRE,
// MREGISLIS and the trimmed letters MRETENCION, MFRACCIONA, MIVA, MSOCIEDAD set and the
// declarant line shown. A caller that allows new declarants puts "(+) Alta " in MMENSAJE.
std::string F_RENTA();

// Gives back the reservation of the current declarant (MREGISLIS): locks its record (waiting
// as long as needed), blanks the mark "R " and releases the lock. A print-batch mark "I " is
// left as it is. Nothing happens when MREGISLIS is not a record of the declarant table.
void release_declarant();

// The declarant line on row 1: "Empresa    : ", MNUMERO and MNOMBRE.
void show_declarant_line();

// Name search window over the selected table for a kind: "EMPRESAS" (the whole table),
// "PERCEPTORES", "TERCEROS", "OPERADORES" or "ARRENDADORES" (the records of declarant
// MNUMERO). Lists the records whose name begins with the typed text, five at a time. The
// window stays on the screen so that the numbers can be read; close_search_window() closes it.
bool F_LOCA(std::string_view kind);
// Closes the window F_LOCA left open, if it is still the last window; any other window stays.
void close_search_window();

// A picker of records numbered 1..9998 within the current declarant (MNUMERO), kept in a
// table indexed on "str(NUMEMPRE,3)+str(NUMERO,4)".
struct NumberedPicker {
  std::string_view alias;        // table to select: "PERCE"
  std::string_view kind;         // name search kind: "PERCEPTORES"
  std::string_view prompt;       // at column 4, written in UTF-8: "¿ PERCEPTOR ? "
  int options_col;               // where "(.) Buscar / (-) Salir / (+) Alta " starts
  int number_col;                // where the number is typed (picture "9,999")
  std::string_view number_var;   // "MPERCENUM"
};

// Runs a numbered-record picker on the number variable, which must exist (its value is the
// first answer offered). Returns "-" when the operator left (number 0), or "+" with the number
// chosen and either MREGIS = its record number and MAMBITO = its key, or, for a new record,
// MREGIS = 0 and MAMBITO = "XXX"; a new record's number is offered as the declarant's highest
// number + 1 and must be free.
std::string pick_numbered(const NumberedPicker& picker);

// Payee picker of model 190 (table PERCE, number MPERCENUM); MPERCENOM starts blank.
std::string F_PERCE();

// Model picker: asks a model code and checks it against MMENUMODEL, the print option in MOPCION
// ("5", "6", "7") and the period (annual models only in December of the fourth quarter). Puts
// the table set back, opens the model's own tables, sets MCLASE, MAREA and MPERIODO, selects
// area 1 and shows the caption and period on row 5. MMODELO holds the code, or "-" when the
// operator left. Returns true.
bool F_MODELO();

}  // namespace taxelia
