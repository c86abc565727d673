#pragma once
// Moving records between a table and other files: appending another table's records,
// copying a table to a new one, and turning it into fixed-width text (SDF).
#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/table/table.h"

namespace rt {

// Appends every record of the source table that is not deleted, fields matched by name:
// fields the target lacks are dropped, target fields the source lacks stay empty, and a
// field whose type changed is converted (text <-> number by its digits, text <-> date as
// "YYYYMMDD", text <-> logical as "T"/"F"; texts cut or padded to the new width; other
// pairs left empty). A number that does not fit its new width stops the append with a
// TableError naming the source record; the records appended before it stay. The last record
// appended is left current (and locked, as an append leaves it). Returns the count appended.
std::uint32_t append_from(Table& target, const std::filesystem::path& source);

// Writes the visible records of the table, in its current order, as a new table at path
// with the same structure (replacing the file there, if any).
void copy_table(Table& table, const std::filesystem::path& path);

// The visible records of the table, in its current order, as fixed-width text: each record one
// line of its fields' stored bytes back to back (every field at its full width), ended by CR
// LF; one byte 0x1A after the last line.
std::string sdf_text(Table& table);

}  // namespace rt
