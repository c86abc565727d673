/*
 * Builds a demonstration office. lay_demo_office checks the declarant count and that the target is
 * empty or absent. It then lays a whole office in a hidden folder beside the target, named after
 * it and the process id, and renames that folder into place, so the target never holds a partial
 * office. lay_into installs and migrates the edition, saves a settings template with the demo's
 * current quarter, month and instalment, and runs Generator. Generator derives each declarant from
 * its number and appends it and its returns through one Appender per table, whose index is rebuilt
 * once at the end.
 */
#include "demo/demo_office.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "edition/install.h"
#include "edition/settings_template.h"
#include "edition/table_registry.h"
#include "runtime/memfile/memfile.h"
#include "runtime/system/paths.h"
#include "runtime/table/table.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "shell/migration.h"
#include "shell/tax_id_rules.h"

namespace taxelia {
namespace {

namespace fs = std::filesystem;

// Names, trades and towns are picked by an index modulo each array's size, so a given count of
// declarants always gives the same office.
constexpr std::array<std::string_view, 12> kSurnames = {"GARCIA", "MARTINEZ", "LOPEZ", "SANCHEZ", "PEREZ", "GOMEZ",
                                                        "MARTIN", "JIMENEZ", "RUIZ", "HERNANDEZ", "DIAZ", "MORENO"};
constexpr std::array<std::string_view, 10> kGivenNames = {"ANTONIO", "MARIA", "JOSE", "CARMEN", "MANUEL",
                                                          "ISABEL", "FRANCISCO", "LUCIA", "JAVIER", "PILAR"};
constexpr std::array<std::string_view, 8> kTrades = {"CONSTRUCCIONES", "TRANSPORTES", "TALLERES", "DISTRIBUCIONES",
                                                     "ASESORES", "INSTALACIONES", "HOSTELERIA", "COMERCIAL"};
constexpr std::array<std::string_view, 6> kTowns = {"VALENCIA", "ALICANTE", "CASTELLON", "GANDIA", "ELCHE", "SAGUNTO"};

// The obligation letters, in turns: between them every letter of every field.
constexpr std::array<std::string_view, 10> kWithholding = {"A", "AC", "ACE", "B", "BD", "BDF", "AD", "BC", "AE", "BF"};
constexpr std::array<std::string_view, 10> kVat = {"A", "B", "C", "D", "AE", "AG", "AH", "BF", "DE", "CF"};

constexpr std::string_view kYear = "22";
// The demo's current periods: quarter 4, month 12 and instalment 3 of year 22. They also go into
// the settings template.
constexpr int kCurrentQuarter = 4, kCurrentMonth = 12, kCurrentInstalment = 3;

bool has(std::string_view letters, char letter) { return letters.find(letter) != std::string_view::npos; }

// The withholding returns and their letters: quarterly, monthly.
struct WithholdingModel {
  std::string_view model;
  char quarterly, monthly;
};
// When a declarant holds both letters of a model, add files that model quarterly.
constexpr std::array<WithholdingModel, 3> kWithholdingModels = {{{"111", 'A', 'B'}, {"115", 'C', 'D'}, {"123", 'E', 'F'}}};

// A table of the office opened with its first index, to which whole records are appended.
class Appender {
 public:
  // Only the first index of the table's spec is attached, and that is the index finish rebuilds.
  Appender(const fs::path& folder, std::string_view name) {
    const TableSpec& spec = table_spec(name);
    table_ = std::make_unique<rt::Table>(folder / (spec.name + ".DBF"), rt::Access::Exclusive);
    table_->add_index(folder / spec.indexes.front().file, spec.indexes.front().expression);
  }
  Appender(const Appender&) = delete;
  Appender& operator=(const Appender&) = delete;

  void add(std::initializer_list<std::pair<std::string_view, rt::Value>> values) {
    // A record starts as all blanks, so every field that is not named keeps a blank value.
    std::string record(table_->record_length(), ' ');
    for (const auto& [name, value] : values) {
      const rt::Field& f = table_->field(table_->field_pos(name));
      // Each named value is encoded at its field's offset in the record buffer, in that field's
      // format.
      rt::encode_field(f, value, record.data() + f.offset, table_->name());
    }
    // A failed append throws; lay_demo_office then removes the laying folder and reports the
    // message.
    if (!table_->append_record(record)) throw std::runtime_error(table_->name() + " is locked by another program");
  }
  // The index is written again whole, as the maintenance option leaves it: the entries
  // appended one by one would otherwise be taken in again at every start.
  void finish() {
    table_->unlock();
    table_->reindex();
    table_->flush();
  }

