// The 347's entry: the declarant's third parties as a list (picker, third-party screen), its
// declaration in LIQIVA with the year's period, and the summary by key on leaving the list.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "declarants/entry_fields.h"
#include "edition/edition.h"
#include "models/informative/m347.h"
#include "models/informative/operators_member_states.h"
#include "runtime/form/picture.h"
#include "runtime/form/getlist.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"
#include "shell/tax_id.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

constexpr const char* kQuarterPicture = "99999,999.99";
constexpr const char* kTotalPicture = "99,999,999.99";
constexpr int kTotalCol = 66;
constexpr std::array<int, 4> kQuarterCols{12, 25, 38, 51};

std::string upper(std::size_t width) { return std::string(width, '!'); }

// The last year whose operations cash may have been received for: the one before the
// edition's.
int last_cash_year() { return 2000 + std::stoi(kEditionYear) - 1; }

// ---- the third party's identity ----

bool name_blank() { return rt::is_blank(vars().text("MTERCENOM")); }

// The identity's fields after the name are passed over once the name is blanked to delete the
// third party.
Condition unless_deleting(Condition when) {
  return [when = std::move(when)] { return !name_blank() && (!when || when()); };
}

bool valid_nif() {
  const std::string nif(rt::trimmed(vars().text("MTERCENIF")));
  if (nif.empty()) return false;
  return nif == kWithoutNif || F_NIFCIF("MTERCENIF");
}

bool blank_or_plus(const char* var) {
  const std::string& v = vars().text(var);
  return v == " " || v == "+";
}

FieldGroup identity() {
  FieldGroup group{
      {5, 19, "MTERCENIF", upper(9),
       [] { return F_WHEN(3, rt::cp(" o [SIN NIF  ]/[.] Salto. Cálculo Automático NIF/NIE/CIF")); }, valid_nif},
      // A blanked name whose deletion is confirmed passes over the rest of the screen (see
      // unless_deleting and the groups that apply only to a named third party).
      {5, 36, "MTERCENOM", upper(35), [] { return F_WHEN(3, ""); },
       name_or_deletion("MTERCENOM", AfterDeletion::EditingGoesOn)},
      {6, 19, "MREPRES", upper(9),
       unless_deleting(help("NIF Representente si es <14 años. Cálculo Automático NIF/NIE/CIF")),
       [] { return F_NIFCIF("MREPRES"); }},
      {6, 34, "MCODIGPOS", "99", unless_deleting(help("Provincia / [99]->País Extranjero"))},
      {6, 42, "MPAIS", "!!", unless_deleting([] {
         F_PAISES(1);
         return F_WHEN(3, rt::cp(". País Comunitario/Resto si Provincia=[99]"));
       }),
       [] { return F_PAISES(2); }},
      {6, 56, "MNIFOPE", upper(15), unless_deleting(help("Resto del NIF del Operador Comunitario"))},
      {6, 73, "MISPOPE", "!", unless_deleting(help("Operación con Inversión Sujeto Pasivo: [+] Sí")),
       [] { return blank_or_plus("MISPOPE"); }},
      {6, 77, "MDDAOPE", "!", unless_deleting(help("Operación Depósito Distinto Aduanero: [+] Sí")),
       [] { return blank_or_plus("MDDAOPE"); }},
  };
  hold_pages_while_blank(group, "MTERCENIF");
  return group;
}

// ---- the amounts ----

// F_347: the year's total of purchases (1), sales (2) or real-estate transfers (3) from its
// four quarters, shown again on its row.
struct QuarterSum {
  const char* prefix;
  const char* total;
  int row;
};
constexpr std::array<QuarterSum, 3> kQuarterSums{{{"MC", "MCOMPRAS", 8}, {"MV", "MVENTAS", 10}, {"MI", "MINMUEBLE", 11}}};

bool F_347(int which) {
  const QuarterSum& sum = kQuarterSums.at(static_cast<std::size_t>(which - 1));
  double total = 0;
  for (int q = 1; q <= 4; ++q) total = rt::round_half_away(total + vars().number(sum.prefix + std::to_string(q) + "T"), 2);
  vars().set(sum.total, total);
  rt::show_field(sum.row, kTotalCol, sum.total, kTotalPicture);
  return true;
}

EntryField amount(int row, int col, const char* var, const char* text = "", const char* picture = kQuarterPicture) {
  return {row, col, var, picture, calculator(text), release_calculator()};
}

void add_quarters(std::vector<EntryField>& fields, int which) {
  const QuarterSum& sum = kQuarterSums.at(static_cast<std::size_t>(which - 1));
  for (std::size_t q = 0; q < 4; ++q)
    fields.push_back({sum.row, kQuarterCols[q], sum.prefix + std::to_string(q + 1) + "T", kQuarterPicture, calculator(),
                      recalculating([which] { return F_347(which); })});
  fields.push_back(amount(sum.row, kTotalCol, sum.total, "", kTotalPicture));
}

