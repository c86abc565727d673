// The program on a busy office against plain file I/O of the same bytes, measured in the same
// run: demo offices of 998 declarants (about 22 declarations each) and of a tenth of that,
// every declaration of the current period pending printing. The program runs whole and
// headless, typing the keys an operator would:
//   start-up            to the title screen, against the same on an empty office
//   internet batch      of every 111 of the period, and of every 303 (the declarants exempt
//                       from the 390 given their annual summary, which their last 303
//                       carries), against writing the same files with open/write/close and
//                       one flush of the file system and the folder, both into an empty folder
//   declaration listing of every 111 of the quarter, against one read of LIQRETEN and LIQEMPRE,
//                       writing the listing's file and reading it back to show it
//   control panel       of every declarant, against one read of LIQEMPRE, writing the panel's
//                       file and reading it back to show it
//   period preparation  of the whole office before its current period, every declarant with
//                       every letter of the prepared returns (about six records each, carried
//                       from the period before), against appending the same records to the
//                       same tables
// and, on an office whose one declarant has 9,998 third parties (the most it can number):
//   347 record file     written as the direct output writes it, against writing its bytes with
//                       open/write/fsync/close and a flush of the folder
//   347 summary by key  over the declarant's third parties, against one read of LIQTERCE
// The time of an option is that of a run with it less that of a run to the title screen; a
// listing is run twenty times in one run, so that the start-up's own variation is spread, and
// its baseline twenty times as well. The runs of a figure and of its baseline take turns.
// A declarant with 5,000 payees of three income lines each writes the record file of its annual
// withholding summary, against writing the same bytes with open/write/close.
// Prints each figure and its ratio; "office_bench third-parties" only the last two,
// "office_bench record-files" the two record files and the 347 summary.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/model_families.h"
#include "app/routines.h"
#include "demo/demo_office.h"
#include "edition/install.h"
#include "edition/table_registry.h"
#include "edition/tables/liqempre.h"
#include "edition/tables/liqperce.h"
#include "edition/tables/liqretri.h"
#include "maintenance/period_preparation.h"
#include "models/informative/third_parties_keys.h"
#include "output/list_file.h"
#include "output/record_file.h"
#include "runtime/keys/keys.h"
#include "runtime/memfile/memfile.h"
#include "runtime/screen/backend.h"
#include "runtime/screen/console.h"
#include "runtime/screen/headless.h"
#include "runtime/system/paths.h"
#include "runtime/table/table.h"
#include "runtime/value/variables.h"
#include "shell/liq.h"
#include "shell/locking.h"
#include "shell/model_catalogue.h"
#include "shell/table_set.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "office_bench: %s\n", why.c_str());
  std::exit(1);
}