 private:
  std::unique_ptr<rt::Table> table_;
};

// A valid identifier from a candidate: the program's own check completes its control.
std::string tax_id(std::string candidate) {
  // When the verdict carries no value, the candidate itself is used.
  const TaxIdVerdict verdict = check_tax_id(candidate);
  return verdict.value.value_or(candidate);
}

struct Declarant {
  int number = 0;
  bool legal = false;
  std::string name, id, withholding, instalments, vat, company;
};

// The summary of the year's work income and fees is due from the 111 filers.
bool files_190(const Declarant& d) { return has(d.withholding, 'A') || has(d.withholding, 'B'); }

Declarant make_declarant(int number) {
  // The index is the number less one, so declarant 1 takes the first entry of every array.
  const auto i = static_cast<std::size_t>(number - 1);
  Declarant d;
  d.number = number;
  // Every third declarant (3, 6, 9, ...) is a legal person, with a company letter and no
  // instalments; the others take instalment letters A and B in turns.
  d.legal = i % 3 == 2;
  const std::string_view surname = kSurnames[i % kSurnames.size()];
  if (d.legal) {
    d.name = std::string(kTrades[i % kTrades.size()]) + " " + std::string(surname) + " S.L.";
    // Declarant 3 gives 4600000 + 21, so the candidate is "B46000210" before tax_id completes its
    // control.
    d.id = tax_id("B" + rt::padl(std::to_string(4600000 + number * 7), 7, '0') + "0");
    d.company = "A";
  } else {
    // The second surname follows a slower cycle: declarant 1 gives "GARCIA GOMEZ ANTONIO".
    d.name = std::string(surname) + " " + std::string(kSurnames[(i / 3 + 5) % kSurnames.size()]) + " " +
             std::string(kGivenNames[i % kGivenNames.size()]);
    // Declarant 1 gives 20000000 + 104729 = 20104729. The modulo keeps the sum below 90000000, so
    // the candidate always has eight digits.
    d.id = tax_id(std::to_string(20000000 + number * 104729 % 70000000));
    d.instalments = i % 2 == 0 ? "A" : "B";
  }
  d.withholding = kWithholding[i % kWithholding.size()];
  d.vat = kVat[i % kVat.size()];
  return d;
}

// The periods of a declaration due up to the current one: quarters, months or instalments.
std::vector<std::string> periods(char kind) {
  std::vector<std::string> out;
  // 'T' runs to quarter 4, 'P' to instalment 3, and any other kind to month 12.
  const int last = kind == 'T' ? kCurrentQuarter : kind == 'P' ? kCurrentInstalment : kCurrentMonth;
  for (int n = 1; n <= last; ++n)
    out.push_back(std::string(kYear) + (kind == 'M' ? rt::padl(std::to_string(n), 2, '0') : std::to_string(n) + kind));
  return out;
}

class Generator {
 public:
  Generator(const fs::path& folder, const DemoOffice& demo)
      : demo_(demo), declarants_(folder, "LIQEMPRE"), withholding_(folder, "LIQRETEN"),
        instalments_(folder, "LIQFRACC"), vat_(folder, "LIQIVA"), company_(folder, "LIQSOCIE") {}

  void run() {
    for (int n = 1; n <= demo_.declarants; ++n) add(make_declarant(n));
    // The indexes are rebuilt only after every declarant has been added.
    for (Appender* t : {&declarants_, &withholding_, &instalments_, &vat_, &company_}) t->finish();
  }

 private:
  // Earlier periods are printed; the current one in turn unfinished, pending and printed.
  std::string state(int number, std::string_view model, bool current) {
    // Every period before the current one is printed; with current_pending, every current period
    // is unfinished-pending "- ".
    if (!current) return "+ ";
    if (demo_.current_pending) return "- ";
    static constexpr std::array<const char*, 3> kStates = {"  ", "- ", "+ "};
    // Otherwise the state turns with the number and the model's third digit: declarant 1 and model
    // "111" give (1 + 1) % 3 = 2, so "+ ".
    return kStates[static_cast<std::size_t>(number + model[2] - '0') % kStates.size()];
  }

