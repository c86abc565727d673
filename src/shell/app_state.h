#pragma once
// State of the running program that is not a named variable: the menu background.
namespace taxelia {

// MPANTAMENU: the empty menu background, captured at start-up and after colours change.
void capture_menu_background();
void restore_menu_background();

}  // namespace taxelia
