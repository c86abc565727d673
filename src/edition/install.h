#pragma once
// Laying the edition kit into an office folder: a fresh installation, or a new edition over an
// older one (the templates then drive the migration at the next start).
//
// What is laid, file by file (see edition/kit.h for the files):
//   NAME.RES, LIQMEMOR.RES   always, replacing an older template; the office's tables
//                            (.DBF), their indexes and LIQMEMOR.MEM are never touched
//   LIQTEXTO.DBF             always, replacing the older screen texts; its index is removed,
//                            to be rebuilt at the next start
//   batch list tables        only where the folder has none; one already there keeps its
//                            lines (the files of the office's last batch), and is rebuilt
//                            with the edition's structure, lines kept, when its structure
//                            differs
// Every file is written whole under a temporary folder inside the office folder and then
// renamed into place, so an interrupted installation leaves each file either as it was or
// complete; installing again finishes the work. Files already in the folder are found
// whatever the case of their names.
#include <filesystem>
#include <string>

namespace taxelia {

// Creates the folder when needed and lays the kit into it. Refuses, changing nothing, while
// the program has the folder's tables open on some workstation, or when a batch list table
// there cannot be read. False with the reason in error.
[[nodiscard]] bool install_edition(const std::filesystem::path& folder, std::string& error);

}  // namespace taxelia
