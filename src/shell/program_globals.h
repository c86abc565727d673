#pragma once
// The program's working globals, declared once with their types and first values; the settings
// (MMEM*) are declared by the settings file that is restored, the working copies of a record by
// the routine that loads them, and a routine's own scratch variables where it begins to use them.
namespace taxelia {

// Declares every working global of the program with its first value.
void declare_program_globals();

// Gives the running program a fresh start: no variables but the working globals and the
// settings of the edition's template, a blank screen, no hot keys, no read pending, the printer
// on the screen. The work areas are left as they are (the tables of the office worked on).
// The program starts from it, and so does every test.
void reset_program_state();

}  // namespace taxelia
