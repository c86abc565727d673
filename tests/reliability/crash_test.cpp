// Writers killed at random moments: installing the edition, the start-of-edition migration, a
// batch writing agency files and its list table, an index rebuild, third parties saved one by
// one, a declarant's record file of third parties written and a batch of payees' summaries, each run in a child
// process that is killed (SIGKILL) after a random delay. Afterwards every table left in the
// folder must read whole with an independent reader (reliability/independent_reader.h), no
// agency file may stand half-written under its name, and running the operation again must
// finish it with nothing lost.
//
// Rounds per operation: TAXELIA_CRASH_ROUNDS (default 4), with a fixed seed; more by hand.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "edition/install.h"
#include "edition/kit.h"
#include "edition/table_registry.h"
#include "output/batch_members.h"
#include "output/list_file.h"
#include "output/record_file.h"
#include "runtime/printer/printer.h"
#include "runtime/system/paths.h"
#include "runtime/table/table.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/migration.h"
#include "shell/model_catalogue.h"
#include "shell/program_globals.h"
#include "shell/table_set.h"
#include "reliability/independent_reader.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace taxelia {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDeclarants = 400;
constexpr int kAgencyFiles = 150;

fs::path office(const fs::path& root) { return root / "TAXEL22"; }

void point_at(const fs::path& root) {
  rt::set_working_folder(office(root));
  rt::set_root_folder(root);
}

// A data table of the edition with declarants numbered 1..count.
void write_declarants(const fs::path& path, std::vector<rt::FieldSpec> fields, int count) {
  rt::Table::create(path, fields);
  rt::Table table(path, rt::Access::Exclusive);
  for (int n = 1; n <= count; ++n) {
    if (!table.append_blank()) throw std::runtime_error("append refused");
    table.put("NUMERO", n);
    table.put("NOMBRE", "DECLARANTE " + std::to_string(n));
  }
}

// The office's tables live, as after a first start.
void lay_live_office(const fs::path& root) {
  fs::create_directories(office(root));
  write_kit(office(root));
  for (const auto& entry : fs::directory_iterator(office(root)))
    if (entry.path().extension() == ".RES" && entry.path().stem() != "LIQMEMOR")
      fs::rename(entry.path(), fs::path(entry.path()).replace_extension(".DBF"));
}

std::string agency_record(int n) { return "<T11102022" + std::to_string(n) + ">" + std::string(2000, 'x') + "</T111>"; }

// A batch's writes: each agency file through the printer, and the batch list table emptied and
// filled again with the files written so far.
void write_batch(const fs::path& root) {
  point_at(root);
  rt::Printer& printer = rt::printer();
  printer.set_resolver([](std::string_view name) { return rt::dos_path(name); });
  fs::create_directories(root / "AEAT" / "111");
  rt::Table list(office(root) / "INTER111.DBF", rt::Access::Exclusive);
  for (int n = 1; n <= kAgencyFiles; ++n) {
    if (!printer.open_file("\\AEAT\\111\\111221T." + std::to_string(n))) throw std::runtime_error(printer.error());
    printer.write(agency_record(n));
    if (!printer.close_file()) throw std::runtime_error(printer.error());
    list.zap();
    for (int line = 1; line <= n; ++line) {
      if (!list.append_blank()) throw std::runtime_error("append refused");
      list.put("TEXTO", "DEL \\AEAT\\111\\111221T." + std::to_string(line));
    }
  }
}

void rebuild_index(const fs::path& root) {
  rt::Table table(office(root) / "LIQEMPRE.DBF", rt::Access::Exclusive);
  table.add_index(office(root) / "LIQEMPRE.NDX", "NUMERO");
  table.reindex();
}

constexpr int kThirdParties = 600;
const char* const kThirdPartiesFile = "\\AEAT\\347\\3472022.001";

// Third parties of declarant 1 saved one by one as the entry saves them (appended whole with
// their key, then written whole), those already there left as they are.
void save_third_parties(const fs::path& root) {
  const TableSpec& spec = table_spec("LIQTERCE");
  rt::Table lines(office(root) / "LIQTERCE.DBF", rt::Access::Shared);
  lines.add_index(office(root) / spec.indexes.front().file, spec.indexes.front().expression);
  for (int n = 1; n <= kThirdParties; ++n) {
    if (lines.seek(rt::Value(rt::str(1, 3) + rt::str(n, 4)))) continue;
    if (!lines.append_record(lines.new_record({{"NUMEMPRE", rt::Value(1)}, {"NUMERO", rt::Value(n)}})))
      throw std::runtime_error("append refused");
    std::string record(lines.record());
    lines.fill(record, "NOMBRE", rt::Value("TERCERO " + std::to_string(n)));
    lines.fill(record, "NIF", rt::Value("B12345674"));
    lines.fill(record, "COMPRAS", rt::Value(n * 10.0));
    lines.fill(record, "ARRENVEN", rt::Value(n % 3 == 0 ? 500.0 : 0.0));
    lines.write_record(record);
    lines.unlock();
  }
}

