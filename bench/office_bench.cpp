// The program on a busy office against plain file I/O of the same bytes, measured in the same
// run: demo offices of 998 declarants (about 22 declarations each) and of a tenth of that,
// every declaration of the current period pending printing. The program runs whole and
// headless, typing the keys an operator would:
//   start-up            to the title screen, against the same on an empty office
//   internet batch      of every 111 of the period, and of every 303 (the declarants exempt
//                       from the 390 given their annual summary, which their last 303
//                       carries), against writing the same files with open/write/close, both
//                       into an empty folder
//   declaration listing of every 111 of the quarter, against one read of LIQRETEN and LIQEMPRE,
//                       writing the listing's file and reading it back to show it
//   control panel       of every declarant, against one read of LIQEMPRE, writing the panel's
//                       file and reading it back to show it
// The time of an option is that of a run with it less that of a run to the title screen; a
// listing is run twenty times in one run, so that the start-up's own variation is spread.
// Prints each figure and its ratio.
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
#include <string>
#include <vector>

#include "app/model_families.h"
#include "app/routines.h"
#include "demo/demo_office.h"
#include "edition/install.h"
#include "edition/table_registry.h"
#include "runtime/keys/keys.h"
#include "runtime/memfile/memfile.h"
#include "runtime/screen/backend.h"
#include "runtime/screen/console.h"
#include "runtime/screen/headless.h"
#include "runtime/system/paths.h"
#include "runtime/table/table.h"
#include "runtime/value/variables.h"
#include "shell/liq.h"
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

// The best of a few runs, to keep other load on the machine out of the figures. Before each
// run, and outside its time, `prepare` sets the scene the run must find.
double best_of(const std::function<void()>& work, const std::function<void()>& prepare = [] {}) {
  constexpr int kRuns = 10;
  double best = 0;
  for (int i = 0; i < kRuns; ++i) {
    prepare();
    const double time = seconds(work);
    best = i == 0 ? time : std::min(best, time);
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
// in a row as the program runs the listing (each time a new file), and divided the same way.
double raw_listing(const std::vector<fs::path>& tables, const fs::path& listing, const fs::path& scratch) {
  const std::string bytes = testing_support::file_bytes(listing);
  std::vector<fs::path> copies;
  for (int i = 0; i < kListings; ++i) copies.push_back(scratch / (std::to_string(i) + listing.filename().string()));
  return best_of([&] {
           std::vector<char> block(64 * 1024);
           for (const fs::path& copy : copies) {
             for (const auto& table : tables) read_through(table, block);
             const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
             if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
               die("cannot write");
             ::close(fd);
             read_through(copy, block);
           }
         },
         [&] {
           fs::remove_all(scratch);
           fs::create_directories(scratch);
         }) /
         kListings;
}

// Writing the files of a folder again into a new empty folder, one open/write/close each.
double plain_writes(const fs::path& produced, const fs::path& scratch) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::directory_iterator(produced))
    files.emplace_back(entry.path().filename().string(), testing_support::file_bytes(entry.path()));
  return best_of([&] {
        for (const auto& [name, bytes] : files) {
          const int fd = ::open((scratch / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
          if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            die("cannot write");
          ::close(fd);
        }
      },
      [&] {
        fs::remove_all(scratch);
        fs::create_directories(scratch);
      });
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


double listing_time(Program& program, const std::string& keys, double start_up) {
  std::string all = kToListings;
  for (int i = 0; i < kListings; ++i) all += keys;
  return (best_of([&] { program.run(all); }) - start_up) / kListings;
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

struct Office {
  fs::path folder;
  double start_up = 0;
};

Office lay(const fs::path& root, int declarants) {
  Office office{root / "TAXEL22"};
  std::string error;
  if (declarants == 0) {
    if (!taxelia::install_edition(office.folder, error)) die(error);
  } else if (!taxelia::lay_demo_office(office.folder, {.declarants = declarants, .current_pending = true}, error)) {
    die(error);
  }
  Program program(office.folder);
  program.run(kToTitle);  // a first start takes a new edition's tables into use
  own_viewer(office.folder);
  office.start_up = best_of([&] { program.run(kToTitle); });
  return office;
}

void measure(const fs::path& root, int declarants, double empty_start_up) {
  const Office office = lay(root / std::to_string(declarants), declarants);
  Program program(office.folder);
  std::printf("office of %d declarants\n", declarants);
  report("start-up", office.start_up, "start-up on an empty office", empty_start_up);

  const fs::path agency = root / std::to_string(declarants) / "AEAT" / "111";
  // Each batch writes its files into an empty agency folder, as the plain writes do.
  const double batch = best_of([&] { program.run(kBatch); }, [&] { fs::remove_all(agency); }) - office.start_up;
  const std::size_t files = count_files(agency);
  report("internet batch of 111", batch, ("writing the " + std::to_string(files) + " files").c_str(),
         plain_writes(agency, root / "plain"));

  const std::size_t summaries = add_annual_summaries(office.folder);
  const fs::path agency_303 = root / std::to_string(declarants) / "AEAT" / "303";
  const double batch_303 =
      best_of([&] { program.run(kBatch303); }, [&] { fs::remove_all(agency_303); }) - office.start_up;
  const std::size_t files_303 = count_files(agency_303);
  report("internet batch of 303", batch_303, ("writing the " + std::to_string(files_303) + " files").c_str(),
         plain_writes(agency_303, root / "plain303"));
  std::printf("  (checks: %zu 303 files, %zu annual summaries of exempt declarants)\n", files_303, summaries);

  const double listing = listing_time(program, kListing, office.start_up);
  report("listing of the 111", listing, "LIQRETEN, LIQEMPRE, LISMODEL.TXT",
         raw_listing({office.folder / "LIQRETEN.DBF", office.folder / "LIQEMPRE.DBF"},
                     office.folder / "LISMODEL.TXT", root / "plain"));

  const double panel = listing_time(program, kControlPanel, office.start_up);
  report("control panel", panel, "LIQEMPRE, LISCONTR.TXT",
         raw_listing({office.folder / "LIQEMPRE.DBF"}, office.folder / "LISCONTR.TXT", root / "plain"));
  std::printf("  (checks: %zu batch files, LISMODEL.TXT %ju bytes, LISCONTR.TXT %ju bytes)\n", files,
              static_cast<std::uintmax_t>(fs::file_size(office.folder / "LISMODEL.TXT")),
              static_cast<std::uintmax_t>(fs::file_size(office.folder / "LISCONTR.TXT")));
}

}  // namespace

int main() {
  taxelia::register_models();
  std::string pattern = (fs::temp_directory_path() / "taxbench-office-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) die("cannot make a temporary folder");
  const fs::path root = pattern;
  const fs::path previous = fs::current_path();
  std::printf("page cache warm; each time is the best of 10 runs\n");
  const double empty_start_up = lay(root / "empty", 0).start_up;
  for (int declarants : {99, 998}) measure(root, declarants, empty_start_up);
  fs::current_path(previous);
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
