#include "shell/migration.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "runtime/system/paths.h"
#include "runtime/table/error.h"
#include "runtime/table/table.h"
#include "shell/migration_files.h"
#include "shell/migration_steps.h"

namespace taxelia {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPoll = 500ms;
// A workstation that holds the screen texts shared is working in the folder: so many tries,
// half a second apart, before giving up (one that only looked at the folder lets go at once).
constexpr int kTriesWhileWorking = 5;
// How long a workstation waits while another one prepares the new edition's tables.
constexpr auto kWaitForOther = 120s;

// The screen texts, which every workstation's start-up opens: the folder's lock.
fs::path screen_texts() { return migration::folder_file("LIQTEXTO", "DBF"); }

std::unique_ptr<rt::Table> open_unless_busy(const fs::path& path, rt::Access access) {
  try {
    return std::make_unique<rt::Table>(path, access);
  } catch (const rt::TableBusy&) {
    return nullptr;
  }
}

[[noreturn]] void still_preparing(const fs::path& texts) {
  throw FolderInUse(rt::working_folder().string() + ": another workstation has been preparing the tables of the " +
                    "new edition for " + std::to_string(std::chrono::seconds(kWaitForOther).count()) +
                    " seconds (it holds " + texts.filename().string() + " alone); start again when it has finished");
}

// Takes the screen texts exclusively. While another workstation holds them alone it is
// preparing the new edition: wait for it. While workstations hold them shared they are
// working in the folder: if no template is left, one of them has prepared the edition and
// there is nothing to hold for (nullptr); otherwise the preparation cannot share the folder,
// so give up after a few tries.
std::unique_ptr<rt::Table> hold_folder_alone() {
  const fs::path texts = screen_texts();
  int tries_while_working = 0;
  for (auto waited = 0ms;; waited += kPoll) {
    if (auto held = open_unless_busy(texts, rt::Access::Exclusive)) return held;
    if (open_unless_busy(texts, rt::Access::Shared)) {
      if (!migration::templates_waiting()) return nullptr;
      if (++tries_while_working >= kTriesWhileWorking)
        throw FolderInUse(rt::working_folder().string() + " is in use by another workstation (" +
                          texts.filename().string() + " is open there), and preparing the tables of the new " +
                          "edition needs the folder alone: leave TAXELIA-22 on every other workstation and start " +
                          "again");
    } else if (waited >= kWaitForOther) {
      still_preparing(texts);
    }
    std::this_thread::sleep_for(kPoll);
  }
}

// Whether another workstation holds the screen texts alone. A missing or damaged file is for
// the table set to report.
bool held_alone_elsewhere(const fs::path& texts) {
  try {
    return open_unless_busy(texts, rt::Access::Shared) == nullptr;
  } catch (const rt::TableError&) {
    return false;
  }
}

// Nothing is left to prepare here, but another workstation may still be finishing: its
// tables are ready only when it lets the screen texts go.
void wait_while_another_prepares() {
  const fs::path texts = screen_texts();
  for (auto waited = 0ms; held_alone_elsewhere(texts); waited += kPoll) {
    if (waited >= kWaitForOther) still_preparing(texts);
    std::this_thread::sleep_for(kPoll);
  }
}

}  // namespace

void migrate_edition() {
  try {
    if (!migration::templates_waiting()) {
      wait_while_another_prepares();
      return;
    }
    const auto hold = hold_folder_alone();
    // Another workstation may have done the work while this one waited for the folder.
    if (!hold || !migration::templates_waiting()) return;
    migration::bring_tables_up_to_date();
    migration::sync_folder();
  } catch (const MigrationError&) {
    throw;
  } catch (const std::exception& e) {
    throw MigrationError("the tables of " + rt::working_folder().string() +
                         " could not be prepared for the new edition: " + e.what());
  }
}

}  // namespace taxelia
