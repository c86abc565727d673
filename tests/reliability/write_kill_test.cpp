// Writers stopped at each of their file changes in turn: a 303 saved over a pending one and a
// new one appended, the annual summary accumulated and saved, a plain-paper batch, the
// preparation of a period (which is then run again to its end). The
// uninterrupted run counts its file changes (reliability/write_shim.h); then for every n the
// writer runs again on a copy of the office and is killed as its n-th change begins. After
// each kill every table reads whole with an independent reader and holds no record with a
// blank key, every declaration is either as it was or as saved, and the command file is
// either the previous batch's or the new one, never empty or partial.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "declarants/entry_cycle.h"
#include "declarants/entry_cycle_record.h"
#include "maintenance/period_preparation.h"
#include "models/vat/summary390/summary_390.h"
#include "models/vat/vat.h"
#include "output/batch_members.h"
#include "reliability/independent_reader.h"
#include "reliability/write_shim.h"
#include "runtime/printer/printer.h"
#include "runtime/system/paths.h"
#include "shell/model_catalogue.h"
#include "shell/picker_fixture.h"
#include "shell/table_set.h"
#include "support/file_bytes.h"

namespace taxelia::testing {
namespace {

namespace fs = std::filesystem;
using testing_support::file_bytes;

constexpr int kDeclarant = 5;
constexpr int kNewDeclarant = 6;  // whose 303 is new
const std::vector<int> kBatch = {5, 6, 7};

// What a writer leaves that must be either as before or as after it: named records and files;
// and files that may be missing meanwhile (a batch deletes the last batch's files first), but
// are never there other than whole.
struct Watched {
  std::vector<std::string> records;  // "TABLE|key": the record's bytes, "" when there is none
  std::vector<std::string> files;    // relative to the office folder: the bytes, "" when none
  std::vector<std::string> whole_or_missing{};
};

std::string record_bytes(const fs::path& office, const std::string& table, const std::string& key) {
  rt::Table t(office / (table + ".DBF"));
  t.add_index(office / (table + ".NDX"), "PERIODO+MODELO+str(EMPRESA,3)");
  return t.seek(rt::Value(key)) ? std::string(t.record()) : std::string();
}

std::vector<std::string> state_of(const fs::path& office, const Watched& watched) {
  std::vector<std::string> state;
  for (const std::string& r : watched.records) {
    const auto bar = r.find('|');
    state.push_back(record_bytes(office, r.substr(0, bar), r.substr(bar + 1)));
  }
  for (const std::string& f : watched.files) state.push_back(fs::exists(office / f) ? file_bytes(office / f) : "");
  return state;
}

class KilledWriters : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    rt::printer().set_resolver([](std::string_view name) { return rt::dos_path(name); });
    vars().set("MMEMDOS", "+");
    vars().set("MMEMTRIM", "4T");
    vars().set("MMEMMES", "12");
    vars().set("MIVA", "A");
    for (int n : kBatch) add_declarant(n, "DECLARANTE " + std::to_string(n));
    rt::Table& declarants = table("EMPRESAS");
    declarants.seek(rt::Value(kDeclarant));
    ASSERT_TRUE(declarants.lock_record());
    for (const auto& [field, value] : {std::pair<const char*, rt::Value>{"ACTIV1", "TALLER MECANICO"},
                                       {"ACTIVCLA1", "1"},
                                       {"ACTIVEPI1", "691.2 "}})
      declarants.put(field, value);
    declarants.unlock();
    for (const char* period : {"221T", "222T", "223T", "224T"})
      add(5, "303", period, {{"BASIVA1", 1000}, {"TIPIVA1", 21}, {"CUOIVA1", 210}, {"ESTADO", "- "}});
    for (int n : kBatch) add(4, "130", "224T", {{"INGRESOS", 1000.0 * n}, {"ESTADO", "- "}}, n);
    // A previous plain-paper batch, whose command file must stay until the new one is whole.
    batch({5, 6});
  }
  void TearDown() override {
    rt::printer().set_resolver([](std::string_view name) { return fs::path(name); });
    PickerTest::TearDown();
  }

  static void add(int area, const char* model, const char* period, const std::vector<std::pair<const char*, rt::Value>>& fields,
                  int declarant = kDeclarant) {
    rt::Table& t = *areas().table(area);
    ASSERT_TRUE(t.append_blank());
    t.put("PERIODO", period);
    t.put("MODELO", model);
    t.put("EMPRESA", declarant);
    for (const auto& [field, value] : fields) t.put(field, value);
    t.unlock();
  }

