#pragma once
// Where the system's file names live on Linux.
//
// The program names its files the DOS way: "LIQEMPRE.DBF" and ".\PDF\x" in the working
// folder, "\AEAT\303\303221T.005" and "\TAXEL21\" from the root of the drive, "A:CE2022" on the
// diskette. Here the working folder is the office's data folder, the root is a folder (by
// default the working folder's parent, so an installation is ROOT/TAXEL22, ROOT/TAXEL21,
// ROOT/AEAT/...), and drive A: is a folder the program configures
// (default ROOT/DISKETTE). Drive C: is the root.
//
// Folders copied from other systems often arrive in lower case, so each part of a name is
// looked up whatever its case; a part that does not exist keeps the name the system gives.
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace rt {

// A name that cannot be mapped: a ".." part (a name must not leave the root) or an unknown drive.
class PathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The working folder; the current directory until one is set. Setting makes it absolute.
void set_working_folder(const std::filesystem::path& folder);
std::filesystem::path working_folder();

// The root of the DOS-style names; the working folder's parent until one is set. An empty path
// goes back to that default.
void set_root_folder(const std::filesystem::path& folder);
std::filesystem::path root_folder();

// The folder of drive A: the one set, or ROOT/DISKETTE until one is set (an empty path goes
// back to that default).
void set_diskette_folder(const std::filesystem::path& folder);
std::filesystem::path diskette_folder();

// The Linux path of a DOS-style name. Blanks around the name are ignored, "\" and "/" both
// separate folders, "." parts are skipped, and a final dot ("CE2022.", a name without
// extension) is dropped; "\" or "A:" alone is the folder itself. Throws PathError for ".."
// parts, an unknown drive or an empty name.
std::filesystem::path dos_path(std::string_view name);

// The Linux path under which the system creates the file of a DOS-style name, read as
// dos_path() does: the folders are found whatever their case, and the file is named in upper
// case without reading its folder, so creating many files in a folder that fills up costs the
// same for each. Throws as dos_path().
std::filesystem::path creation_path(std::string_view name);

// While one lives, the folders of the names mapped are looked up once and remembered: for an
// operation that writes many files into the same folders (a batch), which then costs no look-up
// of its folders per file. A folder removed meanwhile is made again by the writer that finds it
// missing, under the name remembered. A folder read for a name in another case is read once,
// its names remembered too.
class RememberedFolders {
 public:
  RememberedFolders();
  ~RememberedFolders();
  RememberedFolders(const RememberedFolders&) = delete;
  RememberedFolders& operator=(const RememberedFolders&) = delete;
};

// A relative name (separators "\" or "/") inside base, each part found whatever its case.
// Throws PathError for ".." parts.
std::filesystem::path find_in(const std::filesystem::path& base, std::string_view relative);

}  // namespace rt
