/*
 * Implements the entry-screen routines declared in the header. The title and template come from
 * the text table of area 1, which is read in sequence, so each template is found from where the
 * previous one left the table. The finishing question, the presentation question and the code and
 * account prompts all use the message row, with confirm mode switched off for the read and
 * restored afterwards. F_TITULO saves and restores the selected area. F_ACABA1 works on whatever
 * declaration record is current in the selected area, and unlocks it on both answers.
 */
#include "declarants/entry_cycle_routines.h"

#include <string>

#include "runtime/form/getlist.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/colors.h"
#include "shell/locking.h"
#include "shell/menus.h"
#include "shell/model_catalogue.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

// Area of the screen texts table; show_template_after and skip_template reach it directly without
// changing the selection.
constexpr int kTextArea = 1;
constexpr int kTitleRow = 3;
constexpr int kFirstLineRow = 5;
constexpr int kLastLineRow = 21;
// Each template line is padded to this width, so a shorter record overwrites the whole earlier
// line inside the frame.
constexpr std::size_t kTemplateWidth = 78;

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }

// A one-character answer of the message row: the prompt from column 4, the answer field at
// column 19 accepting only the choices. The caller sets confirm mode.
void ask_answer(std::string_view prompt, const char* var, const char* picture, std::string choices) {
  alert();
  // The answer starts blank each time, and the F_MENU validation keeps the cursor in the field
  // until the character is one of the choices.
  vars().declare(var, " ");
  show_message(prompt);
  // The field is only queued here and the caller calls read(), so F_ACABA1 can lock the record
  // between queueing and reading.
  F_GET(kMessageRow, kAnswerCol, var, picture, {},
        [var, choices = std::move(choices)] { return F_MENU(vars().text(var), choices); });
}

// A text prompt of the message row with its field, read once with confirm mode off.
void ask_text(std::string_view prompt, const char* var, int col, std::size_t width, char picture) {
  // Confirm mode is off for this one read only; restore_confirm puts the setting back once the
  // field has been read.
  rt::getlist().set_confirm(false);
  alert();
  show_message(prompt);
  F_GET(kMessageRow, col, var, std::string(width, picture));
  rt::getlist().read();
  restore_confirm();
}

// Models whose presentation question also offers the file for the agency's import program.
bool offers_import_file(std::string_view code) {
  // A model missing from the catalogue counts as offering no import file.
  const ModelEntry* model = find_model(code);
  return model != nullptr && model->outputs.import_file;
}

}  // namespace

bool F_TITULO(std::string_view key, std::string_view option) {
  // The caller's selected area is remembered and selected again at the end, even though area 1 is
  // used here.
  const int selected = areas().selected();
  areas().select(kTextArea);
  rt::Table& texts = areas().current();
  // With "NO" the table moves one record on. After show_template_lines it sits on a template's
  // last line, so the next record is the following template's title.
  if (key == "NO")
    texts.skip(1);
  else
    texts.seek(rt::Value(std::string(key)));

  // The trimmed title text follows the option: option "3" and text "RETENCIONES   " give "3.-
  // RETENCIONES".
  show_title(std::string(option) + ".- " + rt::rtrim(texts.get("TEXTO").text()));
  show_template_lines(texts);
  areas().select(selected);
  return true;
}

// The records of one template: its title, one record never shown and the 17 lines of rows 5..21.
constexpr int kTemplateRecords = 19;

void show_title(std::string_view title) {
  const std::string& period = vars().text("MPERIODO");
  set_title_colors();
  // The whole row is blanked first so a shorter title leaves nothing of the previous one.
  screen().write(kTitleRow, 1, std::string(78, ' '));
  screen().write(kTitleRow, 2, title);
  // Characters 3..4 of MPERIODO come before characters 1..2, so a period "221T" shows as "1T/22".
  screen().write(kTitleRow, 63, "PERIODO : " + rt::substr(period, 3, 2) + "/" + rt::substr(period, 1, 2));
  set_normal_colors();
}

void show_template_after(std::string_view key, std::string_view option) {
  rt::Table& texts = *areas().table(kTextArea);
  texts.seek(rt::Value(std::string(key)));
  texts.skip(kTemplateRecords - 1);  // on the template's last line, as after showing it
  // F_TITULO selects area 1 itself and moves one record on to the next template's title.
  F_TITULO("NO", option);
}