double seconds(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A piece of work to time, and what sets the scene it must find, outside its time.
struct Timed {
  std::function<void()> work;
  std::function<void()> prepare = [] {};
};

// The best time of each work over a few runs, to keep other load on the machine out of the
// figures. The works take turns, so that a spell of other load falls on all of them alike
// and a ratio compares times taken side by side.
std::vector<double> best_in_turns(const std::vector<Timed>& works) {
  constexpr int kRuns = 20;
  std::vector<double> best(works.size(), 0);
  for (int i = 0; i < kRuns; ++i) {
    for (std::size_t n = 0; n < works.size(); ++n) {
      works[n].prepare();
      const double time = seconds(works[n].work);
      best[n] = i == 0 ? time : std::min(best[n], time);
    }
  }
  return best;
}

void report(const char* what, double program, const char* baseline_what, double baseline) {
  std::printf("  %-24s %8.4f s   %-34s %8.4f s   ratio %6.2f\n", what, program, baseline_what, baseline,
              program / baseline);
}

// The whole program on an office folder, fed with keys: "|" is Enter, "~" Esc, any other
// character is typed. It runs until it waits for a key after the last one.
class Program {
 public:
  explicit Program(fs::path folder) : folder_(std::move(folder)) {}

  void run(const std::string& keys) {
    if (::chdir(folder_.c_str()) != 0) die("cannot work in " + folder_.string());
    rt::set_working_folder(folder_);
    rt::set_root_folder({});
    rt::HeadlessBackend backend;
    for (char c : keys) {
      if (c == '|')
        backend.push(rt::key::kEnter);
      else if (c == '~')
        backend.push(rt::key::kEsc);
      else
        backend.type(std::string(1, c));
    }
    rt::console().set_backend(&backend);
    rt::console().clear_keys();
    taxelia::connect_routines();
    try {
      (void)taxelia::LIQ();
      die("the program ended before the keys did");
    } catch (const rt::KeysExhausted&) {
    }
    rt::console().set_backend(nullptr);
  }

 private:
  fs::path folder_;
};

// Listings go to a file shown in the program's own viewer (the viewer setting names no
// command of this system), so that starting a program is not part of the figures.
void own_viewer(const fs::path& folder) {
  rt::Variables settings;
  std::string error;
  const fs::path file = folder / "LIQMEMOR.MEM";
  if (fs::exists(file) && !rt::restore_memfile(file, settings, error)) die(error);
  settings.set("MMEMIMPWIN", "+");
  settings.set("MMEMDIRWIN", "C:\\WINDOWS\\NOTEPAD");
  if (!rt::update_memfile(file, settings, "MMEM", {"MMEMIMPWIN", "MMEMDIRWIN"}, error)) die(error);
}

// A listing takes a few milliseconds, about what the start-up takes: it is run kListings
// times in one run of the program, and its time is the run's less one start-up, divided.
constexpr int kListings = 20;

// One read of a file in 64 KiB blocks.
void read_through(const fs::path& file, std::vector<char>& block) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) die("cannot read " + file.string());
  while (::read(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
}

// What a listing must do with plain file I/O: one read of each table it walks, its file
// written with one open/write/close, and that file read once to be shown. Done as many times
// in a row as the program runs the listing (each time a new file).
Timed raw_listings(const std::vector<fs::path>& tables, const fs::path& listing, const fs::path& scratch) {
  const auto bytes = std::make_shared<std::string>(testing_support::file_bytes(listing));
  std::vector<fs::path> copies;
  for (int i = 0; i < kListings; ++i) copies.push_back(scratch / (std::to_string(i) + listing.filename().string()));
  return {[tables, bytes, copies] {
            std::vector<char> block(64 * 1024);
            for (const fs::path& copy : copies) {
              for (const auto& table : tables) read_through(table, block);
              const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
              if (fd < 0 || ::write(fd, bytes->data(), bytes->size()) != static_cast<ssize_t>(bytes->size()))
                die("cannot write");
              ::close(fd);
              read_through(copy, block);
            }
          },
          [scratch] {
            fs::remove_all(scratch);
            fs::create_directories(scratch);
          }};
}

// Writing the files of a folder again into a new empty folder, one open/write/close each, then
// the durable work a batch must do: one flush of the file system and one of the folder.
Timed plain_writes(const fs::path& produced, const fs::path& scratch) {
  auto files = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
  for (const auto& entry : fs::directory_iterator(produced))
    files->emplace_back(entry.path().filename().string(), testing_support::file_bytes(entry.path()));
  return {[files, scratch] {
            for (const auto& [name, bytes] : *files) {
              const int fd = ::open((scratch / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
              if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                die("cannot write");
              ::close(fd);
            }
            const int folder = ::open(scratch.c_str(), O_RDONLY | O_DIRECTORY);
            if (folder < 0 || ::syncfs(folder) != 0 || ::fsync(folder) != 0) die("cannot write out");
            ::close(folder);
          },
          [scratch] {
            fs::remove_all(scratch);
            fs::create_directories(scratch);
          }};
}

std::size_t count_files(const fs::path& folder) {
  std::error_code ec;
  return fs::exists(folder, ec) ? static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {})) : 0;
}

// Keys from the title screen: the internet batch of every 111 of the period (produced, not
// marked printed, back to the main menu). From the listings menu: listing 4 of the 111 for
// every declarant and the control panel in number order, each left with Esc from the viewer,
// back on the listings menu.
constexpr const char* kToTitle = "";
constexpr const char* kBatch = "|26111|||||---";
constexpr const char* kBatch303 = "|26303|||||---";
constexpr const char* kToListings = "|3";
constexpr const char* kListing = "4111|||~";
constexpr const char* kControlPanel = "5||-|~";


std::string listings(const std::string& keys) {
  std::string all = kToListings;
  for (int i = 0; i < kListings; ++i) all += keys;
  return all;
}

// The year's 390 of every declarant with the VAT letter G, so that its fourth-quarter 303 can
// be written.
std::size_t add_annual_summaries(const fs::path& folder) {
  rt::Table declarants(folder / "LIQEMPRE.DBF");
  rt::Table summaries(folder / "LIQ390.DBF");
  summaries.add_index(folder / "LIQ390.NDX", taxelia::table_spec("LIQ390").indexes.front().expression);
  std::size_t added = 0;
  for (declarants.go_top(); !declarants.eof(); declarants.skip(1)) {
    if (declarants.get("IVA").text().find('G') == std::string::npos) continue;
    if (!summaries.append_blank()) die("cannot add to LIQ390");
    summaries.put("PERIODO", rt::Value("22  "));
    summaries.put("MODELO", rt::Value("390"));
    summaries.put("EMPRESA", declarants.get("NUMERO"));
    summaries.put("OPEGEN", rt::Value(1000.0));
    summaries.unlock();
    ++added;
  }
  return added;
}

// An office laid and started once, so that a new edition's tables are taken into use.
fs::path lay(const fs::path& root, int declarants) {
  const fs::path folder = root / "TAXEL22";
  std::string error;
  if (declarants == 0) {
    if (!taxelia::install_edition(folder, error)) die(error);
  } else if (!taxelia::lay_demo_office(folder, {.declarants = declarants, .current_pending = true}, error)) {
    die(error);
  }
  Program(folder).run(kToTitle);
  own_viewer(folder);
  return folder;
}

// The office as it stood before its last period was prepared: every declarant with every
// letter of the prepared returns (111 and 115, 130 and 131, the quarterly 303, the 202), and
// the declarations of the current period (its quarter, month and instalment period) deleted.
void before_the_period(const fs::path& folder) {
  Program(folder).run(kToTitle);  // the program's globals, the settings among them
  taxelia::open_table_set();
  rt::Table& declarants = *taxelia::areas().table(taxelia::kDeclarantArea);
  if (!declarants.lock_table()) die("cannot lock the declarants");
  for (declarants.go_top(); !declarants.eof(); declarants.skip())
    for (const auto& [field, letters] : {std::pair{"RETENCION", "AC"}, {"FRACCIONA", "AB"}, {"IVA", "A"},
                                         {"SOCIEDAD", "A"}})
      declarants.put(field, letters);
  const auto& v = rt::globals();
  const std::string year = v.text("MMEMEJER");
  const std::vector<std::string> current{year + v.text("MMEMTRIM"), year + v.text("MMEMMES"),
                                         year + v.text("MMEMSOCI")};
  for (int area = 3; area <= 6; ++area) {
    rt::Table& table = *taxelia::areas().table(area);
    if (!table.lock_table()) die("cannot lock " + table.name());
    for (table.go_top(); !table.eof(); table.skip())
      if (std::ranges::find(current, table.get("PERIODO").text()) != current.end()) table.delete_record();
  }
  taxelia::areas().close_all();
}

// The period preparation of the whole office, against appending the records it creates (the
// same bytes, nothing carried or looked up) to the same tables; each run on a fresh copy of the
// office before the period, opened outside the time.
void measure_preparation(const fs::path& root, const fs::path& office) {
  const fs::path scene = root / "before-period";
  const fs::path work = root / "preparing";
  fs::copy(office, scene, fs::copy_options::recursive);
  before_the_period(scene);
  rt::HeadlessBackend backend;
  const auto fresh_copy = [&] {
    taxelia::areas().close_all();
    fs::remove_all(work);
    fs::copy(scene, work, fs::copy_options::recursive);
    if (::chdir(work.c_str()) != 0) die("cannot work in " + work.string());
    rt::set_working_folder(work);
    taxelia::open_table_set();
    rt::console().set_backend(&backend);
  };

  // What one preparation appends, by work area, for the baseline to append again.
  std::vector<std::pair<int, std::string>> appended;
  fresh_copy();
  std::vector<std::uint32_t> before(7);
  for (int area = 3; area <= 6; ++area) before[area] = taxelia::areas().table(area)->reccount();
  if (!taxelia::prepare_period(0, 999).empty()) die("a declarant was not prepared");
  for (int area = 3; area <= 6; ++area) {
    rt::Table& table = *taxelia::areas().table(area);
    for (std::uint32_t recno = before[area] + 1; recno <= table.reccount(); ++recno) {
      table.go_to(recno);
      appended.emplace_back(area, std::string(table.record()));
    }
  }
  const Timed preparation{[] { (void)taxelia::prepare_period(0, 999); }, fresh_copy};
  const Timed appends{[&] {
                        for (const auto& [area, record] : appended) {
                          rt::Table& table = *taxelia::areas().table(area);
                          if (!table.append_record(record)) die("cannot append");
                          table.unlock();
                        }
                      },
                      fresh_copy};
  const std::vector<double> t = best_in_turns({preparation, appends});
  taxelia::areas().close_all();
  rt::console().set_backend(nullptr);
  report("period preparation", t[0], ("appending its " + std::to_string(appended.size()) + " records").c_str(),
         t[1]);
  fs::remove_all(work);
  fs::remove_all(scene);
}

void measure(const fs::path& root, int declarants, const fs::path& empty_office) {
  const fs::path office = lay(root / std::to_string(declarants), declarants);
  Program program(office), empty(empty_office);
  const Timed start_up{[&] { program.run(kToTitle); }};
  std::printf("office of %d declarants\n", declarants);
  const std::vector<double> up = best_in_turns({start_up, {[&] { empty.run(kToTitle); }}});
  report("start-up", up[0], "start-up on an empty office", up[1]);

  // An option's time is that of a run with it less that of a run to the title screen, divided
  // by the times the run does it, as its baseline's is.
  const auto option = [&](const char* what, const std::string& keys, const std::function<void()>& prepare,
                          const std::string& baseline_what, const Timed& baseline, int times) {
    const std::vector<double> t = best_in_turns({start_up, {[&] { program.run(keys); }, prepare}, baseline});
    report(what, (t[1] - t[0]) / times, baseline_what.c_str(), t[2] / times);
  };

  // Each batch writes its files into an empty agency folder, as the plain writes do; a first
  // run gives the files they write again.
  const fs::path agency = root / std::to_string(declarants) / "AEAT" / "111";
  program.run(kBatch);
  const std::size_t files = count_files(agency);
  option("internet batch of 111", kBatch, [&] { fs::remove_all(agency); },
         "writing the " + std::to_string(files) + " files", plain_writes(agency, root / "plain"), 1);

  const std::size_t summaries = add_annual_summaries(office);
  const fs::path agency_303 = root / std::to_string(declarants) / "AEAT" / "303";
  program.run(kBatch303);
  const std::size_t files_303 = count_files(agency_303);
  option("internet batch of 303", kBatch303, [&] { fs::remove_all(agency_303); },
         "writing the " + std::to_string(files_303) + " files", plain_writes(agency_303, root / "plain303"), 1);
  std::printf("  (checks: %zu 303 files, %zu annual summaries of exempt declarants)\n", files_303, summaries);

  // A first run writes each listing's file, which its baseline writes again.
  program.run(listings(kListing) + listings(kControlPanel));
  option("listing of the 111", listings(kListing), [] {}, "LIQRETEN, LIQEMPRE, LISMODEL.TXT",
         raw_listings({office / "LIQRETEN.DBF", office / "LIQEMPRE.DBF"}, office / "LISMODEL.TXT", root / "plain"),
         kListings);
  option("control panel", listings(kControlPanel), [] {}, "LIQEMPRE, LISCONTR.TXT",
         raw_listings({office / "LIQEMPRE.DBF"}, office / "LISCONTR.TXT", root / "plain"), kListings);
  std::printf("  (checks: %zu batch files, LISMODEL.TXT %ju bytes, LISCONTR.TXT %ju bytes)\n", files,
              static_cast<std::uintmax_t>(fs::file_size(office / "LISMODEL.TXT")),
              static_cast<std::uintmax_t>(fs::file_size(office / "LISCONTR.TXT")));

  measure_preparation(root / std::to_string(declarants), office);
}

// The payees' record file of one declarant with 5,000 payees of three lines (keys A, B and G),
// rendered from its tables and written, against writing its bytes.
void measure_payees(const fs::path& root) {
  constexpr int kPayees = 5000;
  const fs::path folder = root / "payees";
  fs::create_directories(folder);
  auto& areas = taxelia::areas();
  rt::Table::create(folder / "LIQEMPRE.DBF", taxelia::tables::liqempre());
  rt::Table::create(folder / "LIQPERCE.DBF", taxelia::tables::liqperce());
  rt::Table::create(folder / "LIQRETRI.DBF", taxelia::tables::liqretri());
  rt::Table& company = areas.open(2, folder / "LIQEMPRE.DBF", "EMPRESAS", rt::Access::Exclusive);
  rt::Table& payees = areas.open(4, folder / "LIQPERCE.DBF", "PERCE", rt::Access::Exclusive);
  rt::Table& lines = areas.open(6, folder / "LIQRETRI.DBF", "RETRI", rt::Access::Exclusive);
  if (!company.append_blank()) die("cannot add the declarant");
  company.put("NUMERO", rt::Value(1));
  company.put("NIF", rt::Value("B12345674"));
  company.put("NOMBRE", rt::Value("TALLERES PEREZ SL"));
  for (int p = 0; p <= kPayees; ++p) {
    if (!payees.append_blank()) die("cannot add a payee");
    payees.write_record(payees.new_record({{"NUMEMPRE", rt::Value(1)}, {"NUMERO", rt::Value(p)},
                                           {"NIF", rt::Value("12345678Z")}, {"NOMBRE", rt::Value("GARCIA LOPEZ ANA")},
                                           {"ILTRETRI", rt::Value(p * 1.5)}}));
    for (const char* key : {"A", "B", "G"}) {
      if (p == 0) break;
      if (!lines.append_blank()) die("cannot add a line");
      lines.write_record(lines.new_record({{"NUMEMPRE", rt::Value(1)}, {"NUMPERCE", rt::Value(p)}, {"CLAVE", rt::Value(key)},
                                           {"SUBCLAVE", rt::Value(1)}, {"RETRIBUCI", rt::Value(p * 10.25)},
                                           {"RETENCION", rt::Value(p * 1.5)}}));
    }
  }
  payees.add_index(folder / "LIQPERCE.NDX", "str(NUMEMPRE,3)+str(NUMERO,4)");
  lines.add_index(folder / "LIQRETRI.NDX", "str(NUMEMPRE,3)+str(NUMPERCE,4)");
  rt::globals().declare("MNUMERO", rt::Value(1));
  rt::globals().declare("MMEMEJER", rt::Value("22"));
  rt::globals().declare("MINTERNET", rt::Value("+"));
  const taxelia::ListFileLayout& layout = *taxelia::model_entry("190").record_file();
  const fs::path program_file = folder / "1902022.001", plain_file = folder / "PLAIN.001";
  std::string bytes;
  const auto write = [](const fs::path& file, const std::string& content) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()) || ::close(fd) != 0)
      die("cannot write " + file.string());
  };
  const std::vector<double> t = best_in_turns({{[&] {
                                                  bytes = taxelia::render_list_file(layout, {company, company, "6"});
                                                  write(program_file, bytes);
                                                }},
                                               {[&] { write(plain_file, bytes); }}});
  std::printf("declarant of %d payees, three income lines each\n", kPayees);
  report("payees' record file", t[0], "writing its bytes", t[1]);
  std::printf("  (checks: %zu records of 500 characters)\n", bytes.size() / 502);
  areas.close_all();
}

