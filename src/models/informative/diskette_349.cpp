// Print option 5: a finished intra-community operators' return on the diskette in drive A:,
// with its cover, and the command the launcher runs the agency's validator with once the
// program has ended (exit code 6).
#include <filesystem>
#include <system_error>

#include "models/informative/m349.h"
#include "models/informative/operators_keys.h"
#include "output/declaration_lookup.h"
#include "output/print_menu_parts.h"
#include "output/record_file.h"
#include "runtime/form/picture.h"
#include "runtime/printer/complete_file.h"
#include "runtime/screen/console.h"
#include "runtime/system/exit.h"
#include "runtime/system/paths.h"
#include "runtime/table/transfer.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/pickers.h"
#include "shell/prompts.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

namespace fs = std::filesystem;

constexpr int kValidateExitCode = 6;  // the launcher runs the validator on the diskette
constexpr int kListArea = 10;
constexpr int kMarkAnswerCol = 54;
constexpr std::string_view kDeclarationFile = "A:CE2022.";
constexpr std::string_view kCoverFile = "A:CARATULA.";
constexpr std::string_view kCommandFile = "DISCO349.BAT";

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }
int declarant_number() { return static_cast<int>(vars().number("MNUMERO")); }

void show_title() { show_caption(" 2.5.- MODELO 349 EN DISQUETE "); }

void show_warning_text() {
  int row = 8;
  for (const char* line : {"¡ ATENCION ! con esta opción se preparará", "             el modelo 349 a verificar y",
                           "             se grabará en un disquete el", "             fichero \"CE2022\" conteniendo",
                           "             los datos de la declaración.", "",
                           "¡IMPORTANTE! coloque un disquete formateado", "             y libre en la disquetera \"A:\""})
    screen().write(row++, 17, rt::cp(line));
}

// Tells why the declarant cannot be prepared, gives it back and waits for a key.
void refuse(std::string_view why) {
  release_declarant();
  notice(rt::cp(why), kMessageCol);
}

// The one line of the validation command for the declarant.
std::string validation_line() {
  return "if exist A:CE2022 VS349 /E:A:CE2022 /R:\\TAXEL22\\349ERROR." + declarant_number_3() + " /A:A:CARATULA";
}

// The batch list table of the diskette emptied, given the validation line, and written as the
// command file of the working folder; "" when written, otherwise why not.
std::string write_command_file() {
  const int selected = areas().selected();
  areas().select(kListArea);
  if (!NETUSE("DISCO349.DBF", true)) {
    areas().select(selected);
    return "FICHERO DISCO349 EN USO EN OTRO PUESTO";
  }
  rt::Table& list = areas().current();
  list.zap();
  list.append_record(list.new_record({{"TEXTO", rt::Value(validation_line())}}));
  std::string failure;
  if (!rt::write_complete_file(rt::dos_path(kCommandFile), rt::sdf_text(list), failure))
    failure = "NO SE HA PODIDO GRABAR " + std::string(kCommandFile) + " : " + failure;
  areas().close(kListArea);
  areas().select(selected);
  return failure;
}

// The cover and the declaration's file on drive A:, then the command file; "" when all three
// are written, otherwise why not. Drive A: must be there: a missing one is never made. A
// preparation that fails leaves no diskette file that does not belong with the other.
std::string prepare_diskette(rt::Table& declarant) {
  const fs::path drive = rt::diskette_folder();
  std::error_code error;
  if (!fs::is_directory(drive, error)) return "LA UNIDAD A: (" + drive.string() + ") NO EXISTE";
  vars().set("MOPCION", "5");
  std::string failure = write_record_file(kCoverFile, {}, [&declarant] {
    PrinterSink sink;
    sink.write(cover_record_349(declarant));
    sink.end_line();
  });
  if (failure.empty()) {
    show_message("GRABANDO DATOS EN FICHERO -> " + rt::alltrim(kDeclarationFile));
    failure = write_record_file(kDeclarationFile, {}, [] { write_declaration_body(model_entry("349")); });
  }
  if (failure.empty()) failure = write_command_file();
  if (!failure.empty()) {
    for (std::string_view name : {kCoverFile, kDeclarationFile}) fs::remove(rt::dos_path(name), error);
    return failure;
  }
  rt::Table& lines = *areas().find("OPERA");
  const OperatorTotals totals = count_operators(lines, declarant_number());
  const int records = 1 + totals.operations() + totals.rectifications();
  screen().write(19, 17, "Total registros incluidos en el disquete : ");
  screen().write(19, 60, rt::transform(rt::Value(records), "9,999"));
  return {};
}

}  // namespace

void F_DISCODEC() {
  vars().set("MCLASE", rt::cp("OPERACIONES INTRACOMUNITARIAS (349: DECLARACION)"));
  vars().set("MAREA", model_entry("349").area);
  const std::string quarterly_key = period_key(Period::Quarter);
  bool prepared = false;
  while (!prepared) {
    vars().set("MPERIODO", quarterly_key);
    areas().select(kDeclarantArea);
    show_title();
    vars().set("MMENSAJE", "ELIJA EMPRESA A PREPARAR");
    const std::string picked = F_RENTA();
    if (picked == "+" || picked == "-") {
      vars().set("MNUMERO", 0);
      break;
    }
    rt::Table& declarant = areas().current();
    rt::Table* lines = areas().find("OPERA");
    if (lines == nullptr || !seek_first_operator(*lines, declarant_number())) {
      refuse(" ¡ DECLARACION NO ACTIVADA ! No se puede continuar ...");
      continue;
    }
    // The period the declarant files by: its month when its letters make it a monthly filer.
    rt::Table* declaration = find_declarant_declaration(quarterly_key);
    const std::string state = declaration != nullptr ? rt::alltrim(declaration->get("ESTADO").text()) : "";
    if (state != "-" && state != "+") {
      refuse(" ¡ DECLARACION INACABADA ! No se puede continuar ...");
      continue;
    }
    screen().write(5, 43, "ESTADO DE IMPRESION : " + std::string(state == "-" ? "PENDIENTE" : "IMPRESA  "));
    show_warning_text();
    const bool go_on = ask_answer(rt::cp("¿ CONTINUAR ?  [ ]  [-] No / ¡ PREPARE IMPRESORA Y DISQUETE !"), "MCORRECTO",
                                  " -", 20) != "-";
    if (go_on) {
      areas().select(static_cast<int>(vars().number("MAREA")));
      const std::string failure = prepare_diskette(declarant);
      if (!failure.empty()) {
        refuse("DISQUETE NO PREPARADO: " + failure);
        continue;
      }
    }
    const bool printed = ask_mark_printed(rt::cp("¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?"), kMarkAnswerCol);
    areas().select(static_cast<int>(vars().number("MAREA")));
    RECLOCK(0);
    declaration->put("ESTADO", rt::Value(printed ? "+ " : "- "));
    declaration->unlock();
    flush_if_asked();
    release_declarant();
    prepared = go_on;
  }
  areas().select(kDeclarantArea);
  if (!prepared) return;
  show_message("IMPRIMIENDO PAPEL BLANCO EN IMPRESORA LASER ...");
  areas().close_all();
  throw rt::ProgramExit{kValidateExitCode};
}

}  // namespace taxelia