  void add(const Declarant& d) {
    // The town is chosen by the number rather than the index: declarant 1 is in ALICANTE.
    const auto town = kTowns[static_cast<std::size_t>(d.number) % kTowns.size()];
    // CODIGADM is "46" and the number modulo 100 in three digits, so declarant 7 gives "46007".
    // ESTADO carries a state only for declarants who file the 190.
    declarants_.add({{"NUMERO", d.number},
                     {"NOMBRE", d.name},
                     {"NIF", d.id},
                     {"JURIDICA", d.legal ? "+" : " "},
                     {"LETRAS", d.name.substr(0, 4)},
                     {"DELEG", "VALENCIA"},
                     {"ADMIN", std::string(town)},
                     {"CODIGADM", "46" + rt::padl(std::to_string(d.number % 100), 3, '0')},
                     {"CODIGVIA", "CL"},
                     {"NOMBRVIA", "MAYOR"},
                     {"NUMERVIA", std::to_string(d.number % 150 + 1)},
                     {"TELEFONO", "96" + rt::padl(std::to_string(d.number * 7919 % 10000000), 7, '0')},
                     {"MUNIC", std::string(town)},
                     {"PROVI", d.number % 2 == 0 ? "VALENCIA" : "ALICANTE"},
                     {"CODIGPOS", d.number % 2 == 0 ? "46001" : "03001"},
                     {"ACTIV1", d.legal ? "COMERCIO AL POR MENOR" : "SERVICIOS PROFESIONALES"},
                     {"ACTIVCLA1", d.legal ? "1" : "2"},
                     {"RETENCION", d.withholding},
                     {"FRACCIONA", d.instalments},
                     {"IVA", d.vat},
                     {"SOCIEDAD", d.company},
                     {"ESTADO", files_190(d) ? state(d.number, "190", true) : "  "}});
    for (const auto& w : kWithholdingModels) {
      if (!has(d.withholding, w.quarterly) && !has(d.withholding, w.monthly)) continue;
      // The last period of the list is the current one, which decides its state.
      const auto all = periods(has(d.withholding, w.quarterly) ? 'T' : 'M');
      for (const auto& period : all) add_withholding(d.number, w.model, period, period == all.back());
    }
    // Instalment letter A files the 130 and B the 131, both by quarter.
    if (!d.instalments.empty()) add_keyed(instalments_, d.number, d.instalments == "A" ? "130" : "131", 'T');
    // Only the first VAT letter chooses a quarterly or monthly 303; every kVat entry begins with
    // A, B, C or D, so each declarant files one of the two.
    if (has("AD", d.vat[0])) add_keyed(vat_, d.number, "303", 'T');
    if (has("BC", d.vat[0])) add_keyed(vat_, d.number, "303", 'M');
    // Company returns 202 go by the instalment periods 1P to 3P.
    if (!d.company.empty()) add_keyed(company_, d.number, "202", 'P');
  }

  void add_keyed(Appender& table, int number, const char* model, char kind) {
    const auto all = periods(kind);
    for (const auto& period : all)
      table.add({{"PERIODO", period}, {"MODELO", model}, {"EMPRESA", number}, {"ESTADO", state(number, model, period == all.back())}});
  }

  // Work income and, for the 111, professional fees; 115 rents and 123 capital income.
  void add_withholding(int number, std::string_view model, const std::string& period, bool current) {
    // The base is 1200 plus ten times a residue below 900. Declarant 1 in "221T" gives (37 + 11) %
    // 900 = 48, so a base of 1680.
    const double base = 1200.0 + (number * 37 + std::stoi(period.substr(2, 1)) * 11) % 900 * 10.0;
    // The 111 withholds at 15% and the others at 19%: 1680 at 15% gives 252.00.
    const double rate = model == "111" ? 0.15 : 0.19;
    const double withheld = rt::round_half_away(base * rate, 2);
    const std::string st = state(number, model, current);
    if (model == "111") {
      // The 111 also gets one professional-fees line on a quarter of the base, at the same rate.
      withholding_.add({{"PERIODO", period}, {"MODELO", std::string(model)}, {"EMPRESA", number}, {"ESTADO", st},
                        {"TRADINSUJ", 1 + number % 4}, {"TRADINBAS", base}, {"TRADINRET", withheld},
                        {"PRODINSUJ", 1}, {"PRODINBAS", base / 4}, {"PRODINRET", rt::round_half_away(base / 4 * rate, 2)}});
    } else {
      withholding_.add({{"PERIODO", period}, {"MODELO", std::string(model)}, {"EMPRESA", number}, {"ESTADO", st},
                        {"TRADINSUJ", 1}, {"TRADINBAS", base}, {"TRADINRET", withheld}});
    }
  }