void expect_third_parties_found(const fs::path& root, const std::string& what) {
  const TableSpec& spec = table_spec("LIQTERCE");
  rt::Table lines(office(root) / "LIQTERCE.DBF", rt::Access::Shared);
  lines.add_index(office(root) / spec.indexes.front().file, spec.indexes.front().expression);
  EXPECT_EQ(lines.reccount(), static_cast<std::uint32_t>(kThirdParties)) << what;
  for (int n = 1; n <= kThirdParties; n += 37)
    EXPECT_TRUE(lines.seek(rt::Value(rt::str(1, 3) + rt::str(n, 4)))) << what << ": third party " << n;
}

// The record file of declarant 1's third parties, as the direct output writes it.
void write_third_parties_file(const fs::path& root) {
  point_at(root);
  rt::printer().set_resolver([](std::string_view name) { return rt::dos_path(name); });
  open_table_set();
  const ModelEntry& model = model_entry("347");
  open_borrowed(model.borrows);
  rt::Variables& v = rt::globals();
  for (const auto& [name, value] : {std::pair<const char*, rt::Value>{"MNUMERO", rt::Value(1)}, {"MAREA", rt::Value(5)},
                                    {"MOPCION", rt::Value("6")}, {"MINTERNET", rt::Value("+")},
                                    {"MMODELO", rt::Value("347")}, {"MPERIODO", rt::Value("22  ")},
                                    {"MMEMEJER", rt::Value("22")}, {"MCOL", rt::Value(0)}})
    v.declare(name, value);
  areas().select(kDeclarantArea);
  if (!areas().current().seek(rt::Value(1))) throw std::runtime_error("no declarant 1");
  const std::string failure = write_record_file(kThirdPartiesFile, {}, [&] { write_list_records(*model.record_file()); });
  if (!failure.empty()) throw std::runtime_error(failure);
}

// The whole file: the declarant record, a key-A record for each third party and a premises
// record for every third one, 502 bytes each.
void expect_third_parties_file(const fs::path& root, const std::string& what) {
  const std::string bytes = testing_support::file_bytes(root / "AEAT" / "347" / "3472022.001");
  EXPECT_EQ(bytes.size(), (1 + kThirdParties + kThirdParties / 3) * 502u) << what;
  EXPECT_EQ(bytes.substr(0, 4), "1347") << what;
}

void lay_third_parties(const fs::path& root) {
  lay_live_office(root);
  rt::Table declarants(office(root) / "LIQEMPRE.DBF", rt::Access::Exclusive);
  if (!declarants.append_blank()) throw std::runtime_error("append refused");
  declarants.put("NUMERO", 1);
  declarants.put("NIF", "B12345674");
  declarants.put("NOMBRE", "MAYORISTA SL");
}

// Opens the declarants with their index and finds every one of them by number.
void expect_declarants_found(const fs::path& root, const std::string& what) {
  rt::Table table(office(root) / "LIQEMPRE.DBF", rt::Access::Shared);
  table.add_index(office(root) / "LIQEMPRE.NDX", "NUMERO");
  EXPECT_EQ(table.reccount(), static_cast<std::uint32_t>(kDeclarants)) << what;
  for (int n = 1; n <= kDeclarants; n += 37) EXPECT_TRUE(table.seek(rt::Value(n))) << what << ": declarant " << n;
}

// A batch of payees' summaries: declarants 1..kPayeeDeclarants, each with its payees and two
// income lines a payee (keys A and G), finished and pending.
constexpr int kPayeeDeclarants = 12;
constexpr int kPayees = 30;

