/*
 * Runs the regime screen. tick_boxes turns each letters global into a list of " " or "+" elements.
 * box_groups queues a one-character field per box, with F_REGIM as its validation, and closes one
 * group per kind. save_letters turns the ticked boxes back into letter strings and writes them to
 * the declarant record. kLetters drives all three, so a box's position in its kind's vector fixes
 * both its letter and its list element.
 */
#include "declarants/regime.h"

#include <cstdint>
#include <string>
#include <vector>

#include "declarants/cover_data_screen.h"
#include "runtime/form/getlist.h"
#include "runtime/table/table.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

// A box on the screen with its help line (kind 1).
struct TickBox {
  int row;
  int col;
  const char* help;  // UTF-8
};

constexpr const char* kModel = "[+] Determina Modelo";

// The declarant's letters of one kind: the field that stores them, the working global, the list
// of boxes and where each box is (box n for the letter of code 64 + n).
struct LetterBoxes {
  const char* field;
  const char* global;
  const char* list;
  std::vector<TickBox> boxes;
};

// The box counts fix the letters each field can hold: six for RETENCION, two for FRACCIONA, eight
// for IVA and one for SOCIEDAD.
const std::vector<LetterBoxes> kLetters = {
    {"RETENCION",
     "MRETENCION",
     "A_RETENCION",
     {{10, 18, kModel}, {11, 18, kModel}, {12, 18, kModel}, {13, 18, kModel}, {14, 18, kModel}, {15, 18, kModel}}},
    {"FRACCIONA", "MFRACCIONA", "A_FRACCIONA", {{10, 38, kModel}, {11, 38, kModel}}},
    {"IVA",
     "MIVA",
     "A_IVA",
     {{10, 57, kModel},
      {11, 57, kModel},
      {12, 57, kModel},
      {13, 57, kModel},
      {15, 57, "[+] Determina Periodo"},
      {16, 57, "[+] Determina Periodo"},
      {18, 57, "[+] Exonerado de presentar Mod. 390"},
      {19, 57, "[+] Exonerado con volumen operaciones"}}},
    {"SOCIEDAD", "MSOCIEDAD", "A_SOCIEDAD", {{10, 76, kModel}}},
};

// Box 0 is 'A' and box 2 is 'C', so a kind's boxes stand for consecutive letters from 'A'.
char letter(std::size_t box) { return static_cast<char>('A' + box); }

std::string box_var(const LetterBoxes& kind, std::size_t box) {
  // List elements are numbered from 1, so box 0 of A_IVA is "A_IVA[1]".
  return std::string(kind.list) + "[" + std::to_string(box + 1) + "]";
}

// Each box ticked when its letter is among the declarant's letters.
void tick_boxes() {
  for (const LetterBoxes& kind : kLetters) {
    const std::string& letters = vars().text(kind.global);
    rt::List ticks;
    for (std::size_t box = 0; box < kind.boxes.size(); ++box)
      ticks.emplace_back(letters.find(letter(box)) == std::string::npos ? " " : "+");
    vars().declare(kind.list, std::move(ticks));
  }
}

// The letters of the ticked boxes, in ascending order.
std::string ticked_letters(const LetterBoxes& kind) {
  std::string letters;
  for (std::size_t box = 0; box < kind.boxes.size(); ++box)
    if (vars().text(box_var(kind, box)) == "+") letters += letter(box);
  return letters;
}

void box_groups() {
  for (const LetterBoxes& kind : kLetters) {
    for (std::size_t box = 0; box < kind.boxes.size(); ++box) {
      const TickBox& b = kind.boxes[box];
      // Each box's help is converted with rt::cp when the field is queued, and shown through
      // F_WHEN with kind 1 when the box is entered.
      F_GET(
          b.row, b.col, box_var(kind, box), "#", [help = rt::cp(b.help)] { return F_WHEN(1, help); }, F_REGIM);
    }
    // Each kind closes its own group, so the four kinds are read as four groups.
    F_GRUPO();
  }
}

void save_letters() {
  std::vector<std::string> letters;
  // All four strings are built first, so the record is locked only for the copy, fill and write
  // below.
  for (const LetterBoxes& kind : kLetters) letters.push_back(ticked_letters(kind));
  areas().select("EMPRESAS");
  rt::Table& declarants = areas().current();
  // The declarant table is positioned on the record number held in MREGISLIS before it is locked.
  declarants.go_to(static_cast<std::uint32_t>(vars().number("MREGISLIS")));
  RECLOCK(0);
  // The four fields are filled in a copy of the record, which is written back in one write; each
  // global is set to the same letters that are stored.
  std::string record(declarants.record());
  for (std::size_t k = 0; k < kLetters.size(); ++k) {
    declarants.fill(record, kLetters[k].field, letters[k]);
    vars().set(kLetters[k].global, letters[k]);
  }
  declarants.write_record(record);
  declarants.unlock();
}

}  // namespace

bool ENTRAREG() {
  // MOPCION starts blank here; F_ESCAPE sets it to "-" if the screen is left with Esc.
  vars().set("MOPCION", " ");
  show_screen_template("2 ");
  tick_boxes();
  vars().set("MPASA", "+");
  const bool accepted = read_declarant_screen(box_groups);
  // EMPRESAS is selected on every path, including the early return.
  areas().select("EMPRESAS");
  if (!accepted || !editing_pass()) return false;
  save_letters();
  return true;
}

// The value is taken from whichever field is being read, so this one validation serves every box.
bool F_REGIM() { return F_MENU(vars().text(rt::getlist().current_var()), " +"); }

}  // namespace taxelia