// From a template's last line, 19 records on is the last line of the following template, so the
// next F_TITULO("NO") shows the template after that.
void skip_template() { areas().table(kTextArea)->skip(kTemplateRecords); }

void show_template_lines(rt::Table& texts) {
  texts.skip(2);  // the record after the title is never shown
  for (int row = kFirstLineRow; row <= kLastLineRow; ++row) {
    // The first row uses the record reached by the initial skip, and each later row moves one
    // record on, for 17 rows in all.
    if (row > kFirstLineRow) texts.skip(1);
    // Past the end of the table the remaining rows are written blank, which clears the lines of an
    // earlier screen.
    const std::string line = texts.eof() ? std::string() : texts.get("TEXTO").text();
    screen().write(row, 1, rt::padr(line, kTemplateWidth));  // inside the frame of columns 0 and 79
  }
}

bool F_ESCAPE() {
  vars().set("MPASA", "+");
  rt::getlist().abandon();
  namespace key = rt::key;
  // These keys, Esc among them, are released so that none of their bindings stays active once the
  // read is abandoned.
  for (int k : {int{'+'}, int{'-'}, int{'.'}, key::kPgDn, key::kPgUp, key::kHome, key::kEnd, key::kIns, key::kDel,
                key::kUp, key::kDown, key::kRight, key::kLeft, key::kEsc})
    unbind_key(k);
  vars().set("MOPCION", "-");
  return true;
}

bool F_ACABA1() {
  rt::Table& declaration = areas().current();
  rt::getlist().set_confirm(false);
  ask_answer(rt::cp("¿ ACABAR ?    [ ]  [+] Si / [-] No"), "MACABAR", "#", "+-");
  // The lock is taken after the field is queued and before the read, so it is held while the user
  // answers and released on both branches below.
  RECLOCK(0);
  rt::getlist().read();

  // Any answer other than "+" leaves the declaration unfinished and releases the lock before
  // returning false.
  if (vars().text("MACABAR") != "+") {
    declaration.put("ESTADO", rt::Value("  "));
    declaration.unlock();
    restore_confirm();
    return false;
  }
  // ESTADO is marked finished while the record is still locked, so IMPDIREC, which may mark it
  // printed, runs on a finished record.
  declaration.put("ESTADO", rt::Value("- "));
  offer_presentation();
  declaration.unlock();
  restore_confirm();
  return true;
}

void offer_presentation() {
  rt::getlist().set_confirm(false);
  // Only a model with an import-file output adds the "I" choice, and the choice string matches the
  // options shown.
  if (offers_import_file(vars().text("MMODELO")))
    ask_answer(rt::cp("¿ IMPRESION ? [ ]  [P] Preparar Internet / [I] Fichero BOE / [-] Pendiente"), "MIMPRESO",
               "!", "-PI");
  else
    ask_answer(rt::cp(" PRESENTACION [ ]  [P] Preparación Fichero Internet / [-] Pendiente"), "MIMPRESO", "!", "-P");
  rt::getlist().read();
  restore_confirm();

  const std::string answer = vars().text("MIMPRESO");
  // Both "P" and "I" run the same IMPDIREC routine; "-" leaves the finished declaration pending
  // with nothing produced.
  if (answer == "P" || answer == "I") run_routine("IMPDIREC");  // the direct output, which may mark it printed
}

bool F_CODIELE() {
  // The 16-character field at column 24 sits between the prompt's brackets.
  ask_text(rt::cp("CODIGO ELECTRONICO [                ] Si declaración anterior por Internet"), "MCODIGOELE", 24,
           16, '!');
  return true;
}

bool F_BANCO() {
  // The declarant's account is proposed before the read, so the field opens already filled.
  propose_declarant_account();
  ask_text(rt::cp("CUENTA IBAN [ES                      ] En blanco : Efectivo/NRC Internet"), "MBANCO", kAnswerCol, 22,
           '#');
  return true;
}

void propose_declarant_account() {
  // A non-blank MBANCO is never overwritten.
  if (!rt::is_blank(vars().text("MBANCO"))) return;
  const rt::Table& declarant = *areas().table(kDeclarantArea);
  // The two fields are joined without a separator to fill the 22-character field after the
  // prompt's fixed "ES".
  vars().set("MBANCO", declarant.get("IBAN").text() + declarant.get("BANCO").text());
}

}  // namespace taxelia