  // A plain-paper batch of the 130, as the print menu runs it.
  static void batch(const std::vector<int>& numbers) {
    auto& v = vars();
    v.set("MINTERNET", "-");
    v.set("M_COPIA_P", "S");
    v.set("MPERIODO", "224T");
    v.set("MAREA", 4);
    v.set("MCANTIDAD", static_cast<double>(numbers.size()));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      v.set("MCANTIDEC", static_cast<double>(i));
      v.set("MNUMERO", numbers[i]);
      areas().table(2)->seek(rt::Value(numbers[i]));
      areas().table(4)->seek(rt::Value(declaration_key("224T", "130", numbers[i])));
      (void)F_PAPEL("130");
    }
  }

  // The 303 of the fourth quarter saved again with other figures, and a new one appended.
  static void save_303s() {
    for (const int declarant : {kDeclarant, kNewDeclarant}) {
      vars().set("MNUMERO", declarant);
      areas().select(5);
      rt::Table& returns = areas().current();
      const std::string key = declaration_key("224T", "303", declarant);
      const std::uint32_t recno = find_declaration(returns, key);
      load_working_copies(returns);
      vars().set("MBASIVA1", 2000.0);
      vars().set("MCUOIVA1", 420.0);
      vars().set("MTIPIVA1", 21.0);
      const DeclarationEntry entry = declaration_303();
      save_declaration("224T", "303", declarant, recno, [&](std::string& record) {
        fill_working_copies(returns, record, entry.renamed);
        entry.on_save(returns, record);
      });
      returns.unlock();
    }
  }

  // The annual summary accumulated and saved without revising, and left unfinished.
  void accumulate_390() {
    vars().set("MNUMERO", kDeclarant);
    keys("+" + std::string(16, ' ') + "-");
    M390();
  }

  // Runs the writer in a child on the office at root, killed as its kill_at-th file change
  // begins (0: never). Returns the changes it made when it ran to its end, -1 when killed.
  static long run_child(const fs::path& root, std::uint64_t kill_at, const std::function<void()>& writer) {
    const fs::path report = root / "writes";
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
      try {
        areas().close_all();
        rt::set_working_folder(root / "TAXEL22");
        open_table_set();
        testing_support::arm_write_shim(kill_at);
        writer();
        const std::uint64_t made = testing_support::shim_write_calls();
        testing_support::arm_write_shim(0);
        std::ofstream(report) << made;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "writer: %s\n", e.what());
        ::_exit(1);
      }
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the writer failed");
    long made = 0;
    std::ifstream(report) >> made;
    return made;
  }

  // Every kill of the writer: what it leaves is the state before or after it, part by part.
  void kill_at_every_change(const char* name, const std::function<void()>& writer, const Watched& watched) {
    const fs::path root = office_.root();
    const fs::path work = root.parent_path() / (root.filename().string() + "-" + name);
    const auto copy = [&](const fs::path& to) {
      fs::create_directories(to);
      fs::copy(root / "TAXEL22", to / "TAXEL22", fs::copy_options::recursive);
    };
    const std::vector<std::string> before = state_of(root / "TAXEL22", watched);
    copy(work / "whole");
    const long changes = run_child(work / "whole", 0, writer);
    ASSERT_GT(changes, 0) << name;
    const std::vector<std::string> after = state_of(work / "whole" / "TAXEL22", watched);
    ASSERT_NE(before, after) << name << ": the writer changed nothing watched";
    for (long n = 1; n <= changes; ++n) {
      const fs::path round = work / std::to_string(n);
      copy(round);
      ASSERT_EQ(run_child(round, static_cast<std::uint64_t>(n), writer), -1) << name << ": not killed at " << n;
      const std::vector<std::string> left = state_of(round / "TAXEL22", watched);
      const std::string what = std::string(name) + ", killed at change " + std::to_string(n) + " of " + std::to_string(changes);
      for (std::size_t i = 0; i < left.size(); ++i) {
        const std::string part = i < watched.records.size() ? watched.records[i] : watched.files[i - watched.records.size()];
        EXPECT_TRUE(left[i] == before[i] || left[i] == after[i]) << what << ": " << part << " is neither as before nor as after";
      }
      for (const std::string& file : watched.whole_or_missing) {
        const fs::path path = round / "TAXEL22" / file;
        if (fs::exists(path)) {
          EXPECT_EQ(file_bytes(path), file_bytes(work / "whole" / "TAXEL22" / file)) << what << ": " << file;
        }
      }
    }
    EXPECT_EQ(testing_support::damaged_tables(work), "") << name;
    std::error_code ec;
    fs::remove_all(work, ec);
  }
};