void lay_payees(const fs::path& root) {
  lay_live_office(root);
  rt::Table declarants(office(root) / "LIQEMPRE.DBF", rt::Access::Exclusive);
  rt::Table payees(office(root) / "LIQPERCE.DBF", rt::Access::Exclusive);
  rt::Table lines(office(root) / "LIQRETRI.DBF", rt::Access::Exclusive);
  const auto add = [](rt::Table& table, const std::string& record) {
    if (!table.append_record(record)) throw std::runtime_error("append refused");
  };
  for (int d = 1; d <= kPayeeDeclarants; ++d) {
    add(declarants, declarants.new_record({{"NUMERO", rt::Value(d)},
                                           {"NIF", rt::Value("B12345674")},
                                           {"NOMBRE", rt::Value("PAGADOR " + std::to_string(d) + " SL")},
                                           {"ESTADO", rt::Value("- ")}}));
    for (int p = 1; p <= kPayees; ++p) {
      add(payees, payees.new_record({{"NUMEMPRE", rt::Value(d)},
                                     {"NUMERO", rt::Value(p)},
                                     {"NIF", rt::Value("12345678Z")},
                                     {"NOMBRE", rt::Value("PERCEPTOR " + std::to_string(p))},
                                     {"TABLA", rt::Value("AG")}}));
      for (const char* key : {"A", "G"})
        add(lines, lines.new_record({{"NUMEMPRE", rt::Value(d)},
                                     {"NUMPERCE", rt::Value(p)},
                                     {"CLAVE", rt::Value(key)},
                                     {"RETRIBUCI", rt::Value(1000.0 + p)},
                                     {"RETENCION", rt::Value(150.0)}}));
    }
  }
}

std::string payees_file_name(int declarant) { return "1902022." + rt::padl(std::to_string(declarant), 3, '0'); }

// The print menu's internet batch of the 190 over every declarant, member by member.
void write_payees_batch(const fs::path& root) {
  point_at(root);
  rt::printer().set_resolver([](std::string_view name) { return rt::dos_path(name); });
  reset_program_state();  // the program's globals, as a batch finds them
  open_table_set();
  open_borrowed(model_entry("190").borrows);
  rt::Variables& v = rt::globals();
  for (const auto& [name, value] : {std::pair<const char*, rt::Value>{"MAREA", rt::Value(kDeclarantArea)},
                                    {"MINTERNET", rt::Value("+")}, {"M_COPIA", rt::Value("+")},
                                    {"MMODELO", rt::Value("190")}, {"MPERIODO", rt::Value("22  ")},
                                    {"MMEMEJER", rt::Value("22")}, {"MCOL", rt::Value(0)},
                                    {"MCANTIDAD", rt::Value(kPayeeDeclarants)}})
    v.declare(name, value);
  for (int d = 1; d <= kPayeeDeclarants; ++d) {
    v.declare("MNUMERO", d);
    v.declare("MCANTIDEC", d - 1);
    areas().select(kDeclarantArea);
    if (!areas().current().seek(rt::Value(d))) throw std::runtime_error("no declarant " + std::to_string(d));
    if (F_PAPEL("190") != BatchMember::Written) throw std::runtime_error("payees of " + std::to_string(d) + " not written");
  }
}

// A payees' file under its name is whole: its declarant record and a record per income line.
void expect_payees_file(const fs::path& file, const std::string& what) {
  const std::string bytes = testing_support::file_bytes(file);
  EXPECT_EQ(bytes.size(), (1 + 2 * kPayees) * 502u) << what << ": " << file;
  EXPECT_EQ(bytes.substr(0, 4), "1190") << what << ": " << file;
}

void expect_payees_batch(const fs::path& root, const std::string& what) {
  for (int d = 1; d <= kPayeeDeclarants; ++d) expect_payees_file(root / "AEAT" / "190" / payees_file_name(d), what);
}

struct Operation {
  const char* name;
  std::function<void(const fs::path& root)> prepare;  // the folder before the operation
  std::function<void(const fs::path& root)> run;
  std::function<void(const fs::path& root, const std::string& what)> expect_done;
};

