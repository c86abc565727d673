#include "edition/install.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "edition/kit.h"
#include "runtime/system/paths.h"
#include "runtime/table/error.h"
#include "runtime/table/table.h"
#include "runtime/table/transfer.h"

namespace taxelia {
namespace {

namespace fs = std::filesystem;

// Name of the temporary folders the kit is written into before its files are moved.
constexpr std::string_view kStagingPrefix = ".taxelia-kit.";

class InstallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A folder for the kit inside the office folder, so that moving a file into place is a
// rename on the same file system. Removed with what is left in it.
class Staging {
 public:
  explicit Staging(const fs::path& folder) {
    std::string pattern = (folder / (std::string(kStagingPrefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "cannot write in " + folder.string());
    path_ = pattern;
  }
  ~Staging() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Staging folders that an interrupted installation left behind.
void remove_leftovers(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(kStagingPrefix) && entry.is_directory())
      fs::remove_all(entry.path());
}

// Forces a file or a folder (its names) to disk.
void sync(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    throw std::system_error(error, std::generic_category(), "cannot write " + path.string());
  }
  ::close(fd);
}

bool same_structure(const std::vector<rt::Field>& have, const TableSpec& spec) {
  return std::equal(have.begin(), have.end(), spec.fields.begin(), spec.fields.end());
}

[[noreturn]] void in_use(const fs::path& path) {
  throw InstallError(path.string() +
                     " is in use: leave TAXELIA-22 on every workstation that uses this folder, then install again");
}

// The structure of a table the folder already has, opened alone as the start-of-edition
// migration and a batch open it: the installation waits while a workstation has it open.
// rt::TableError when the file cannot be read as a table.
std::vector<rt::Field> structure_of(const fs::path& path) {
  try {
    const rt::Table table(path, rt::Access::Exclusive);
    return table.fields();
  } catch (const rt::TableBusy&) {
    in_use(path);
  }
}

enum class Action { Replace, Keep, Rebuild };

struct Step {
  const KitFile* file;
  fs::path target;  // the file in the office folder, as it is named there when it exists
  Action action;
};

// Decides every file's fate before anything changes, so that a refusal changes nothing.
// Templates and screen texts are replaced. A batch list table the folder has holds the list
// of the office's last batch: it is kept, rebuilt when its structure is not the edition's,
// and stops the installation when it cannot be read.
std::vector<Step> plan(const fs::path& folder) {
  std::vector<Step> steps;
  for (const auto& file : kit_files()) {
    const fs::path target = rt::find_in(folder, file.name);
    Action action = Action::Replace;
    if (file.table != nullptr && fs::exists(target)) {
      try {
        const auto fields = structure_of(target);
        if (file.part == KitPart::BatchList) action = same_structure(fields, *file.table) ? Action::Keep : Action::Rebuild;
      } catch (const rt::TableError& e) {
        if (file.part == KitPart::BatchList)
          throw InstallError(std::string(e.what()) + "; it holds the list of the last batch: repair or remove " +
                             target.string() + ", then install again");
      }
    }
    steps.push_back({&file, target, action});
  }
  return steps;
}

void remove_indexes(const fs::path& folder, const TableSpec& table) {
  for (const auto& index : table.indexes) fs::remove(rt::find_in(folder, index.file));
}

void lay_kit(const fs::path& folder) {
  remove_leftovers(folder);
  const std::vector<Step> steps = plan(folder);
  const Staging staging(folder);
  write_kit(staging.path());
  for (const auto& step : steps) {
    if (step.action == Action::Keep) continue;
    const fs::path staged = staging.path() / step.file->name;
    if (step.action == Action::Rebuild) {
      rt::Table table(staged, rt::Access::Exclusive);
      rt::append_from(table, step.target);
      table.flush();
    }
    sync(staged);
    // An index of the older screen texts goes first: were the installation stopped
    // in between, the program would rebuild a missing index, not trust a stale one.
    if (step.file->part == KitPart::ScreenTexts) remove_indexes(folder, *step.file->table);
    fs::rename(staged, step.target);
  }
  sync(folder);
}

}  // namespace

bool install_edition(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) {
    error = "cannot create the folder " + folder.string() + (ec ? ": " + ec.message() : ": a file has that name");
    return false;
  }
  try {
    lay_kit(folder);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace taxelia
