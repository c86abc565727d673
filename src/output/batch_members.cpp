#include "output/batch_members.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "output/record_file.h"
#include "runtime/printer/complete_file.h"
#include "runtime/system/paths.h"
#include "runtime/table/transfer.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/prompts.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

constexpr int kListArea = 10;
constexpr std::size_t kFileNameLength = 11;  // "130221T.005"
constexpr std::size_t kNameInCommand = 9;  // where the name starts in "if exist 130221T.005 call ..."

rt::Variables& vars() { return rt::globals(); }

// Removes a file of the previous batch, named by a line of the list table, when the line
// names one the batches write.
void delete_listed(std::string_view line, std::size_t at, std::string_view model, std::string_view folder) {
  const std::string name = rt::substr(line, at + 1, kFileNameLength);
  if (!is_batch_file_name(name, model)) return;
  std::error_code ignored;
  std::filesystem::remove(rt::dos_path(std::string(folder) + name), ignored);
}

// Opens the list table on the batch's first declaration and, when asked, deletes the files it
// names and empties it. True with the table open in the selected area 10.
bool open_list(std::string_view model, bool internet) {
  const std::string table = std::string(internet ? "INTER" : "PAPEL") + std::string(model);
  rt::Table* open = areas().table(kListArea);
  const bool first = vars().number("MCANTIDEC") == 0;
  if (!first && open != nullptr && areas().alias(kListArea) == table) return true;
  if (!NETUSE(table + ".DBF", true)) {
    notice(rt::cp("FICHERO ") + table + rt::cp(" EN USO EN OTRO PUESTO. Pulse una tecla . . ."), kMessageCol);
    return false;
  }
  if (!first) return true;  // a batch whose list was closed early goes on adding to it
  rt::Table& list = areas().current();
  const bool renew = !internet || vars().text("M_COPIA") == "+";
  if (!renew) return true;
  const std::string folder = internet ? agency_folder(model) : std::string();
  const std::size_t at = internet ? 0 : kNameInCommand;
  for (list.go_top(); !list.eof(); list.skip(1)) delete_listed(list.get("TEXTO").text(), at, model, folder);
  list.zap();
  if (!internet) rt::copy_table(list, rt::dos_path(table + ".BAN"));
  return true;
}

// Adds the line of a declaration whose file was written to the list and, after the batch's
// last declaration, writes the command file (plain paper) and closes the list.
void keep_list(std::string_view model, bool internet, const std::string& name, const std::string& period,
               const std::string& number) {
  areas().select(kListArea);
  rt::Table& list = areas().current();
  const std::string line = internet ? name
                                    : "if exist " + name + " call papelliq " + std::string(model) + " " + period +
                                          " " + number + " " + vars().text("M_COPIA_P");
  list.append_record(list.new_record({{"TEXTO", rt::Value(line)}}));
  if (vars().number("MCANTIDEC") == vars().number("MCANTIDAD") - 1) finish_batch_list();
}

// The batch's last declaration closes the list even when its own file was not written.
void close_list_after_last() {
  if (vars().number("MCANTIDEC") == vars().number("MCANTIDAD") - 1) finish_batch_list();
}

}  // namespace

const ModelEntry* produced_model(std::string_view model) {
  const ModelEntry* entry = find_model(model);
  return entry != nullptr && writes_declarations(*entry) ? entry : nullptr;
}

void finish_batch_list() {
  rt::Table* list = areas().table(kListArea);
  if (list == nullptr) return;
  const std::string name = areas().alias(kListArea);
  if (name.starts_with("PAPEL")) {
    const std::string command_file = name + ".BAT";
    std::string failure;
    if (!rt::write_complete_file(rt::dos_path(command_file), rt::sdf_text(*list), failure))
      notice("NO SE HA PODIDO GRABAR " + command_file + " : " + failure, kMessageCol);
  }
  areas().close(kListArea);
}

bool is_batch_file_name(std::string_view name, std::string_view model) {
  if (name.size() != kFileNameLength || !name.starts_with(model) || model.size() != 3 || name[7] != '.') return false;
  for (std::size_t i = 3; i < 7; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (!std::isdigit(c) && !(c >= 'A' && c <= 'Z') && c != ' ') return false;
  }
  for (std::size_t i = 8; i < kFileNameLength; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

BatchMember F_PAPEL(std::string_view model) {
  const ModelEntry* entry = produced_model(model);
  if (entry == nullptr) throw std::logic_error("F_PAPEL: no record is written for model " + std::string(model));
  const bool internet = vars().text("MINTERNET") == "+";
  const Outputs& outputs = entry->outputs;
  if (!internet && !outputs.paper)
    throw std::logic_error("F_PAPEL: model " + std::string(model) + " is not printed on plain paper");

  const std::string key = rt::substr(vars().text("MPERIODO"), 1, 4);
  const std::string period = file_name_period(*entry, key);
  const std::string number = declarant_number_3();
  const std::string name = std::string(model) + period + "." + number;
  const bool listed = vars().number("MCANTIDEC") > -1;
  if (listed) {
    areas().select(kListArea);
    if (!open_list(model, internet)) return BatchMember::ListInUse;
  }

  const std::string file = internet ? agency_folder(model) + name : name;
  vars().set("M_DISCO", file);
  vars().set("MOPCION", internet ? "6" : "7");
  show_message("GRABANDO DATOS EN FICHERO PUENTE -> " + file);
  const RecordFrame frame = internet ? internet_frame(*entry, key) : RecordFrame{std::string(outputs.paper_prefix), {}};
  const std::string failure = write_record_file(file, frame, [entry] { write_declaration_body(*entry); });
  if (!failure.empty()) {
    notice("EMPRESA " + number + " NO GRABADA: " + failure, kMessageCol);
    if (listed) close_list_after_last();
    return BatchMember::NotWritten;
  }
  if (listed) keep_list(model, internet, name, period, number);
  return BatchMember::Written;
}

}  // namespace taxelia
