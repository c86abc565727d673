#include "output/direct_output.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "edition/edition.h"
#include "output/batch_members.h"
#include "shell/prompts.h"
#include "output/record_file.h"
#include "runtime/form/getlist.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/system/paths.h"
#include "runtime/system/viewer.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/app_state.h"
#include "shell/locking.h"
#include "shell/menus.h"
#include "shell/pickers.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

constexpr int kTextCol = 10;
constexpr int kMarkAnswerCol = 54;
constexpr std::string_view kAgencyAddress = "https://sede.agenciatributaria.gob.es";

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }

// A return that sums up the year's periodic returns in one record (not a list model's file):
// its explanation words its caption its own way, and its file may have left a printable copy.
bool annual_summary(const ModelEntry& model) { return model.annual && model.record_file == nullptr; }

// The explanation of an internet file: where it is written and where the agency takes it.
void show_internet_explanation(const ModelEntry& model, const std::string& period, const std::string& number) {
  const std::string code(model.code);
  const std::string file = "\\Aeat\\" + code + "\\" + code + period + "." + number;
  F_CENTRA(3, 1, 78,
           (annual_summary(model) ? " 1.x.I.- PREPARACION INTERNET FICHERO: MODELO " : " 1.x.I.- PREPARACION FICHERO INTERNET : MODELO ") +
               code + " ");
  screen().write(6, kTextCol, rt::cp("Con esta opción se prepara el fichero en formato BOE"));
  screen().write(7, kTextCol, file + " del disco servidor del programa");
  screen().write(8, kTextCol, rt::cp("que podrá importar desde la página web :"));
  screen().write(9, kTextCol, std::string(kAgencyAddress) + ",");
  screen().write(10, kTextCol, "\"Presentar y consultar de declaraciones\".");
  int row = 13;
  for (const std::string_view line : model.outputs.internet_note) screen().write(row++, kTextCol, rt::cp(line));
}

// The explanation of a list model's file for the agency's import program.
void show_import_explanation(const ModelEntry& model, const std::string& period, const std::string& number) {
  const std::string code(model.code);
  F_CENTRA(3, 1, 78, " 1.x.I.- PREPARACION FICHERO BOE : MODELO " + code + " ");
  screen().write(6, kTextCol, rt::cp("Con esta opción se prepara el fichero en formato BOE"));
  const std::string name = "con nombre " + code + period + ".";
  screen().write(8, kTextCol, name + number + " que " + rt::cp("podrá imprimir desde el"));
  screen().write(10, kTextCol, "programa Plataforma Informativas Aeat, mediante el icono");
  screen().write(12, kTextCol, rt::cp("Importación de datos formato BOE y buscando en la carpeta"));
  screen().write(14, kTextCol, "\\Taxel" + std::string(kEditionYear) + "\\Boe" + code + " del disco servidor del programa.");
}

// The file a direct output writes: the internet file ("P"), or a list model's file for the
// agency's import program ("I").
std::string direct_file_name(const ModelEntry& model, const std::string& key, bool for_import) {
  const std::string period = file_name_period(model, key);
  return for_import ? import_file_name(model.code, period, declarant_number_3())
                    : agency_file_name(model.code, period, declarant_number_3());
}

// "¿ PREPARAR ?": true to write the file, false for "-" (or Esc).
bool ask_prepare() {
  bind_key('-', F_SETMENU);
  const bool prepare = ask_answer(rt::cp("¿ PREPARAR ?  [ ]  [-] Salir "), "MPAGINA", " -", kAnswerCol) == " ";
  unbind_key('-');
  return prepare;
}

// The period key of the declaration being produced: its record's, or the entry's for a model
// whose state the declarant record keeps.
std::string period_key(const ModelEntry& model, const rt::Table& declaration) {
  return model.state_in_declarant ? rt::substr(vars().text("MPERIODO"), 1, 4) : declaration.get("PERIODO").text();
}

