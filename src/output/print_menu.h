#pragma once
// The print menu: the print state of single declarations, batches of finished declarations
// written as internet files or prepared for plain paper, and the end of the program that lets
// the launcher print the plain-paper batch.
namespace taxelia {

// "2.- IMPRESION DE DECLARACIONES"; returns to the main menu, or ends the program with exit
// code 2 (option 8).
void LIQIMPRE();

}  // namespace taxelia
