#pragma once
// The work areas of the running program and the shared-access routines of the system over
// its selected area. A key pressed while a routine waits ends that half-second wait early.
#include <filesystem>
#include <string_view>

#include "runtime/table/work_areas.h"

namespace taxelia {

// The program's work areas 1..10.
rt::WorkAreas& areas();

// Retried for `seconds` (0 = for ever); see the routines' rules in runtime/table/retry.h.
bool RECLOCK(double seconds = 2);
bool ADDREC(double seconds = 2);
bool FILLOCK(double seconds = 2);
// Opens a table of the working folder (its name found whatever its case) in the selected area.
bool NETUSE(std::string_view file, bool exclusive, double seconds = 2, std::string_view alias = {});

// After saving data: forces every open table to disk when the setting MMEMDOS is "-".
void flush_if_asked();

}  // namespace taxelia
