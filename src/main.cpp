// taxelia: the program of the office. Parses the command line, takes the terminal and runs
// the entry routine on the working folder.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

#include "app/model_families.h"
#include "app/routines.h"
#include "demo/demo_office.h"
#include "edition/install.h"
#include "runtime/keys/interrupt.h"
#include "runtime/screen/console.h"
#include "runtime/system/paths.h"
#include "runtime/table/error.h"
#include "runtime/terminal/ncurses_backend.h"
#include "shell/liq.h"
#include "shell/migration.h"
#include "shell/host_environment.h"
#include "shell/settings.h"

namespace {

constexpr int kUsageError = 64;  // a mistake on the command line
constexpr int kStartError = 1;   // the program could not start (the message says why)
constexpr int kFatalError = 70;  // an internal fault stopped the program
constexpr int kFarewellMs = 1000;  // how long the farewell stays on the screen

constexpr const char* kUsage =
    "usage: taxelia [--data DIR]      run TAXELIA-22 on the office folder DIR (default: here)\n"
    "       taxelia install DIR       lay the edition's files into DIR\n"
    "       taxelia demo DIR [COUNT]  lay a demo office of COUNT (1..998, default 20) sample\n"
    "                                 declarants into the new folder DIR\n"
    "       taxelia --help | --version\n";

// Filled in by parse; the defaults mean that running with no arguments runs the office in the
// current folder, and the demo count starts from taxelia::DemoOffice's default.
struct Command {
  enum class Kind { Run, Install, Demo, Help, Version } kind = Kind::Run;
  std::filesystem::path folder = ".";
  int declarants = taxelia::DemoOffice{}.declarants;
};

// Returns the exit code so that main can pass it straight back.
int usage_error(const std::string& message) {
  std::fprintf(stderr, "taxelia: %s (see taxelia --help)\n", message.c_str());
  return kUsageError;
}

// Reads the arguments left to right and stops at the first --help, -h or --version, so anything
// after them, even an unknown argument, is ignored. Only one of --data, install and demo is
// accepted. After demo's folder, an argument not beginning with '-' is the count: "demo x 5" gives
// 5, while "demo x install" fails as not a number. On failure error holds the message.
std::optional<Command> parse(int argc, char** argv, std::string& error) {
  Command cmd;
  bool folder_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      cmd.kind = Command::Kind::Help;
      return cmd;
    }
    if (arg == "--version") {
      cmd.kind = Command::Kind::Version;
      return cmd;
    }
    if (arg == "--data" || arg == "install" || arg == "demo") {
      if (folder_given) {
        error = "the folder is given twice";
        return std::nullopt;
      }
      // An empty folder argument is refused, but one starting with '-', such as --help, is still
      // taken as the folder.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = arg + " needs a folder";
        return std::nullopt;
      }
      if (arg == "install") cmd.kind = Command::Kind::Install;
      if (arg == "demo") cmd.kind = Command::Kind::Demo;
      cmd.folder = argv[++i];
      folder_given = true;
      if (arg == "demo" && i + 1 < argc && argv[i + 1][0] != '-') {
        const std::string count = argv[++i];
        // The length and digit checks come first, so std::stoi never sees text it would reject or
        // overflow on; "0" and "999" pass them and are refused by the range.
        if (count.empty() || count.size() > 3 || count.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(count) < 1 || std::stoi(count) > 998) {
          error = "the number of demo declarants must be 1 to 998, not '" + count + "'";
          return std::nullopt;
        }
        cmd.declarants = std::stoi(count);
      }
      continue;
    }
    error = "unknown argument '" + arg + "'";
    return std::nullopt;
  }
  return cmd;
}

// Each failure before the terminal is taken is printed directly and gives kStartError; from the
// chdir on, the office folder is the process's current directory.
int run(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    std::fprintf(stderr, "taxelia: no existe la carpeta de la oficina %s\n", folder.c_str());
    return kStartError;
  }
  if (::chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "taxelia: no se puede trabajar en %s: %s\n", folder.c_str(), std::strerror(errno));
    return kStartError;
  }
  if (const auto refused = taxelia::apply_host_environment()) {
    std::fprintf(stderr, "taxelia: %s\n", refused->c_str());
    return kStartError;
  }
  // current_path after the chdir turns a relative folder such as "." into an absolute one.
  rt::set_working_folder(std::filesystem::current_path());
  std::unique_ptr<rt::NcursesBackend> terminal;
  try {
    terminal = std::make_unique<rt::NcursesBackend>(taxelia::kProgramName);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "taxelia: %s\n", e.what());
    return kStartError;
  }
  // From here until the reset below, the console draws through this terminal.
  rt::console().set_backend(terminal.get());
  taxelia::register_models();
  rt::catch_interrupts();
  taxelia::connect_routines();
  std::string failure;
  // kFatalError stays only when the fault is an exception other than the three kinds of start
  // failure caught below; those give kStartError.
  int code = kFatalError;
  int signal = 0;
  try {
    code = taxelia::LIQ();
    if (code == 0) rt::console().inkey(kFarewellMs);  // the farewell stays readable; a key ends it
  } catch (const rt::Interrupted& interrupted) {
    signal = interrupted.signal;
  } catch (const taxelia::SettingsError& e) {
    failure = e.what();
    code = kStartError;
  } catch (const taxelia::MigrationError& e) {  // the new edition could not be prepared
    failure = e.what();
    code = kStartError;
  } catch (const rt::TableError& e) {  // a table or index that cannot be used
    failure = e.what();
    code = kStartError;
  } catch (const std::exception& e) {
    failure = std::string("fallo interno: ") + e.what();
  }
  // The console is detached before the terminal it points to is destroyed.
  rt::console().set_backend(nullptr);
  terminal.reset();  // the terminal is restored before anything is printed
  // The signal is acted on only once the terminal is restored, and before any failure message is
  // printed.
  if (signal != 0) rt::end_by_signal(signal);
  if (!failure.empty()) std::fprintf(stderr, "taxelia: %s\n", failure.c_str());
  return code;
}

}  // namespace

// install and demo work on their folder without the terminal and report failure through error;
// only the plain run takes the terminal.
int main(int argc, char** argv) {
  std::string error;
  const auto cmd = parse(argc, argv, error);
  if (!cmd) return usage_error(error);
  switch (cmd->kind) {
    case Command::Kind::Help:
      std::fputs(kUsage, stdout);
      return 0;
    case Command::Kind::Version:
      std::puts("TAXELIA-22 1.5w64");
      return 0;
    case Command::Kind::Install: {
      if (taxelia::install_edition(cmd->folder, error)) return 0;
      std::fprintf(stderr, "taxelia: %s\n", error.c_str());
      return kStartError;
    }
    case Command::Kind::Demo: {
      if (taxelia::lay_demo_office(cmd->folder, {.declarants = cmd->declarants}, error)) return 0;
      std::fprintf(stderr, "taxelia: %s\n", error.c_str());
      return kStartError;
    }
    case Command::Kind::Run:
      break;
  }
  return run(cmd->folder);
}