// Writes the declaration's file; false (the reason shown) when it could not be written.
bool write_direct_file(const ModelEntry& model, const std::string& key, bool for_import) {
  const std::string file = direct_file_name(model, key, for_import);
  vars().set("MOPCION", for_import ? "9" : "6");
  vars().set("MINTERNET", for_import ? "-" : "+");
  vars().set("M_DISCO", file);
  // A list model's record file is written as its batch writes it.
  show_message((model.record_file != nullptr ? "GRABANDO" : "PREPARANDO") + std::string(" DATOS EN FICHERO PUENTE -> ") +
               file);
  const RecordFrame frame = for_import ? RecordFrame{} : internet_frame(model, key);
  const std::string failure = write_record_file(file, frame, [&model] { write_declaration_body(model); });
  if (!failure.empty()) {
    notice("NO SE HA PODIDO GRABAR " + file + " : " + failure, kMessageCol);
    return false;
  }
  // A printable copy left from an earlier preparation of the year's file no longer matches it.
  if (annual_summary(model)) {
    std::error_code ignored;
    std::filesystem::remove(
        rt::dos_path(agency_folder(model.code) + std::string(model.code) + file_name_period(model, key) + ".PDF"), ignored);
  }
  show_message("PREPARANDO PARA PDF ...");
  return true;
}

}  // namespace

void IMPDIREC() {
  const int area = areas().selected();
  rt::Table& declaration = areas().current();
  for (const char* name : {"MCORRECTO", "M_COPIA", "M_COPIA_P"}) vars().set(name, " ");
  vars().set("MINTERNET", "-");
  vars().set("M_DISCO", "");
  vars().set("MCANTIDEC", -1);
  vars().set("MAREA", area);
  restore_menu_background();
  show_declarant_line();
  if (rt::is_blank(vars().text("MMODELO"))) vars().set("MMODELO", rt::alltrim(declaration.get("MODELO").text()));

  const ModelEntry* entry = produced_model(vars().text("MMODELO"));
  const std::string reason =
      entry != nullptr && entry->outputs.not_ready != nullptr ? entry->outputs.not_ready() : std::string();
  if (entry == nullptr) {
    not_available();
  } else if (!reason.empty()) {
    notice(reason, kMessageCol);  // the declaration stays finished and pending
  } else {
    const bool for_import = vars().text("MIMPRESO") == "I" && entry->outputs.import_file;
    const std::string key = period_key(*entry, declaration);
    const std::string period = file_name_period(*entry, key);
    if (for_import)
      show_import_explanation(*entry, period, declarant_number_3());
    else
      show_internet_explanation(*entry, period, declarant_number_3());
    const bool written = !ask_prepare() || write_direct_file(*entry, key, for_import);
    areas().select(area);
    if (written) {
      const bool printed = ask_mark_printed(rt::cp("¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?"), kMarkAnswerCol);
      declaration.put("ESTADO", rt::Value(printed ? "+ " : "- "));
    }
  }
  clear_message();
  vars().set("MMENSAJE", "");
  vars().set("MMODELO", "");
}

void VISUAERR() {
  restore_menu_background();
  const std::string caption = " 1.9.- VISUALIZAR ERRORES IMPRESION PDF ";
  F_CENTRA(3, 1, 78, caption);
  show_declarant_line();
  const std::string number = declarant_number_3();
  bool shown = false;
  for (const ModelEntry& model : catalogue().entries()) {
    if (!model.outputs.paper) continue;
    const std::string name = ".\\PDF\\" + std::string(model.code) + "ERROR." + number;
    const std::filesystem::path file = rt::dos_path(name);
    if (!std::filesystem::is_regular_file(file)) continue;
    shown = true;
    F_CENTRA(3, 1, 78, caption + "MOD. " + std::string(model.code) + " ");
    show_message("Fichero " + name + ". Pulse la tecla [Esc] para Salir");
    std::string error;
    if (!rt::view_file(file, {5, 1, 21, 78}, error)) {
      notice(error, kMessageCol);
    }
  }
  if (!shown) {
    notice(rt::cp("¡ DECLARACIONES SIN ERRORES !. Pulse una tecla ..."), kMessageCol);
  }
  clear_message();
}

}  // namespace taxelia