  DemoOffice demo_;
  Appender declarants_, withholding_, instalments_, vat_, company_;
};

// A path that exists but is not a directory is neither empty nor missing, so the laying is
// refused.
bool empty_or_missing(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(folder, ec)) return true;
  return fs::is_directory(folder, ec) && fs::is_empty(folder, ec);
}

// The office is laid in a hidden folder beside its own, named after it and the laying program
// (".TAXEL22.demo-<pid>"), and moved into place whole: an office folder is never seen half laid.
constexpr std::string_view kLayingMark = ".demo-";

fs::path laying_folder(const fs::path& folder) {
  // For a target /x/OFFICE and process 4242, the laying folder is /x/.OFFICE.demo-4242.
  return folder.parent_path() / ("." + folder.filename().string() + std::string(kLayingMark) + std::to_string(::getpid()));
}

// Removes what a laying of the same office that was stopped left beside it (its program is gone).
void remove_stopped_layings(const fs::path& folder) {
  const std::string prefix = "." + folder.filename().string() + std::string(kLayingMark);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    // Only names with the exact prefix and a non-empty, all-digit remainder are candidates.
    if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
    const std::string pid = name.substr(prefix.size());
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    // kill with signal 0 only probes: success or EPERM means the process exists, so its folder is
    // left alone.
    if (::kill(static_cast<pid_t>(std::stol(pid)), 0) == 0 || errno == EPERM) continue;  // still laying
    fs::remove_all(entry.path(), ec);
  }
}

// Forces a folder's names to disk.
void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // If the folder cannot be opened the sync is skipped, and fsync's result is ignored.
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

void lay_into(const fs::path& folder, const DemoOffice& demo) {
  std::string error;
  // Any failure in this function throws, so lay_demo_office removes the whole laying folder.
  if (!install_edition(folder, error)) throw std::runtime_error(error);
  rt::set_working_folder(folder);
  migrate_edition();
  rt::Variables settings = settings_template();
  // The settings take the forms "4T", "12" and "3P" for the current quarter, month and instalment.
  settings.set("MMEMTRIM", std::to_string(kCurrentQuarter) + "T");
  settings.set("MMEMMES", std::to_string(kCurrentMonth));
  settings.set("MMEMSOCI", std::to_string(kCurrentInstalment) + "P");
  // The template with the demo's period, which the first start takes as the settings file.
  if (!rt::save_memfile(folder / "LIQMEMOR.RES", settings, "MMEM", error)) throw std::runtime_error(error);
  Generator(folder, demo).run();
  // The folder's entries are synced before the rename, so the contents are on disk when the folder
  // appears in place.
  sync_folder(folder);
}

}  // namespace

bool lay_demo_office(const fs::path& given, const DemoOffice& demo, std::string& error) {
  // The count is checked before anything touches the disk.
  if (demo.declarants < 1 || demo.declarants > 998) {
    error = "a demo office holds 1 to 998 declarants";
    return false;
  }
  fs::path folder = fs::absolute(given).lexically_normal();
  // A path given with a trailing slash normalizes to an empty filename, and its parent is the real
  // target.
  if (folder.filename().empty()) folder = folder.parent_path();
  if (!empty_or_missing(folder)) {
    error = "the folder " + given.string() + " is not empty; a demo office is laid into a new folder";
    return false;
  }
  const fs::path laying = laying_folder(folder);
  std::error_code ec;
  try {
    // The parent is created first, since the laying folder is made beside the target.
    fs::create_directories(folder.parent_path());
    remove_stopped_layings(folder);
    // A folder left under this same process id is cleared before laying.
    fs::remove_all(laying);
    lay_into(laying, demo);
    fs::rename(laying, folder);  // over an empty folder, or where there was none
    // Syncing the parent makes the rename itself durable.
    sync_folder(folder.parent_path());
  } catch (const std::exception& e) {
    // The cleanup uses an error code, so it cannot throw from inside the handler.
    fs::remove_all(laying, ec);
    error = std::string("the demo office could not be laid: ") + e.what();
    return false;
  }
  // Only after a successful rename does the working folder point at the final office; during
  // laying it pointed at the laying folder.
  rt::set_working_folder(folder);
  return true;
}

}  // namespace taxelia
