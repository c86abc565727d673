#pragma once
// Memory-variable files: the xBase way of keeping a set of named variables on disk (the
// office settings LIQMEMOR.MEM and its companions).
//
// Layout: one record per variable, in ascending order of name, then one byte 0x1A. A record
// is a 32-byte header followed by the value:
//   header 0..10   name, at most 10 characters, padded with zero bytes
//          11      type: 0xC3 text, 0xCE number, 0xC4 date, 0xCC logical
//          16..17  text: length of the value including its closing zero byte (little-endian);
//                  number: display width and decimals; date and logical: 1 and 0
//          other   zero
//   value          text: the characters and a zero byte; number: IEEE double (little-endian);
//                  date: IEEE double holding the Julian day number; logical: one byte 1/0
//
// A number carries a display width and decimals that the value itself does not keep; they are
// taken from the shortest decimal text that reads back as the same double: the width is the
// length of that text (sign and point included) and the decimals are its digits after the
// point, both at most 255 ("1" is width 1, "72" width 2, "-1234.5" width 7 with 1 decimal).
// Reading ignores them.
//
// Writing never leaves a half-written file: the records go to a temporary file in the same
// folder, which is flushed to disk and renamed over the target. Reading checks the whole file
// before it changes anything, so a truncated or damaged file leaves the store as it was.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/variables.h"

namespace rt {

// Writes every plain variable of vars whose name begins with prefix to file, replacing it.
// Fails (error says which variable or file, and why; the old file stays) when a name is longer
// than 10 characters, a value is a list or NIL, a text is longer than 65534 bytes, or the file
// cannot be written.
[[nodiscard]] bool save_memfile(const std::filesystem::path& file, const Variables& vars, std::string_view prefix,
                                std::string& error);

// Adds the file's variables to vars, overwriting those of the same name. A missing, unreadable,
// truncated or damaged file fails with an error naming the file and the fault, and vars is left
// untouched.
[[nodiscard]] bool restore_memfile(const std::filesystem::path& file, Variables& vars, std::string& error);

// Stores changes made by one program while others share the file: under an exclusive lock on
// the file it re-reads it, replaces the variables listed in changed by their values in vars,
// adds the variables of vars beginning with prefix that the file lacks, keeps every other
// variable beginning with prefix as the file holds it, drops those that do not, and writes the result as save_memfile does. A missing file is
// written from vars alone. Every name in changed must exist in vars (a programming error
// otherwise, std::logic_error).
[[nodiscard]] bool update_memfile(const std::filesystem::path& file, const Variables& vars, std::string_view prefix,
                                  const std::vector<std::string>& changed, std::string& error);

}  // namespace rt
