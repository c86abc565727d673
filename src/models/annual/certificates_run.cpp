#include "models/annual/certificates_run.h"

#include <numeric>
#include <string>

#include "listings/listing_output.h"
#include "output/print_menu_parts.h"
#include "runtime/form/getlist.h"
#include "runtime/form/picture.h"
#include "runtime/keys/keys.h"
#include "runtime/printer/printer.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/prompts.h"
#include "shell/range_prompt.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"
#include "shell/text_view.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }
rt::Printer& device() { return rt::printer(); }
int number(std::string_view var) { return static_cast<int>(vars().number(var)); }

// The labels of the dialog stand at column 2 under the declarant limits, their fields one
// column after the labels.
constexpr int kLabelCol = 2;
constexpr int kFieldCol = 29;
constexpr int kRefusalRow = 19;

// ESC "C": the page length in lines follows as one byte.
constexpr std::string_view kPageLength = "\x1B" "C";

// Tells the operator what went wrong and waits for a key.
void report(std::string_view failure) { notice(failure, kMessageCol); }

void blank_row(int row) { screen().write(row, 1, std::string(78, ' ')); }

// The declarant limits, then the payee or landlord limits, until neither pair is reversed.
bool ask_limits() {
  for (;;) {
    if (!ask_declarant_range()) return false;
    screen().write(13, kLabelCol, rt::cp("Desde Perceptor Número  : "));
    F_GET(13, kFieldCol, "MPERCEINI", "9,999");
    screen().write(14, kLabelCol, rt::cp("Hasta     \"       \"     : "));
    F_GET(14, kFieldCol, "MPERCEFIN", "9,999");
    if (!read_fields()) return false;
    blank_row(kRefusalRow);
    if (number("MPERCEINI") <= number("MPERCEFIN")) return true;
    alert();
    screen().write(kRefusalRow, kLabelCol, rt::cp("¡ LIMITES NO VALIDOS !"));
  }
}

bool ask_type(const CertificateDialog& dialog) {
  show_message(rt::cp(dialog.type_help));
  screen().write(16, kLabelCol, rt::cp("Tipo de Certificado     : "));
  const std::string types(dialog.types);
  F_GET(16, kFieldCol, "MTIPOIMPRE", "9", {}, [types] { return F_MENU(vars().text("MTIPOIMPRE"), types); });
  const bool read = read_fields();
  clear_message();
  return read;
}

// Shows the counts and asks the maximum of declarants to print; false on Esc.
bool ask_maximum(int declarants, int certificates) {
  show_message(rt::cp("Empresas para imprimir entre límites = ") + rt::transform(rt::Value(declarants), "999") +
               "; Certificados = " + rt::transform(rt::Value(certificates), "9,999"));
  vars().set("MCANTIDAD", declarants);
  screen().write(kRefusalRow, kLabelCol, rt::cp("Cant.Máx.Empr.a Imprimir: "));
  F_GET(kRefusalRow, kFieldCol, "MCANTIDAD", "999", {}, [declarants] {
    const int n = number("MCANTIDAD");
    return n >= 0 && n <= declarants;
  });
  return read_fields();
}

std::string ask_go_ahead() {
  const std::string paper = vars().text("MTIPOIMPRE") == "0" ? "HOJAS EN BLANCO" : "IMPRESO CONTINUO";
  const std::string answer =
      ask_answer(rt::cp("¿ IMPRIMIR ?  [ ]  [+] Revisar / [-] Salir  PREPARE : ") + paper, "MCORRECTO", " +-", kAnswerCol);
  clear_message();
  return answer;
}

void show_printing() {
  show_message("IMPRIMIENDO CERTIFICADOS DE " + rt::str(vars().number("MNUMERO"), 3) + " " +
               rt::rtrim(vars().text("MNOMBRE")));
}

// The print loop: the selection walked again, each declarant counted when it got at least one
// certificate, up to the maximum; "-" while the printer is not ready ends it at once.
void print_selection(const CertificateDialog& dialog) {
  CertificateOutput output(dialog.file_name);
  if (!output.open()) return;
  rt::Table& declarants = *areas().table(kDeclarantArea);
  vars().set("MCANTIDEC", 0);
  for (const DeclarantCertificates& chosen : dialog.select()) {
    if (number("MCANTIDEC") >= number("MCANTIDAD")) break;
    if (!declarants.seek(rt::Value(chosen.declarant))) continue;
    vars().set("MNUMERO", chosen.declarant);
    vars().set("MNOMBRE", declarants.get("NOMBRE").text());
    vars().set("MSUMHOJA", 0);
    show_printing();
    const bool go_on = dialog.print(output);
    if (number("MSUMHOJA") > 0) vars().set("MCANTIDEC", number("MCANTIDEC") + 1);
    if (!go_on) {
      vars().set("MCANTIDEC", number("MCANTIDAD"));
      break;
    }
  }
  output.close();
}

}  // namespace

