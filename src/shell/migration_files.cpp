/*
 * Locates the tables of the working folder and of the previous edition, and performs the
 * migration's file moves. Renames give way instead of overwriting, and replacements, erasures and
 * copies throw MigrationError with the system's message. A replacement table is built in a staging
 * file, put over the table with replace_file, and sync_folder then forces the renames to disk.
 */
#include "shell/migration_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "edition/edition.h"
#include "edition/table_registry.h"
#include "runtime/system/paths.h"
#include "shell/migration.h"

namespace taxelia::migration {
namespace {

namespace fs = std::filesystem;

// Whether anything has that name (a link that leads nowhere too: a rename would still meet it).
bool present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string with_extension(std::string_view table, std::string_view extension) {
  return std::string(table) + "." + std::string(extension);
}

[[noreturn]] void fail(const std::string& what, const std::error_code& ec) {
  throw MigrationError(what + ": " + ec.message());
}

}  // namespace

fs::path folder_file(std::string_view table, std::string_view extension) {
  return rt::find_in(rt::working_folder(), with_extension(table, extension));
}

std::string previous_year() {
  // The two digits are read as a number and stepped back one, wrapping around: "22" gives 21 and
  // "00" gives 99.
  const int year = (kEditionYear[0] - '0') * 10 + (kEditionYear[1] - '0');
  const int previous = (year + 99) % 100;
  // The result is rebuilt as two characters, so 9 comes out as "09".
  return {static_cast<char>('0' + previous / 10), static_cast<char>('0' + previous % 10)};
}

fs::path previous_table(std::string_view table) {
  return rt::dos_path("\\TAXEL" + previous_year() + "\\" + with_extension(table, "DBF"));
}

// Both sides are checked first, so a missing source or an existing target returns false before
// rename, which on POSIX would replace an existing target.
bool rename_quietly(const fs::path& from, const fs::path& to) {
  if (!present(from) || present(to)) return false;
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) fail("cannot rename " + from.string() + " to " + to.string(), ec);
  return true;
}

void replace_file(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) fail("cannot put " + from.string() + " in the place of " + to.string(), ec);
}

void erase_file(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) fail("cannot erase " + path.string(), ec);
}

void erase_indexes(std::string_view table) {
  for (const IndexSpec& index : table_spec(table).indexes) erase_file(rt::find_in(rt::working_folder(), index.file));
}

void keep_as_old_copy(std::string_view table) {
  const fs::path earlier = folder_file(table, "DB1");
  if (present(earlier)) {
    // rename_quietly refuses an existing target, so the loop tries DB2, DB3 and so on until it
    // reaches a free name.
    for (int n = 2;; ++n) {
      if (rename_quietly(earlier, folder_file(table, "DB" + std::to_string(n)))) break;
    }
  }
  const fs::path current = folder_file(table, "DBF");
  const fs::path old_copy = folder_file(table, "DB1");
  std::error_code ec;
  // With copy_options::none the copy fails rather than overwrite a NAME.DB1 that is still present.
  fs::copy_file(current, old_copy, fs::copy_options::none, ec);
  if (ec) fail("cannot copy " + current.string() + " to " + old_copy.string(), ec);
}

void sync_folder() {
  const fs::path folder = rt::working_folder();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  // errno is taken before close runs, since close could change it.
  const std::error_code ec(errno, std::generic_category());
  if (fd >= 0) ::close(fd);
  if (!synced) fail("cannot write the names of " + folder.string(), ec);
}

fs::path build_new_table(std::string_view table, const std::function<void(rt::Table&)>& work) {
  const fs::path template_file = folder_file(table, "RES");
  const fs::path staged = folder_file(table, "$$$");
  const auto discard = [&staged] {
    std::error_code ignored;
    fs::remove(staged, ignored);
  };
  std::error_code ec;
  // overwrite_existing replaces a NAME.$$$ left behind by an earlier start that stopped midway.
  fs::copy_file(template_file, staged, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    discard();
    fail("cannot copy " + template_file.string() + " to " + staged.string(), ec);
  }
  try {
    rt::Table fresh(staged, rt::Access::Exclusive);
    work(fresh);
    fresh.flush();
  } catch (...) {
    discard();
    throw;
  }
  return staged;
}

}  // namespace taxelia::migration
