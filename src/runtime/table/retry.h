#pragma once
// The shared-access routines of the system over the selected work area: lock the record,
// append a record, lock the table, open a table, each retried for a number of seconds.
//   seconds   how long to keep trying, in half-second waits; 2 when not given; 0 = for ever
//   key       called while waiting: true when a key was pressed (and taken), which ends that
//             half-second wait early; none = no keyboard
// The time is counted in waits, not on the clock: a wait ended by a key counts as a whole
// half second.
#include <filesystem>
#include <functional>
#include <string_view>

#include "runtime/table/work_areas.h"

namespace rt {

using KeyPressed = std::function<bool()>;

// RECLOCK: locks the current record of the selected table (one attempt, then the retries).
bool reclock(WorkAreas& areas, double seconds = 2, const KeyPressed& key = {});
// ADDREC: appends a record, which is then current and locked: blank, or the bytes given
// (record_length(), deletion mark first), key and fields in one write.
bool addrec(WorkAreas& areas, double seconds = 2, const KeyPressed& key = {}, std::string_view record = {});
// FILLOCK: locks the whole selected table (one attempt, then a wait before each retry).
bool fillock(WorkAreas& areas, double seconds = 2, const KeyPressed& key = {});
// NETUSE: opens the table in the selected area, exclusively or shared, under the alias
// (default: the file name). Only a refusal because of another workstation's open is
// retried; a missing or damaged table throws TableError at once.
bool netuse(WorkAreas& areas, const std::filesystem::path& file, bool exclusive, double seconds = 2,
            std::string_view alias = {}, const KeyPressed& key = {});

}  // namespace rt
