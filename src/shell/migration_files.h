#pragma once
// The file operations of the start of a new edition on the tables of the working folder:
// names found whatever their case, renames that give way quietly as the system's renames do,
// new tables built beside the old ones, and older copies kept under names that never
// overwrite.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/table/table.h"

namespace taxelia::migration {

// A file of the working folder ("LIQEMPRE", "RES"), found whatever the case of its name; the
// upper-case name when there is none.
std::filesystem::path folder_file(std::string_view table, std::string_view extension);
// The two digits of the previous edition's year ("21").
std::string previous_year();
// A table of the previous edition ("\TAXEL21\LIQEMPRE.DBF").
std::filesystem::path previous_table(std::string_view table);

// Renames a file unless the source is missing or the target exists, which are not errors:
// false then, and nothing changes. Any other failure throws MigrationError naming both files.
bool rename_quietly(const std::filesystem::path& from, const std::filesystem::path& to);
// Puts `from` in the place of `to` in one step, replacing it (MigrationError on failure).
void replace_file(const std::filesystem::path& from, const std::filesystem::path& to);
// Erases a file; a missing one is not an error (MigrationError on failure).
void erase_file(const std::filesystem::path& path);
// Erases the index files of a table, so that they are built again from the table when it is
// next opened.
void erase_indexes(std::string_view table);

// Keeps a copy of the table NAME.DBF as NAME.DB1, for the office to consult; the program never
// reads it. A NAME.DB1 left by an earlier edition is moved aside first, to the first free name
// of NAME.DB2, NAME.DB3 ..., so that no copy is ever overwritten.
void keep_as_old_copy(std::string_view table);

// Forces the folder's names (the renames done) to disk.
void sync_folder();

// Builds the table that is to replace NAME.DBF: the template NAME.RES copied to NAME.$$$,
// opened exclusively, given to `work` and forced to disk. Returns its path. When `work` or
// the copy fails the partial file is removed and the error goes on; nothing else has changed.
std::filesystem::path build_new_table(std::string_view table, const std::function<void(rt::Table&)>& work);

}  // namespace taxelia::migration