// The most a declarant can have: they are numbered 1 to 9998.
constexpr int kThirdParties = 9998;

// The declarant 1 and its third parties: purchases from all, sales to half, key C from a fifth,
// rented premises from a tenth, a few abroad and without a tax identifier.
void add_third_parties(const fs::path& office) {
  rt::Table declarants(office / "LIQEMPRE.DBF");
  if (!declarants.append_blank()) die("cannot add a declarant");
  declarants.put("NUMERO", rt::Value(1));
  declarants.put("NIF", rt::Value("B12345674"));
  declarants.put("NOMBRE", rt::Value("MAYORISTA DE PRUEBAS SL"));
  declarants.put("JURIDICA", rt::Value("+"));
  declarants.unlock();
  fs::remove(office / "LIQTERCE.NDX");
  rt::Table lines(office / "LIQTERCE.DBF");
  lines.add_index(office / "LIQTERCE.NDX", "str(NUMEMPRE,3)+str(NUMERO,4)");
  for (int n = 1; n <= kThirdParties; ++n) {
    if (!lines.append_blank()) die("cannot add a third party");
    lines.put("NUMEMPRE", rt::Value(1));
    lines.put("NUMERO", rt::Value(n));
    lines.put("NOMBRE", rt::Value("TERCERO NUMERO " + std::to_string(n)));
    lines.put("NIF", rt::Value(n % 50 == 0 ? "SIN NIF" : "B12345674"));
    lines.put("CODIGPOS", rt::Value(n % 40 == 0 ? "99FR" : "46"));
    lines.put("COMPRAS", rt::Value(n * 1.25));
    lines.put("C1T", rt::Value(n * 1.25));
    if (n % 2 == 0) lines.put("VENTAS", rt::Value(n * 2.5));
    if (n % 5 == 0) lines.put("PAGOS", rt::Value(10.0));
    if (n % 10 == 0) {
      lines.put("ARRENVEN", rt::Value(600.0));
      lines.put("NOMBRLOC", rt::Value("MAYOR"));
      lines.put("NUMERLOC", rt::Value("12B"));
    }
    lines.unlock();
  }
}