// The year of the operations paid in cash: any year before the edition's.
bool valid_cash_year() {
  const double year = vars().number("MEFECEJER");
  if (year >= 0 && year <= last_cash_year()) return true;
  alert();  // the field's help gives the limits
  return false;
}

std::vector<FieldGroup> amounts() {
  FieldGroup purchases;
  add_quarters(purchases.fields, 1);
  purchases.fields.push_back(amount(9, 12, "MARRENCOM"));
  purchases.fields.push_back(amount(9, 67, "MIVACAJA", ". Para clave A) o B)"));

  FieldGroup sales;
  add_quarters(sales.fields, 2);
  add_quarters(sales.fields, 3);
  const std::string year_help = ". Sólo si C.Efectivo>0 ->De 0 a " + std::to_string(last_cash_year());
  sales.fields.insert(sales.fields.end(),
                      {amount(12, 12, "MARRENVEN"), amount(12, 38, "MEFECTIVO"),
                       {13, 33, "MEFECEJER", "9999", [year_help] { return F_WHEN(1, rt::cp(year_help)); }, valid_cash_year},
                       amount(12, 67, "MSEGUROS")});

  FieldGroup others;
  int row = 13;
  for (const char* var : {"MPAGOS", "MADQUIPUB", "MSUBVEPUB", "MVENTAAGE", "MCOMPRAGE"}) others.fields.push_back(amount(row++, 12, var));
  return {std::move(purchases), std::move(sales), std::move(others)};
}

// ---- the rented premises ----

FieldGroup premises() {
  return {
      {19, 45, "MSITUALOC", "!", help("Situación : 1:General/ 2:D.Forales/ 3:Sin Ref./ 4:Extranjero"),
       [] { return F_MENU(vars().text("MSITUALOC"), " 1234"); }},
      {19, 51, "MREFERCAT", upper(25), help("Referencia Catastral Local Negocio")},
      {21, 2, "MPOSTALOC", "99999", help("Código Postal / Provincia / País")},
      {21, 8, "MMUNICLOC", upper(24), help("Nombre Municipio")},
      {21, 33, "MCODIGLOC", upper(5), help("Tipo de Vía, formato INE")},
      {21, 39, "MNOMBRLOC", upper(22), help("Nombre Vía")},
      {21, 62, "MNUMERLOC", upper(5), help("Número Casa")},
      {21, 68, "MESCALLOC", upper(3), help("Escalera")},
      {21, 72, "MPISOLOC", upper(3), help("Piso")},
      {21, 76, "MPUERTLOC", upper(3), help("Puerta")},
  };
}

// ---- loading and saving ----

// CODIGPOS holds the province and, for a province "99", the country's code: loaded into MPAIS
// and edited apart.
void split_province() {
  const std::string code = rt::padr(vars().text("MPAIS"), 4);
  const std::string province = code.substr(0, 2);
  const std::string country = code.substr(2, 2);
  const bool has_country = province == kForeignProvince && rt::val(country) == 0 && !rt::is_blank(country);
  vars().declare("MCODIGPOS", province);
  vars().declare("MPAIS", has_country ? country : "  ");
  rt::console().screen().write(5, 9, rt::transform(vars().get("MTERCENUM"), "9,999"));
}

void join_province(rt::Table& lines) { lines.put("CODIGPOS", vars().text("MCODIGPOS") + vars().text("MPAIS")); }

}  // namespace

DeclarationEntry declaration_347() {
  LineList list{.picker = {"TERCE", "TERCEROS", "¿  TERCERO  ? ", 25, 18, "MTERCENUM"},
                .title = rt::cp("1.7.- OPERACIONES CON TERCEROS (347 : DECLARACION ANUAL )"),
                .screen = {.template_key = "34", .option = "1.7"},
                .summary_option = "1.7",
                .renamed = {{"NOMBRE", "MTERCENOM"}, {"NIF", "MTERCENIF"}, {"CODIGPOS", "MPAIS"}}};
  FieldGroup who = identity();
  list.screen.groups.push_back(std::move(who));
  for (FieldGroup& group : amounts()) {
    group.applies = [] { return !name_blank(); };
    list.screen.groups.push_back(std::move(group));
  }
  FieldGroup where = premises();
  where.applies = [] { return !name_blank(); };
  list.screen.groups.push_back(std::move(where));
  list.on_load = split_province;
  list.on_save = join_province;
  list.deleted = name_blanked("MTERCENOM");
  list.summary = summary_347;
  DeclarationEntry entry{.model = "347", .period = period_key(Period::Year), .area = 5};
  entry.lines = std::move(list);
  return entry;
}

void M347() { run_declaration(declaration_347()); }

}  // namespace taxelia