TEST_F(KilledWriters, ASave303LeavesEachReturnOldOrNew) {
  if (!testing_support::have_dbfread()) GTEST_SKIP() << "/usr/bin/python3 cannot import dbfread";
  kill_at_every_change("303", save_303s, {{"LIQIVA|224T303  5", "LIQIVA|224T303  6"}, {}});
}

TEST_F(KilledWriters, TheAnnualAccumulationNeverLeavesHalfARecord) {
  if (!testing_support::have_dbfread()) GTEST_SKIP() << "/usr/bin/python3 cannot import dbfread";
  kill_at_every_change("390", [this] { accumulate_390(); }, {{"LIQ390|22  390  5"}, {}});
}

TEST_F(KilledWriters, APlainPaperBatchNeverLeavesAnEmptyCommandFile) {
  if (!testing_support::have_dbfread()) GTEST_SKIP() << "/usr/bin/python3 cannot import dbfread";
  kill_at_every_change("batch", [] { batch(kBatch); },
                       {{}, {"PAPEL130.BAT"}, {"130224T.005", "130224T.006", "130224T.007"}});
}

// Every visible record of a declaration table and of the operators, by table: what a finished
// preparation must leave, whatever order a run that was stopped appended them in.
std::vector<std::string> prepared_records(const fs::path& office) {
  std::vector<std::string> records;
  for (const char* name : {"LIQRETEN", "LIQFRACC", "LIQIVA", "LIQSOCIE", "LIQOPERA"}) {
    rt::Table t(office / (std::string(name) + ".DBF"));
    for (t.go_top(); !t.eof(); t.skip()) records.push_back(std::string(name) + "|" + std::string(t.record()));
  }
  std::ranges::sort(records);
  return records;
}

// The preparation of the fourth quarter for declarants 5 to 7, killed at each of its changes
// and then run again to its end: the tables end as an uninterrupted run leaves them, each
// declaration once and with what it carries.
TEST_F(KilledWriters, APreparationStoppedAnywhereIsFinishedByRunningItAgain) {
  if (!testing_support::have_dbfread()) GTEST_SKIP() << "/usr/bin/python3 cannot import dbfread";
  add(5, "303", "223T", {{"CUODEDINT", 100.0}}, kNewDeclarant);
  add(6, "202", "221P", {{"CUOTAANT", 40.0}}, 7);
  rt::Table& declarants = table("EMPRESAS");
  for (const int n : kBatch) {
    ASSERT_TRUE(declarants.seek(rt::Value(n)));
    ASSERT_TRUE(declarants.lock_record());
    declarants.put("SOCIEDAD", "A");
    declarants.unlock();
  }
  open_borrowed(model_entry("349").borrows);
  add_numbered("OPERA", 7, 1, "OPERADOR");
  F_CIERRA();
  const auto prepare = [] {
    vars().set("MMEMSOCI", "2P");
    if (!prepare_period(5, 7).empty()) throw std::runtime_error("a declarant was not prepared");
  };
  const fs::path root = office_.root();
  const fs::path work = root.parent_path() / (root.filename().string() + "-preparation");
  const auto copy = [&](const fs::path& to) {
    fs::create_directories(to);
    fs::copy(root / "TAXEL22", to / "TAXEL22", fs::copy_options::recursive);
  };
  copy(work / "whole");
  const long changes = run_child(work / "whole", 0, prepare);
  ASSERT_GT(changes, 0);
  const std::vector<std::string> whole = prepared_records(work / "whole" / "TAXEL22");
  ASSERT_NE(whole, prepared_records(root / "TAXEL22"));
  for (long n = 1; n <= changes; ++n) {
    const fs::path round = work / std::to_string(n);
    copy(round);
    ASSERT_EQ(run_child(round, static_cast<std::uint64_t>(n), prepare), -1) << "not killed at " << n;
    ASSERT_GE(run_child(round, 0, prepare), 0);
    EXPECT_EQ(prepared_records(round / "TAXEL22"), whole) << "killed at change " << n << " of " << changes;
  }
  EXPECT_EQ(testing_support::damaged_tables(work), "");
  std::error_code ec;
  fs::remove_all(work, ec);
}

}  // namespace
}  // namespace taxelia::testing
