#pragma once
#include <filesystem>

namespace taxelia {

// The entry routine: start-up on the working folder, title screen, main menu loop. Returns
// the program's exit code (0 normal end; 2 and 6 hand work to the outer procedure). An
// interrupted run (rt::Interrupted) gives back what the workstation holds, closes the tables
// and passes the interruption on.
int LIQ();

}  // namespace taxelia
