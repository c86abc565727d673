#pragma once
// The work areas of the running program and the shared-access routines of the system over
// its selected area. A key pressed while a routine waits ends that half-second wait early.
#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/table/work_areas.h"

namespace taxelia {

// The program's work areas 1..10.
rt::WorkAreas& areas();

// Retried for `seconds` (0 = for ever); see the routines' rules in runtime/table/retry.h.
bool RECLOCK(double seconds = 2);
// ADDREC appends a blank record, or the record given whole (key and fields in one write).
bool ADDREC(double seconds = 2, std::string_view record = {});
bool FILLOCK(double seconds = 2);
// RECLOCK(0) for a wait the operator may end: while another workstation holds the current
// record, `waiting` stands on the message row (what was there comes back after); Esc gives
// up (false), other keys are ignored.
// Which workstation holds the lock cannot be told: the system's record locks name no owner.
bool lock_or_leave(std::string_view waiting);
// What lock_or_leave shows while a declarant's record is held elsewhere.
std::string declarant_in_use(int number);

// Opens a table of the working folder (its name found whatever its case) in the selected area.
bool NETUSE(std::string_view file, bool exclusive, double seconds = 2, std::string_view alias = {});

// After saving data: forces every open table to disk when the setting MMEMDOS is "-".
void flush_if_asked();

}  // namespace taxelia