void measure_third_parties(const fs::path& root) {
  const fs::path office = lay(root / "terceros", 0);
  add_third_parties(office);
  if (::chdir(office.c_str()) != 0) die("cannot work in " + office.string());
  rt::set_working_folder(office);
  rt::set_root_folder({});
  taxelia::open_table_set();
  const taxelia::ModelEntry& model = taxelia::model_entry("347");
  taxelia::open_borrowed(model.borrows);
  rt::Variables& v = rt::globals();
  for (const auto& [name, value] : {std::pair<const char*, rt::Value>{"MNUMERO", rt::Value(1)}, {"MAREA", rt::Value(5)},
                                    {"MOPCION", rt::Value("6")}, {"MINTERNET", rt::Value("+")},
                                    {"MMODELO", rt::Value("347")}, {"MPERIODO", rt::Value("22  ")},
                                    {"MCOL", rt::Value(0)}})
    v.declare(name, value);
  taxelia::areas().select(taxelia::kDeclarantArea);
  if (!taxelia::areas().current().seek(rt::Value(1))) die("no declarant 1");

  const taxelia::ListFileLayout& layout = *model.record_file();
  const std::string name = taxelia::agency_file_name("347", "2022", "001");
  const Timed program{[&] {
    const std::string failure = taxelia::write_record_file(name, {}, [&] { taxelia::write_list_records(layout); });
    if (!failure.empty()) die(failure);
  }};
  program.work();
  const fs::path written = rt::dos_path(name);
  const auto bytes = std::make_shared<std::string>(testing_support::file_bytes(written));
  const fs::path scratch = root / "plain347";
  fs::create_directories(scratch);
  const Timed plain{[bytes, scratch] {
    const fs::path file = scratch / "3472022.001";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes->data(), bytes->size()) != static_cast<ssize_t>(bytes->size()) ||
        ::fsync(fd) != 0)
      die("cannot write");
    ::close(fd);
    const int folder = ::open(scratch.c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0 || ::fsync(folder) != 0) die("cannot write out");
    ::close(folder);
  }};
  std::printf("office of one declarant with %d third parties\n", kThirdParties);
  const std::vector<double> file = best_in_turns({program, plain});
  report("347 record file", file[0], "writing its bytes", file[1]);

  rt::Table& lines = *taxelia::areas().find("TERCE");
  int entries = 0;
  const fs::path table = office / "LIQTERCE.DBF";
  const std::vector<double> summary = best_in_turns(
      {{[&] { entries = taxelia::sum_keys(lines, 1).key_entries(); }},
       {[table] {
         std::vector<char> block(64 * 1024);
         read_through(table, block);
       }}});
  report("347 summary by key", summary[0], "one read of LIQTERCE", summary[1]);
  std::printf("  (checks: %ju bytes in %ju records, %d entries of keys A to G)\n",
              static_cast<std::uintmax_t>(bytes->size()), static_cast<std::uintmax_t>(bytes->size() / 502), entries);
  taxelia::areas().close_all();
}

}  // namespace

// "office_bench third-parties" measures the office of third parties alone; "office_bench
// record-files" the declarant of many payees and the office of third parties.
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  taxelia::register_models();
  std::string pattern = (fs::temp_directory_path() / "taxbench-office-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) die("cannot make a temporary folder");
  const fs::path root = pattern;
  const fs::path previous = fs::current_path();
  std::printf("page cache warm; each time is the best of 20 runs, taken in turns with its baseline's\n");
  if (only.empty()) {
    const fs::path empty_office = lay(root / "empty", 0);
    for (int declarants : {99, 998}) measure(root, declarants, empty_office);
  }
  if (only != "third-parties") measure_payees(root);
  measure_third_parties(root);
  fs::current_path(previous);
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