const Operation kOperations[] = {
    {"install", [](const fs::path& root) { fs::create_directories(office(root)); },
     [](const fs::path& root) {
       std::string error;
       if (!install_edition(office(root), error)) throw std::runtime_error(error);
     },
     [](const fs::path& root, const std::string& what) {
       for (const char* file : {"LIQTEXTO.DBF", "LIQEMPRE.RES", "LIQMEMOR.RES", "INTER111.DBF"})
         EXPECT_TRUE(fs::exists(office(root) / file)) << what << ": " << file;
     }},
    {"migration",
     [](const fs::path& root) {
       fs::create_directories(office(root));
       write_kit(office(root));
       auto older = table_spec("LIQEMPRE").fields;
       older.resize(50);  // the previous edition's structure: swapped for the template's
       write_declarants(office(root) / "LIQEMPRE.DBF", older, kDeclarants);
     },
     [](const fs::path& root) {
       point_at(root);
       migrate_edition();
     },
     [](const fs::path& root, const std::string& what) {
       EXPECT_FALSE(fs::exists(office(root) / "LIQEMPRE.RES")) << what;
       expect_declarants_found(root, what);
     }},
    {"batch", lay_live_office, write_batch,
     [](const fs::path& root, const std::string& what) {
       for (int n = 1; n <= kAgencyFiles; ++n)
         EXPECT_EQ(testing_support::file_bytes(root / "AEAT" / "111" / ("111221T." + std::to_string(n))), agency_record(n))
             << what << ": file " << n;
     }},
    {"index rebuild",
     [](const fs::path& root) {
       lay_live_office(root);
       fs::remove(office(root) / "LIQEMPRE.DBF");
       write_declarants(office(root) / "LIQEMPRE.DBF", table_spec("LIQEMPRE").fields, kDeclarants);
       rebuild_index(root);
     },
     rebuild_index, expect_declarants_found},
    {"third parties saved", lay_third_parties, save_third_parties, expect_third_parties_found},
    {"record file of third parties",
     [](const fs::path& root) {
       lay_third_parties(root);
       save_third_parties(root);
     },
     write_third_parties_file, expect_third_parties_file},
    {"batch of payees' summaries", lay_payees, write_payees_batch, expect_payees_batch},
};

// Runs the operation in a child process; killed after `delay` unless it ends first. True
// when it ran to its end.
bool run_in_child(const Operation& op, const fs::path& root, std::chrono::microseconds delay) {
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    try {
      op.run(root);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", op.name, e.what());
      ::_exit(1);
    }
    ::_exit(0);
  }
  const auto end = Clock::now() + delay;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() >= end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(CrashConsistency, AWriterKilledAtAnyMomentLeavesTablesWholeAndTheWorkResumable) {
  if (!testing_support::have_dbfread()) GTEST_SKIP() << "/usr/bin/python3 cannot import dbfread";
  const char* asked = std::getenv("TAXELIA_CRASH_ROUNDS");
  const int rounds = asked != nullptr ? std::atoi(asked) : 4;
  std::mt19937 random(20220111);
  for (const Operation& op : kOperations) {
    const testing_support::TempFolder work{"crash"};
    const fs::path prepared = work / "prepared";
    op.prepare(prepared);
    // How long the whole operation takes: the kills fall anywhere inside it.
    const fs::path timed = work / "timed";
    fs::copy(prepared, timed, fs::copy_options::recursive);
    const auto start = Clock::now();
    ASSERT_TRUE(run_in_child(op, timed, std::chrono::minutes(1))) << op.name;
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    op.expect_done(timed, std::string(op.name) + " uninterrupted");
    for (int round = 1; round <= rounds; ++round) {
      const std::string what = std::string(op.name) + ", round " + std::to_string(round);
      const fs::path root = work / ("round" + std::to_string(round));
      fs::copy(prepared, root, fs::copy_options::recursive);
      const auto delay = std::chrono::microseconds(
          std::uniform_int_distribution<long>(0, static_cast<long>(whole.count()))(random));
      (void)run_in_child(op, root, delay);
      EXPECT_EQ(testing_support::damaged_tables(root), "") << what << ", killed after " << delay.count() << " us";
      const fs::path third_parties_file = root / "AEAT" / "347" / "3472022.001";
      if (fs::exists(third_parties_file)) expect_third_parties_file(root, what + ", the file under its name");
      for (int d = 1; d <= kPayeeDeclarants; ++d) {
        const fs::path file = root / "AEAT" / "190" / payees_file_name(d);
        if (fs::exists(file)) expect_payees_file(file, what + ", the file under its name");
      }
      if (std::string(op.name) == "batch") {
        for (int n = 1; n <= kAgencyFiles; ++n) {
          const fs::path file = root / "AEAT" / "111" / ("111221T." + std::to_string(n));
          if (fs::exists(file)) {
            EXPECT_EQ(testing_support::file_bytes(file), agency_record(n)) << what << ": " << file;
          }
        }
      }
      ASSERT_TRUE(run_in_child(op, root, std::chrono::minutes(1))) << what << ": could not be finished";
      op.expect_done(root, what);
      fs::remove_all(root);
    }
  }
}

}  // namespace
}  // namespace taxelia
