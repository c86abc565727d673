// The landlords of model 180 as a list of the entry cycle: the picker, the landlord's screen
// (identity, address for the certificate, rent in money and in kind, the premises), deleting a
// landlord by blanking its name, and the summary by modality reconciled with the year's 115s.
#include <string>
#include <utility>

#include "declarants/entry_cycle_lines.h"
#include "declarants/entry_fields.h"
#include "models/annual/landlords.h"
#include "runtime/form/picture.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/prompts.h"
#include "shell/screen_helpers.h"
#include "shell/tax_id.h"

namespace taxelia {
namespace {

// Builds the model-180 entry of landlords as a line list of the entry cycle. The list has a picker
// on ARREN numbered by MPERCENUM, a screen of identity, certificate address, one row per modality
// and the premises, a load hook that normalises identifiers, deletion by blanking the name, and a
// summary. sum_up_landlords sums the declarant's landlords by modality and sets them against the
// base and withholding of its 115 returns in area 3. It then brings back the landlord record, asks
// for the replaced receipt and can show the control listing. M180 blanks the name before running
// the entry.
rt::Variables& vars() { return rt::globals(); }
int declarant() { return static_cast<int>(vars().number("MNUMERO")); }

constexpr const char* kAmountPicture = "9999,999.99";
const std::string kNamePicture(35, '!');

bool blank(const char* var) { return rt::is_blank(vars().text(var)); }

// Help kind 3: the field must be filled.
Condition required(const char* text) {
  return [text = rt::cp(text)] { return F_WHEN(3, text); };
}

// A tax identifier of the screen: blank, or left-padded with zeros to its nine characters.
void pad_tax_id(const char* var) {
  // Trimmed first, so " 1234567Z " becomes "01234567Z", while a blank one stays nine spaces to fit
  // the "!!!!!!!!!" field.
  const std::string id = rt::alltrim(vars().text(var));
  vars().set(var, id.empty() ? std::string(9, ' ') : rt::padl(id, 9, '0'));
}

void load_landlord() {
  pad_tax_id("MPERCENIF");
  pad_tax_id("MREPRES");
  // A blank municipal code gets "00000", which fits its "99999" picture.
  if (blank("MMUNICCOD")) vars().set("MMUNICCOD", "00000");
}

// An accrual year other than the fiscal year's: 0, or one before it.
Condition accrual_year(std::string var) {
  return [var = std::move(var)] {
    const double year = vars().number(var);
    // Passes 0 or any year before the edition's fiscal year: with fiscal year Y, Y-1 passes and
    // both Y and negatives are refused.
    return year >= 0 && year < edition_fiscal_year();
  };
}
std::string accrual_help() { return "Ejercicio de devengo distinto de " + std::to_string(edition_fiscal_year()); }

EntryField amount(int row, int col, std::string var, const char* picture = kAmountPicture) {
  // Every amount field offers the calculator on entry and releases it on leaving.
  return {row, col, std::move(var), picture, calculator(), release_calculator()};
}

// Rent, rate, withholding and accrual year of one modality, on its row.
FieldGroup modality_row(int row, const Modality& m) {
  const std::string help_text = accrual_help();
  const std::string year = std::string("M") + m.year;
  // Each modality's fields are the "M" globals of its table fields; the money row edits MRENDIDIN
  // at 22, MTIPODIN at 36, MRETENDIN at 44 and MEJERCDIN at 60.
  return {amount(row, 22, std::string("M") + m.rent),
          amount(row, 36, std::string("M") + m.rate, "99.99"),
          amount(row, 44, std::string("M") + m.withholding),
          {row, 60, year, "9999", [help_text] { return F_WHEN(1, rt::cp(help_text)); }, accrual_year(year)}};
}

EntryScreen landlord_screen() {
  EntryScreen screen{.template_key = "18", .option = "1.3"};
  // The landlord number shows but is never edited. The NIF is required, and F_NIFCIF checks it
  // only once it is not blank; the representative's NIF is checked unconditionally.
  FieldGroup identity{
      {6, 6, "MPERCENUM", "9,999", [] { return false; }},
      {6, 15, "MPERCENIF", "!!!!!!!!!", required(". Cálculo Automático del NIF/NIE/CIF"),
       [] { return !blank("MPERCENIF") && F_NIFCIF("MPERCENIF"); }},
      {6, 26, "MPERCENOM", kNamePicture, required(""), name_or_deletion("MPERCENOM", AfterDeletion::EditingGoesOn)},
      {6, 64, "MREPRES", "!!!!!!!!!", help("NIF Representente menor. Cálculo Automático del NIF/NIE/CIF"),
       [] { return F_NIFCIF("MREPRES"); }}};
  hold_pages_while_blank(identity, "MPERCENIF");
  FieldGroup address{{8, 4, "MCODIGVIA", "!!", help("Código Vía. Para Certificado")},
                     {8, 7, "MNOMBRVIA", std::string(30, '!'), help("Nombre Vía. Para Certificado")},
                     {8, 39, "MNUMERVIA", "!!!", help("Número Casa. Para Certificado")},
                     {8, 45, "MCODIGPOS", "99999", help("Código Postal / Provincia / País")},
                     {8, 53, "MMUNIC", std::string(16, '!'), help("")}};
  FieldGroup premises{
      {15, 34, "MSITUALOC", "!", help("Situación : 1:General/ 2:P.Vasco/ 3:Navarra/ 4:Sin Ref."),
       [] { return F_MENU(vars().text("MSITUALOC"), " 1234"); }},
      {15, 40, "MREFERCAT", std::string(25, '!'), help("Referencia Catastral Local Negocio")},
      {15, 67, "MMUNICCOD", "99999", help("Código Municipal s/INE")},
      {17, 2, "MPOSTALOC", "99999", help("Código Postal / Provincia / País")},
      {17, 8, "MMUNICLOC", std::string(24, '!'), help("Nombre Municipio")},
      {17, 33, "MCODIGLOC", "!!!!!", help("Tipo de Vía, formato INE")},
      {17, 39, "MNOMBRLOC", std::string(22, '!'), help("Nombre Vía")},
      {17, 62, "MNUMERLOC", "!!!!!", help("Número Casa")},
      {17, 68, "MESCALLOC", "!!!", help("Escalera")},
      {17, 72, "MPISOLOC", "!!!", help("Piso")},
      {17, 76, "MPUERTLOC", "!!!", help("Puerta")}};
  // Group order sets the editing order: money on row 11, in kind on row 12, then the premises.
  screen.groups = {std::move(identity), std::move(address), modality_row(11, kModalities[0]),
                   modality_row(12, kModalities[1]), std::move(premises)};
  return screen;
}

// ---- the summary ----

constexpr const char* kCountPicture = "9,999";
// Totals carry two decimals and up to eight whole digits.
constexpr const char* kTotalPicture = "99,999,999.99";

void show(int row, int col, const rt::Value& value, const char* picture) {
  rt::console().screen().write(row, col, rt::transform(value, picture));
}
// Count, rent and withholding always go to columns 38, 45 and 59 of the row.
void show_figures(int row, int lines, double rent, double withholding) {
  show(row, 38, lines, kCountPicture);
  show(row, 45, rent, kTotalPicture);
  show(row, 59, withholding, kTotalPicture);
}

// The lines by modality, their sheets and the year's 115s; then the replaced return's receipt
// and the control listing on request.
void sum_up_landlords() {
  rt::Table& landlords = areas().current();
  // The current area holds the landlords. The record in use is saved before landlord_totals moves
  // through the table, and brought back at the end.
  const std::uint32_t header = landlords.recno();
  const LandlordTotals totals = landlord_totals(landlords, declarant());
  for (std::size_t m = 0; m < kModalities.size(); ++m)
    if (totals.lines[m] > 0) show_figures(8 + static_cast<int>(m), totals.lines[m], totals.rent[m], totals.withholding[m]);
  // Sheets run the lines of both modalities on, eight to a sheet, beside the overall line total.
  show(11, 24, totals.sheets(), "999");
  show_figures(11, totals.all_lines(), totals.all_rent(), totals.all_withholding());

  double base = 0;
  double withheld = 0;
  // Area 3 is the declaration table of the entry, where the 115 returns are read.
  for (const RentReturn& r : rent_returns(*areas().table(3), declarant())) {
    base += r.base;
    withheld += r.withholding;
  }
  // The sums of the returns are rounded half away from zero to cents before display, so summed
  // doubles show their intended value.
  show(13, 45, rt::round_half_away(base, 2), kTotalPicture);
  show(13, 59, rt::round_half_away(withheld, 2), kTotalPicture);

  // Restored before the receipt question and the listing, which work on the declarant's landlord
  // record.
  landlords.go_to(header);
  ask_replaced_receipt(rt::cp("Sustitutiva: Justificante Ant. Nº "));
  if (ask_answer(rt::cp("¿VISUALIZAR?  [ ]  [+] Sí / [-] Salir"), "MVISUA", "+-", 19, "#") == "+") VISUA180();
  clear_message();
}

}  // namespace

DeclarationEntry declaration_180() {
  // The renamed pairs map the table's NUMERO, NOMBRE and NIF onto the screen's landlord globals.
  LineList list{.picker = {"ARREN", "ARRENDADORES", "¿ ARRENDADOR ? ", 26, 19, "MPERCENUM"},
                .title = rt::cp("1.3.- RETENCIONES ARRENDAMIENTOS (180 : RESUMEN ANUAL)"),
                .screen = landlord_screen(),
                .summary_option = "1.8",
                .renamed = {{"NUMERO", "MPERCENUM"}, {"NOMBRE", "MPERCENOM"}, {"NIF", "MPERCENIF"}}};
  list.on_load = load_landlord;
  list.deleted = name_blanked("MPERCENOM");
  list.summary = sum_up_landlords;
  // The declaration is a quarter-keyed record held in area 3.
  DeclarationEntry entry{.model = "180", .period = period_key(Period::Quarter), .area = 3};
  entry.lines = std::move(list);
  return entry;
}

void M180() {
  // Thirty-five spaces, the width of the name field's picture.
  vars().set("MPERCENOM", std::string(35, ' '));
  run_declaration(declaration_180());
}

}  // namespace taxelia
