#include "output/direct_output.h"

#include <filesystem>
#include <string>
#include <system_error>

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

// Whether a model is filed once a year for the whole year: its file carries the year, not a
// period, and its explanation its own caption.
bool filed_for_the_year(const std::string& model) { return model_entry(model).period == Period::Year; }

void show_explanation(const std::string& model, const std::string& number) {
  F_CENTRA(3, 1, 78,
           (filed_for_the_year(model) ? " 1.x.I.- PREPARACION INTERNET FICHERO: MODELO "
                                      : " 1.x.I.- PREPARACION FICHERO INTERNET : MODELO ") +
               model + " ");
  const std::string period = file_name_period(model_entry(model), vars().text("MPERIODO"));
  const std::string file = "\\Aeat\\" + model + "\\" + model + period + "." + number;
  screen().write(6, kTextCol, rt::cp("Con esta opción se prepara el fichero en formato BOE"));
  screen().write(7, kTextCol, file + " del disco servidor del programa");
  screen().write(8, kTextCol, rt::cp("que podrá importar desde la página web :"));
  screen().write(9, kTextCol, std::string(kAgencyAddress) + ",");
  screen().write(10, kTextCol, "\"Presentar y consultar de declaraciones\".");
  int row = 13;
  for (const std::string_view line : model_entry(model).outputs.internet_note)
    screen().write(row++, kTextCol, rt::cp(line));
}

// "¿ PREPARAR ?": true to write the file, false for "-" (or Esc).
bool ask_prepare() {
  bind_key('-', F_SETMENU);
  const bool prepare = ask_answer(rt::cp("¿ PREPARAR ?  [ ]  [-] Salir "), "MPAGINA", " -", kAnswerCol) == " ";
  unbind_key('-');
  return prepare;
}

// Writes the internet file; false (the reason shown) when it could not be written.
bool write_internet_file(const std::string& model, const RecordLayout& record, rt::Table& declaration,
                         const std::string& number) {
  const ModelEntry& entry = model_entry(model);
  const std::string key = declaration.get("PERIODO").text();
  const std::string file = agency_file_name(model, file_name_period(entry, key), number);
  const std::string period = envelope_period(entry, key);
  vars().set("MOPCION", "6");
  vars().set("MINTERNET", "+");
  vars().set("M_DISCO", file);
  show_message("PREPARANDO DATOS EN FICHERO PUENTE -> " + file);
  const std::string failure =
      write_record_file(file, {envelope_open(model, period), envelope_close(model, period)},
                        [&record] { write_model_record(record); });
  if (!failure.empty()) {
    notice("NO SE HA PODIDO GRABAR " + file + " : " + failure, kMessageCol);
    return false;
  }
  // A printable copy left from an earlier preparation of the year's file no longer matches it.
  if (filed_for_the_year(model)) {
    std::error_code ignored;
    std::filesystem::remove(rt::dos_path(agency_folder(model) + model + file_name_period(entry, key) + ".PDF"), ignored);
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

  const std::string model = vars().text("MMODELO");
  const RecordLayout* record = record_of(model);
  const ModelEntry* entry = find_model(model);
  const std::string reason =
      record != nullptr && entry->outputs.not_ready != nullptr ? entry->outputs.not_ready() : std::string();
  if (record == nullptr) {
    not_available();
  } else if (!reason.empty()) {
    notice(reason, kMessageCol);  // the declaration stays finished and pending
  } else {
    const std::string number = declarant_number_3();
    show_explanation(model, number);
    const bool written = !ask_prepare() || write_internet_file(model, *record, declaration, number);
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
