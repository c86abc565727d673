#pragma once

namespace taxelia {

// Connects the routines of the declarant work, the models and the output to the menus of
// the shell that run them by name. Called once before the program starts.
void connect_routines();

}  // namespace taxelia