bool read_fields() {
  vars().set("M_ULTIMA_T", 0);
  bind_key(rt::key::kEsc, F_SETVALID);
  rt::getlist().read();
  unbind_key(rt::key::kEsc);
  return vars().number("M_ULTIMA_T") != rt::key::kEsc;
}

int page_lines(int form_lines) {
  return vars().text("MTIPOIMPRE") == "0" ? number("MLONG") : form_lines;
}

bool CertificateOutput::open() {
  const bool opened = listing_to_file() ? device().open_file(file_name_, rt::Printer::Replace::AtOnce)
                                        : device().close_file();  // any print file ended: the printer
  if (!opened) {
    const std::string failure = device().error();
    if (listing_to_file()) (void)device().close_file();  // back to the printer; nothing was written
    report(failure);
    return false;
  }
  device().set_position(0, 0);
  return true;
}

bool CertificateOutput::alignment_test(int lines) {
  for (;;) {
    if (!wait_for_printer()) return false;
    device().set_position(0, 0);
    device().write(std::string(kPageLength) + static_cast<char>(lines));
    device().set_position(0, 0);  // the control code takes no place on the paper
    device().move_to(0, 2);
    device().write(rt::str(vars().number("MNUMERO"), 3));
    device().move_to(1, 49);
    device().write(".");
    // The test goes to the printer now, so that the operator sees it before answering.
    if (!device().end_port_job()) report(device().error());
    if (ask_answer(rt::cp("¿ CORRECTO ?  [ ]  [+] Sí / [-] No / AJUSTE DE IMPRESION"), "MCORRECTO", "+-", kAnswerCol) ==
        "+")
      break;
  }
  show_printing();
  return true;
}

bool CertificateOutput::start(int lines, CertificatePage& page) {
  lines_ = lines;
  // A printer of text (a page printer behind the print command) needs no alignment.
  if (!aligned_ && !listing_to_file() && device().raw()) {
    if (!alignment_test(lines)) return false;
    aligned_ = true;
    return true;  // the page goes on under the test's lines
  }
  aligned_ = true;
  page.put(1, 3, rt::str(vars().number("MNUMERO"), 3));
  return true;
}

void CertificateOutput::finish(const CertificatePage& page) {
  for (const auto& [row, text] : page.lines()) {
    device().move_to(row - 1, 0);
    device().write(text);
  }
  if (listing_to_file()) {
    // In the file every certificate takes its page's lines, so that the forms keep their shape.
    if (device().line() < lines_) device().move_to(lines_, 0);
    device().set_position(0, 0);
  } else {
    device().eject();
  }
}

void CertificateOutput::close() {
  if (!listing_to_file()) {
    if (!device().end_port_job()) report(device().error());
    return;
  }
  if (!device().close_file()) {
    report(device().error());
    return;
  }
  show_text_file(file_name_);
}

void run_certificates(const CertificateDialog& dialog) {
  const rt::VariableScope scope;  // the selection's own globals go when it ends
  vars().declare("MPERCEINI", 0);
  vars().declare("MPERCEFIN", 9999);
  vars().declare("MTIPOIMPRE", "0");
  vars().declare("MSUMHOJA", 0);
  show_caption(rt::cp(dialog.caption));
  for (;;) {
    if (!ask_limits() || !ask_type(dialog) || (dialog.after_type != nullptr && !dialog.after_type())) return;
    show_message(rt::cp("Contando Cantidad entre límites . . ."));
    const std::vector<DeclarantCertificates> selection = dialog.select();
    clear_message();
    if (selection.empty()) {
      notice(rt::cp("¡ NO HAY PARA IMPRIMIR ENTRE LOS LIMITES ! "), kMessageCol);
      return;
    }
    const int certificates = std::accumulate(selection.begin(), selection.end(), 0,
                                             [](int sum, const DeclarantCertificates& d) { return sum + d.certificates; });
    if (!ask_maximum(static_cast<int>(selection.size()), certificates)) return;
    const std::string answer = ask_go_ahead();
    if (answer == "+") {
      if (dialog.review != nullptr) dialog.review();
      continue;
    }
    if (answer == "-" || number("MCANTIDAD") == 0) return;
    break;
  }
  if (!listing_to_file() && !wait_for_printer()) return;
  print_selection(dialog);
}

}  // namespace taxelia
