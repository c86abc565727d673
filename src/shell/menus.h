#pragma once
// The main menu and the sub-menus of listings and maintenance.
#include <functional>
#include <string_view>

namespace taxelia {

// Restores the menu background, centres the caption on row 3 and shows the options from
// row 8 at column 17, two rows apart.
void show_menu(std::string_view caption, std::initializer_list<const char*> options);

// Shows that a choice's work is not part of this version yet and waits for a key.
void not_available();

// The routines the menus run are built above the shell (the declaration menu LIQENTRA, the
// print menu LIQIMPRE, the listings ENTRALIS, the maintenance ENTRAMAN): the program connects
// them by name at start. A routine not connected says it is not available yet.
void connect_routine(std::string_view name, std::function<void()> routine);
void run_routine(std::string_view name);

// The main menu loop; returns when the operator confirms leaving the program.
void main_menu();

}  // namespace taxelia
