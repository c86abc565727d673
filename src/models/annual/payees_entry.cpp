// The payees' list of the annual withholding summary: the payee screen (identity, address,
// income lines and, for the keys that ask them, sick leave and family data), what a payee
// writes with its income lines, and the deletion of a payee whose name is blanked.
#include <optional>

#include "declarants/entry_cycle.h"
#include "declarants/entry_fields.h"
#include "models/annual/payees.h"
#include "models/annual/payees_income_lines.h"
#include "runtime/form/getlist.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"
#include "shell/tax_id.h"

namespace taxelia::payees {
namespace {

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }
// MNUMERO is truncated to an int for the index and line keys.
int declarant() { return static_cast<int>(vars().number("MNUMERO")); }

// Rows 16 to 21 are where family_groups places sick leave, personal data, children, descendants,
// ascendants and amounts.
constexpr int kFamilyTop = 16, kFamilyBottom = 21;

// The family block's labels as the template drew them, for when the block comes back after a
// line's key stopped asking for it.
std::optional<rt::SavedRegion> family_labels;
// This is true only while prepare_family_block has cleared the block. The labels are restored only
// from that state, so a block already on screen is never redrawn.
bool family_blanked = false;

// This checks the keys of all three income lines; one line whose key asks family data is enough to
// show the block.
bool asks_family_block() {
  for (int n = 1; n <= kLinesPerPayee; ++n)
    if (asks_family_data(line_key(n))) return true;
  return false;
}

// This runs after each pass over the income lines. A block that now applies gets its saved labels
// back only if it was cleared and a snapshot exists. A block that doesn't apply has rows 16-21,
// columns 1-78, wiped and marked blanked.
void prepare_family_block() {
  if (asks_family_block()) {
    if (family_blanked && family_labels) screen().restore(*family_labels);
    family_blanked = false;
  } else {
    screen().clear_region(kFamilyTop, 1, kFamilyBottom, 78);
    family_blanked = true;
  }
}

// A tax identifier as the screen edits it: blank, or trimmed and zero-padded to 9.
void pad_tax_id(const char* var) {
  // A value of "123A" becomes "00000123A". A blank value stays nine spaces instead of turning into
  // nine zeros.
  const std::string id = rt::alltrim(vars().text(var));
  vars().set(var, id.empty() ? std::string(9, ' ') : rt::padl(id, 9, '0'));
}

// A blank payee NIF is refused with an alert before F_NIFCIF sees it, so the identifier cannot be
// left empty.
bool valid_nif() {
  if (rt::is_blank(vars().text("MPERCENIF"))) {
    alert();
    return false;
  }
  return F_NIFCIF("MPERCENIF");
}

// The variable is read when the condition runs, not when it is built, and both bounds are
// inclusive. For example range("MSITFAM", 1, 3) accepts 1 to 3 and alerts on 0 or 4.
Condition range(const char* var, int low, int high) {
  return [var, low, high] {
    const double v = vars().number(var);
    if (v >= low && v <= high) return true;
    alert();
    return false;
  };
}

// A row of the family block read together: descendants' and ascendants' counts and their
// "in full" counts at the same columns.
FieldGroup counts_row(int row, const std::array<const char*, 10>& vars_of_row, const char* picture_pairs,
                      const std::array<const char*, 10>& texts) {
  // The ten columns pair by index with the ten variables, the picture characters and the help
  // texts. A '2' gives the picture "99" and anything else gives "9". So "1122222222" makes both
  // under-3 fields one digit and the other eight two digits.
  static constexpr std::array<int, 10> kCols{19, 23, 30, 35, 50, 55, 61, 66, 72, 77};
  FieldGroup group;
  for (std::size_t i = 0; i < kCols.size(); ++i)
    group.fields.push_back({row, kCols[i], vars_of_row[i], picture_pairs[i] == '2' ? "99" : "9", help(texts[i])});
  return group;
}

std::vector<FieldGroup> family_groups() {
  FieldGroup sick_leave{{16, 20, "MILTRETRI", "99,999.99", calculator(". Retribuciones ILT")},
                        {16, 31, "MILTRETEN", "99,999.99", calculator(". Retenciones ILT")},
                        {16, 42, "MILTESPEC", "99,999.99", calculator(". Retenciones ILT")},
                        {16, 52, "MILTINGRE", "99,999.99", calculator(". Retenciones ILT")},
                        {16, 62, "MILTREPER", "99,999.99", calculator(". Ingresos a cta. repercutidos ILT")}};
  FieldGroup personal{
      {17, 4, "MNACIM", "9999", help("Año de Nacimiento")},
      {17, 12, "MSITFAM", "9", help("Sit.Familiar: (1) Soltero con Hijos /(2) Cónyuge cargo /(3) Otros"), range("MSITFAM", 1, 3)},
      {17, 24, "MCONYUGE", std::string(9, '!'), help("NIF del Cónyuge Dependiente"), [] { return F_NIFNIE("MCONYUGE"); }},
      {17, 42, "MDISCA", "9", help("Discapacidad: (1) >=33% y <65% /(2) Con Desplaz. /(3) >=65%"), range("MDISCA", 0, 3)},
      {17, 57, "MPROLONG", "9", help("Movilidad Geográfica 2014: (0) No /(1) Sí"), range("MPROLONG", 0, 1)},
      {17, 70, "MMOVILID", "9", help("Movilidad Geográfica: (0) No /(1) Sí"), range("MMOVILID", 0, 1)},
      {17, 77, "MHIPOTECA", "9", help("Comunicación Préstamo Viv.Habitual: (0) No /(1) Sí"), range("MHIPOTECA", 0, 1)}};
  FieldGroup descendants = counts_row(
      19, {"MMENOR3", "MMENOR3E", "MMENOR25", "MMENOR25E", "MDISCA33", "MDISCA33E", "MDISCAMO", "MDISCAMOE", "MDISCA65", "MDISCA65E"},
      "1122222222",
      {"Descendientes Menores de 3 años", "Descendientes <3 años por Entero", "Resto de Descendientes",
       "Resto de Descendientes por Entero", "Descendientes Discapacidades >=33% y <65%",
       "Descendientes Discap.>=33% y <65% por Entero", "Descendientes Discap. Movilidad Reducida",
       "Descendientes Discap. Movil. Reduc. por Entero", "Descendientes Discapacidades >=65%",
       "Descendientes Discap.>=65% por Entero"});
  // Rows 18 and 19 are read together: how each child counts, then the descendants.
  std::vector<EntryField> children;
  // There are three child counts on row 18, each limited to 0 (no), 1 (in full) or 2 (half).
  for (const auto& [col, var, text] : {std::tuple{31, "MHIJO1", "Cómputo Hijo 1: (0) No /(1) Por entero /(2) Por mitad"},
                                       std::tuple{41, "MHIJO2", "Cómputo Hijo 2: (0) No /(1) Por entero /(2) Por mitad"},
                                       std::tuple{51, "MHIJO3", "Cómputo Hijo 3: (0) No /(1) Por entero /(2) Por mitad"}})
    children.push_back({18, col, var, "9", help(text), range(var, 0, 2)});
  // The child counts go to the front of the descendants group, so row 18 is edited before the row
  // 19 counts.
  descendants.fields.insert(descendants.fields.begin(), children.begin(), children.end());
  FieldGroup ascendants = counts_row(
      20, {"MASCEN74", "MASCEN74E", "MASCEN75", "MASCEN75E", "MASCEN33", "MASCEN33E", "MASCENMO", "MASCENMOE", "MASCEN65", "MASCEN65E"},
      "1111111111",
      {"Ascendientes Menores de 75 años", "Ascendientes <75 años por Entero", "Ascendientes de 75 o más años",
       "Ascendientes de 75 o más  años por Entero", "Ascendientes Discapacidades >=33% y <65%",
       "Ascendientes Discap.>=33% y <65% por Entero", "Ascendientes Discap. Movilidad Reducida",
       "Ascendientes Discap. Movil. Reduc. por Entero", "Ascendientes Discapacidades >=65%",
       "Ascendientes Discap.>=65% por Entero"});
  FieldGroup amounts{{21, 8, "MREDUCC", "99,999.99", calculator(". Reducciones Renta")},
                     {21, 24, "MGASTOS", "99,999.99", calculator(". Gastos Renta")},
                     {21, 49, "MPENSIO", "99,999.99", calculator(". Pensiones Compensatorias Cónyuge")},
                     {21, 70, "MANUALI", "99,999.99", calculator(". Anualidades por Alimentos a Hijos")}};
  std::vector<FieldGroup> groups{sick_leave, personal, descendants, ascendants, amounts};
  // Every family group is skipped while no income line's key asks family data. These are the same
  // keys prepare_family_block uses to show or clear the block.
  for (FieldGroup& g : groups) g.applies = asks_family_block;
  return groups;
}

EntryScreen payee_screen() {
  EntryScreen screen{.template_key = "19", .option = "1.3"};
  // A payee's name blanked and its deletion confirmed ends the editing: the rest is only shown
  // and accepting the screen deletes the payee with its income lines.
  FieldGroup identity{
      {6, 15, "MPERCENIF", std::string(9, '!'), [] { return F_WHEN(3, rt::cp(". Cálculo Automático del NIF/NIE/CIF")); },
       valid_nif},
      {6, 26, "MPERCENOM", std::string(35, '!'), [] { return F_WHEN(3, ""); },
       name_or_deletion("MPERCENOM", AfterDeletion::EditingEnds)},
      {6, 64, "MREPRES", std::string(9, '!'), help("NIF Representente si es <14 años. Cálculo Automático del NIF/NIE/CIF"),
       [] { return F_NIFCIF("MREPRES"); }}};
  hold_pages_while_blank(identity, "MPERCENIF");
  FieldGroup address{{8, 2, "MCODIGVIA", "!!", help("Código Vía. Para Certificado")},
                     {8, 5, "MNOMBRVIA", std::string(30, '!'), help("Nombre Vía. Para Certificado")},
                     {8, 37, "MNUMERVIA", "!!!", help("Número Casa. Para Certificado")},
                     {8, 43, "MCODIGPOS", "99999", help("Código Postal / Provincia / País")},
                     {8, 51, "MMUNIC", std::string(16, '!'), help("")},
                     {8, 68, "MPLANES", "999,999.99", calculator(". Aportación Planes Pensiones. Para Certificado")}};
  FieldGroup lines;
  // The block is shown or cleared straight after the income lines, so the family groups that
  // follow meet a screen that matches the keys just entered.
  lines.after = [] {
    income_lines();
    prepare_family_block();
  };
  screen.groups = {identity, address, lines};
  for (FieldGroup& g : family_groups()) screen.groups.push_back(std::move(g));
  return screen;
}

void load_payee() {
  rt::show_field(6, 6, "MPERCENUM", "9,999");
  for (const char* var : {"MPERCENIF", "MREPRES", "MCONYUGE"}) pad_tax_id(var);
  // A nonzero MREGIS marks an existing payee, whose income lines are loaded from RETRI. A new
  // payee starts without stored lines.
  const bool existing = vars().number("MREGIS") != 0;
  load_income_lines(*areas().find("RETRI"), existing);
  // The family rows are captured at every load, before this payee's income lines can clear them.
  // The flag is reset so each payee starts with the block taken as shown.
  family_labels = screen().save(kFamilyTop, 1, kFamilyBottom, 78);
  family_blanked = false;
  // PERCE is selected again for the list after its income lines are loaded.
  areas().select("PERCE");
}

// This predicate on the payee name is shared by the save and by the list's deleted check, so both
// agree on whether a payee is being deleted.
const auto payee_deleted = name_blanked("MPERCENOM");

// After the payee record is written (and locked): its income lines written, or all deleted
// with the payee; the payee's keys kept in TABLA.
void save_payee(rt::Table& payee) {
  // RETRI is selected only for the writing and PERCE is reselected at the end, as the list expects
  // after saving.
  areas().select("RETRI");
  rt::Table& lines = areas().current();
  const int number = static_cast<int>(vars().number("MPERCENUM"));
  // A deleted payee takes all its income lines with it. Otherwise the lines are written and the
  // key text they return is stored in the payee's TABLA field.
  if (payee_deleted()) {
    delete_income_lines(lines, declarant(), number);
  } else {
    const std::string keys = save_income_lines(lines, declarant());
    payee.put("TABLA", rt::Value(keys));
  }
  areas().select("PERCE");
}

}  // namespace

DeclarationEntry declaration_190() {
  // The picker lists PERCE by MPERCENUM. NOMBRE and NIF are edited through MPERCENOM and
  // MPERCENIF.
  LineList list{.picker = {"PERCE", "PERCEPTORES", "¿ PERCEPTOR ? ", 25, 18, "MPERCENUM"},
                .title = rt::cp("1.3.- RETENCIONES I.R.P.F. (190 : RESUMEN ANUAL )"),
                .screen = payee_screen(),
                .summary_option = "1.3",
                .renamed = {{"NOMBRE", "MPERCENOM"}, {"NIF", "MPERCENIF"}},
                .header = true,
                .in_declarant = true};
  list.on_load = load_payee;
  list.on_save = save_payee;
  list.deleted = payee_deleted;
  list.summary = summary_step;
  // The entry is annual and uses area 2 for the model 190 summary.
  DeclarationEntry entry{.model = "190", .period = period_key(Period::Year), .area = 2};
  entry.lines = std::move(list);
  return entry;
}

// A fresh entry is built on each call, so the payee screen and its conditions are rebuilt on each
// run.
void M190() { run_declaration(declaration_190()); }

}  // namespace taxelia::payees
