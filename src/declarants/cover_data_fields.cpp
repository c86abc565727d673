#include "declarants/cover_data_fields.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "declarants/cover_data_record.h"
#include "declarants/cover_data_screen.h"
#include "declarants/entry_fields.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"
#include "shell/tax_id.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

// One field of the screen: where it is, what it edits, its help line (kind and text of F_WHEN,
// the text in UTF-8), its validation, and what it binds once entered besides F_WHEN's keys.
struct FieldDef {
  int row;
  int col;
  std::string var;
  std::string picture;
  int kind;
  std::string help;
  Condition valid = {};
  std::function<void()> on_enter = {};
};

void define(const std::vector<FieldDef>& fields) {
  for (const FieldDef& f : fields) {
    F_GET(
        f.row, f.col, f.var, f.picture,
        [kind = f.kind, help = rt::cp(f.help), on_enter = f.on_enter] {
          F_WHEN(kind, help);
          if (on_enter) on_enter();
          return true;
        },
        f.valid);
  }
}

std::string bangs(std::size_t width) { return std::string(width, '!'); }
std::string item(const char* list, int n) { return std::string(list) + "[" + std::to_string(n) + "]"; }
bool blank(const std::string& var) { return rt::is_blank(vars().text(var)); }

// A mandatory field: refused with the bell while blank.
bool required(const std::string& var) {
  if (!blank(var)) return true;
  alert();
  return false;
}
Condition filled(std::string var) {
  return [var = std::move(var)] { return required(var); };
}
Condition one_of(std::string var, std::string choices) {
  return [var = std::move(var), choices = std::move(choices)] { return F_MENU(vars().text(var), choices); };
}
const Condition kSkipDone = [] { return F_NADA("[.] Salto"); };

// Tax office.
void office_group() {
  define({{5, 11, "MDELEG", bangs(20), 1, "[.] Salto", kSkipDone},
          {5, 38, "MADMIN", bangs(20), 0, ""},
          {5, 72, "MCODIGADM", "99999", 0, ""}});
  F_GRUPO();
}

// Identity. The identifier and the name are mandatory: "." skips the group only when both are
// filled and the identifier is valid; for a declarant whose identifier is still blank PgDn and
// PgUp only ring the bell; and the group is read again as long as either is blank.
void identity_group() {
  const bool pages_refused = editing_pass() && blank("MDECLANIF");
  if (pages_refused) hold_pages();
  const auto complete = [] { return !blank("MDECLANIF") && !blank("MNOMBRE") && F_NIFCIF("MDECLANIF"); };
  do {
    define({{7, 5, "MDECLANIF", "!!!!!!!!!", 3, " /[.] Salto. Cálculo Automático del NIF/NIE/CIF",
             [] { return required("MDECLANIF") && F_NIFCIF("MDECLANIF") && F_NADA("[.] Salto"); },
             [complete] { bind_guarded_skip(complete); }},
            {7, 22, "MNOMBRE", bangs(35), 3, "", filled("MNOMBRE")},
            {7, 65, "MLETRAS", "!!!!", 3, " para Internet. Letras Anagrama Etiqueta Fiscal"},
            {7, 77, "MJURIDICA", "#", 1, "[+] Sí es Persona Jurídica", one_of("MJURIDICA", " +")}});
    F_GRUPO();
  } while (editing_pass() && (blank("MDECLANIF") || blank("MNOMBRE")));
  if (pages_refused) release_pages();
}

// Address and telephone.
void address_group() {
  define({{9, 5, "MCODIGVIA", "!!", 1, "[.] Salto. Código Vía", kSkipDone},
          {9, 8, "MNOMBRVIA", bangs(30), 1, "Nombre Vía"},
          {9, 42, "MNUMERVIA", "!!!", 1, "Número Casa"},
          {9, 49, "MESCALVIA", "!!", 1, "Escalera"},
          {9, 55, "MPISOVIA", "!!", 1, "Piso"},
          {9, 61, "MPUERTVIA", "!!", 1, "Puerta"},
          {9, 68, "MTELEFONO", bangs(10), 1, "Teléfono"},
          {11, 5, "MMUNIC", bangs(25), 1, "Municipio"},
          {11, 35, "MPROVI", bangs(20), 1, "Provincia"},
          {11, 60, "MCODIGPOS", "99999", 1, "Código Postal"},
          {11, 71, "MCNAE", "!!!!", 0, ""}});
  F_GRUPO();
}

