#pragma once
// What this workstation holds in the shared tables for a while (the declarant it reserved
// with "R ", the declarants of a print batch marked "I "), with the routine that gives each
// back. When the program is interrupted (Ctrl+C, a closed window, SIGTERM) the entry routine
// gives back whatever is still held before the tables are closed.
#include <functional>
#include <string_view>

namespace taxelia {

// Notes a holding by its name; a second hold of the same name replaces the first.
void hold(std::string_view name, std::function<void()> release);
// The holding was given back in the ordinary way.
void let_go(std::string_view name);
// Gives back every holding still noted, the newest first. A release that fails is passed
// over so that the others are still given back.
void release_holdings();

}  // namespace taxelia
