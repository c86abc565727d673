#pragma once
// The main menu and the sub-menus of listings and maintenance.
#include <functional>
#include <string_view>

namespace taxelia {

// Restores the menu background, centres the caption on row 3 and shows the options from
// row 8 at column 17, two rows apart.
void show_menu(std::string_view caption, std::initializer_list<const char*> options);

// Shows that a choice's work is not part of this version yet and waits for a key: the one
// place that says so.
void not_available();
// Runs a piece of work a menu found for a model, or says it is not available yet when the
// model has none.
void run_or_not_available(void (*work)());

// The routines the menus run are built above the shell (the declaration menu LIQENTRA, the
// print menu LIQIMPRE, the listings ENTRALIS, the maintenance ENTRAMAN): the program connects
// them by name at start. Running a name that was never connected is a programming error
// (std::logic_error).
void connect_routine(std::string_view name, std::function<void()> routine);
void run_routine(std::string_view name);
bool routine_connected(std::string_view name);

// The main menu loop; returns when the operator confirms leaving the program.
void main_menu();

}  // namespace taxelia