// Repeated lines: the fields of line n on its row; the first field says whether the line is
// there. "." on it skips the remaining lines when the line it leaves is complete. A line
// without its first field is blanked on the screen from a column to the last one.
constexpr int kLastCol = 78;
constexpr int kActivityBlankedFrom = 39;
constexpr int kRepresentativeBlankedFrom = 14;

struct RepeatedLines {
  int first_row;
  int count;
  int blank_from_col;
  const char* first;  // list of the first field
  std::vector<const char*> rest;
  std::function<std::vector<FieldDef>(int row, int n)> fields;
};

// An empty value of the same kind: blanks of the same width, or the empty date.
rt::Value blank_like(const rt::Value& value) {
  return value.is_date() ? rt::Value(rt::Date{}) : rt::Value(std::string(value.text().size(), ' '));
}

void read_lines(const RepeatedLines& lines) {
  vars().set("M_SALTO", "-");
  for (int n = 1; n <= lines.count; ++n) {
    const int row = lines.first_row + n - 1;
    define(lines.fields(row, n));
    F_GRUPO();
    const bool absent = blank(item(lines.first, n));
    if (absent)
      for (const char* list : lines.rest) vars().set(item(list, n), blank_like(vars().get(item(list, n))));
    if (!editing_pass()) continue;  // the display pass shows every line
    if (absent) rt::console().screen().clear_region(row, lines.blank_from_col, row, kLastCol);
    if (absent || vars().text("M_SALTO") == "+") break;
  }
}

const RepeatedLines kActivityLines = {
    13, kActivities, kActivityBlankedFrom, "A_ACTI", {"A_ACTICLA", "A_ACTIEPI"}, [](int row, int n) {
      const std::string activity = item("A_ACTI", n), key = item("A_ACTICLA", n);
      const auto complete = [activity, key] {
        return blank(activity) || std::string_view("1234").find(vars().text(key)) != std::string_view::npos;
      };
      return std::vector<FieldDef>{
          {row, 13, activity, bangs(25), 2, "",
           [activity, row] { return F_NULO(vars().get(activity), row, kActivityBlankedFrom, row, kLastCol); },
           [complete] { bind_guarded_skip(complete); }},
          {row, 45, key, "9", 3, ": 1:Empr/ 2:Prof/ 3:Arren/ 4:Agri.Gana.Pesc.", one_of(key, "1234")},
          {row, 53, item("A_ACTIEPI", n), "!!!!!!", 0, ""}};
    }};

const RepeatedLines kRepresentativeLines = {
    17,
    kRepresentatives,
    kRepresentativeBlankedFrom,
    "A_REPRENIF",
    {"A_REPRENOM", "A_REPREPOD", "A_REPRENOT"},
    [](int row, int n) {
      const std::string id = item("A_REPRENIF", n), name = item("A_REPRENOM", n);
      const auto complete = [id, name] { return blank(id) || (!blank(name) && F_NIFNIE(id)); };
      return std::vector<FieldDef>{
          {row, 4, id, "!!!!!!!!!", 2, ". Cálculo Automático del NIF/NIE",
           [id, row] { return F_NIFNIE(id) && F_NULO(vars().get(id), row, kRepresentativeBlankedFrom, row, kLastCol); },
           [complete] { bind_guarded_skip(complete); }},
          {row, 15, name, bangs(35), 3, "", filled(name)},
          {row, 51, item("A_REPREPOD", n), "", 1, "Fecha"},
          {row, 60, item("A_REPRENOT", n), bangs(15), 0, ""}};
    }};

// Capacity of the representatives and the account.
void account_group() {
  define({{21, 24, "MREPRECAR", bangs(15), 1, "[.] Salto", kSkipDone},
          {21, 49, "MIBAN", "##", 1, "COD.IBAN"},
          {21, 52, "MBANCO1", "####", 1, "Entidad"},
          {21, 57, "MBANCO2", "####", 1, "Oficina"},
          {21, 62, "MBANCO3", "##", 1, "D.C."},
          {21, 65, "MBANCO4", "##########", 1, "Nº Cuenta"}});
  F_GRUPO();
}

}  // namespace

void cover_data_groups() {
  office_group();
  identity_group();
  address_group();
  read_lines(kActivityLines);
  read_lines(kRepresentativeLines);
  account_group();
}

}  // namespace taxelia
