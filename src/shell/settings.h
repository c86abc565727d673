#pragma once
// The office settings: every global whose name begins with MMEM, kept in the memory-variable
// file LIQMEMOR.MEM of the working folder, which all workstations share.
//
// Companions of the settings file in the same folder: LIQMEMOR.RES, the edition's template,
// becomes the settings file on the first start; LIQMEMOR.POS, a replacement put there by
// hand, takes the place of the settings file at the next start, the old one being kept as
// LIQMEMOR.NEG. Each of these moves happens only when its source exists and its target does
// not; otherwise it is silently left undone.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "runtime/system/paths.h"

namespace taxelia {


// The settings could not be read at start-up: no settings file nor template, or a damaged one.
// The message says which file and what is wrong.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Start-up: the defaults MMEMIMPWIN "+", MMEMDIRWIN "C:\WINDOWS\NOTEPAD" (40 characters) and
// MMEMDOS "+"; the template and replacement moves; the file's settings (MMEM*) added to the
// globals (overwriting those defaults); MMEMEJER forced to the edition's year. Files are found
// whatever the case of their names. A replacement that cannot be read is not put in place: it
// becomes LIQMEMOR.BAD and the settings file stays. Any other variable the file holds is
// ignored. A setting the file lacks, holds with another type than the edition's, or holds with
// a value it cannot take (a period that does not exist, a cursor shape or page length the
// configuration refuses) takes the edition's value (or the default above). Returns what the
// operator should know of these. Throws SettingsError when the settings cannot be read,
// leaving the globals as they were apart from the three defaults.
std::vector<std::string> load_settings(const std::filesystem::path& folder = rt::working_folder());

// Stores the settings a screen has changed. The file is read again under a lock and only the
// variables named in changed take this program's values; every other setting keeps what the
// file holds, so a save on one workstation never undoes another's change (of the period, say).
// Settings the file lacks are added; variables of the file that are not settings are dropped.
// Returns an empty text when stored, otherwise what went
// wrong (the file is then as it was). Every name in changed must be a defined MMEM global.
[[nodiscard]] std::string save_settings(const std::vector<std::string>& changed,
                                        const std::filesystem::path& folder = rt::working_folder());

}  // namespace taxelia
