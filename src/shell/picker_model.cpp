// The model picker: which model to work on, its declaration table and period, and the tables
// of its own that it borrows areas 4 and 6 for.
#include <optional>

#include "runtime/form/getlist.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/pickers.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }

constexpr int kRefusalCol = 40;  // where refusals are written on the message row

// Models accepted by the print options: "6" internet files, "7" plain-paper preparation.
constexpr std::string_view kInternetModels = "180190390347349131111115130202303123";
constexpr std::string_view kPaperModels = "131115130123";
// Annual models: only at the end of the year.
constexpr std::string_view kAnnualModels = "390190347180";

enum class Period { Quarter, Instalment, Annual };

struct BorrowedTable {
  int area = 0;  // 0: none
  const char* table = nullptr;
  const char* alias = nullptr;
};

struct Model {
  const char* code;
  const char* caption;  // UTF-8
  int area;             // the declaration table
  Period period;
  BorrowedTable tables[2];
};

constexpr Model kModels[] = {
    {"111", "RETENCIONES I.R.P.F. (111: TRABAJO Y ACTIV. ECONOMICAS)", 3, Period::Quarter, {}},
    {"115", "RETENCIONES I.R.P.F. (115: ARRENDAMIENTOS DE INMUEBLES)", 3, Period::Quarter, {}},
    {"123", "RETENCIONES I.R.P.F. (123: CAPITAL MOBILIARIO)", 3, Period::Quarter, {}},
    {"130", "PAGO FRACCIONADO (130: EMPRESARIOS/PROFES. ESTIMACION DIRECTA)", 4, Period::Quarter, {}},
    {"131", "PAGO FRACCIONADO (131: EMPRESARIOS EN E.O. POR MODULOS)", 4, Period::Quarter, {}},
    {"132", "PAGO FRACCIONADO (132: INGRESOS INFER. 50% PENULTIMO AÑO)", 4, Period::Quarter, {}},
    {"303", "I.V.A. (303: I.V.A.)", 5, Period::Quarter, {}},
    {"202", "SOCIEDADES (202: PAGO A CUENTA)", 6, Period::Instalment, {}},
    {"190", "RETENCIONES I.R.P.F. (190: RESUMEN ANUAL)", 2, Period::Annual,
     {{4, "LIQPERCE", "PERCE"}, {6, "LIQRETRI", "RETRI"}}},
    {"180", "RETENCIONES ARRENDAMIENTO (180: RESUMEN ANUAL)", 3, Period::Quarter, {{6, "LIQARREN", "ARREN"}}},
    {"390", "I.V.A. (390: RESUMEN ANUAL)", 6, Period::Annual, {{6, "LIQ390", "LIQ390"}}},
    {"347", "OPERACIONES CON TERCEROS (347: DECLARACION ANUAL)", 5, Period::Annual, {{6, "LIQTERCE", "TERCE"}}},
    {"349", "OPERACIONES INTRACOMUNITARIAS (349: DECLARACION)", 5, Period::Quarter, {{6, "LIQOPERA", "OPERA"}}},
};

// Whether a code is one of a list of three-character codes.
bool listed(std::string_view code, std::string_view codes) {
  if (code.size() != 3) return false;
  for (std::size_t pos = 0; pos + 3 <= codes.size(); pos += 3)
    if (codes.substr(pos, 3) == code) return true;
  return false;
}

const Model* find_model(std::string_view code) {
  for (const Model& model : kModels)
    if (code == model.code) return &model;
  return nullptr;
}

// Why the code cannot be taken now (UTF-8), or nothing.
std::optional<std::string_view> refusal(const std::string& code) {
  const std::string& option = vars().text("MOPCION");
  if (!listed(code, vars().text("MMENUMODEL")) || find_model(code) == nullptr) return "¡ NO VALIDO !";
  if (option == "5" && code != "349") return "¡ NO VALIDO EN DISQUETE !";
  if ((option == "6" && !listed(code, kInternetModels)) || (option == "7" && !listed(code, kPaperModels)))
    return "¡ NO VALIDO EN ESTA MODALIDAD !";
  if (listed(code, kAnnualModels) && !(vars().text("MMEMMES") == "12" && vars().text("MMEMTRIM") == "4T"))
    return "¡ FUERA DE PERIODO !";
  return std::nullopt;
}

std::string period_key(Period period) {
  const std::string& year = vars().text("MMEMEJER");
  switch (period) {
    case Period::Quarter: return year + vars().text("MMEMTRIM");
    case Period::Instalment: return year + vars().text("MMEMSOCI");
    case Period::Annual: break;
  }
  return year + "  ";
}

// Asks until the operator gives an acceptable code or leaves ("-").
void ask_model() {
  for (;;) {
    alert();
    screen().write(kMessageRow, kMessageCol, rt::cp("¿ MODELO ?    [   ]  [-  ] Salir "));
    bind_key('-', F_SALIR);
    F_GET(kMessageRow, kAnswerCol, "MMODELO", "###");
    rt::getlist().read();
    unbind_key('-');
    screen().write(kMessageRow, kRefusalCol, std::string(39, ' '));
    const std::string code = vars().text("MMODELO");
    if (code == "-") return;
    const auto refused = refusal(code);
    if (!refused) return;
    alert();
    screen().write(kMessageRow, kRefusalCol, rt::cp(*refused));
  }
}

// Gives back whatever an earlier model borrowed, then opens this model's own tables, so that
// MAREA always names the table the model keeps its declarations in.
void open_tables(const Model& model) {
  F_CIERRA();
  for (const BorrowedTable& borrowed : model.tables)
    if (borrowed.area != 0) open_in_area(borrowed.area, borrowed.table, borrowed.alias);
}

}  // namespace

bool F_MODELO() {
  clear_message();
  vars().set("MMODELO", "   ");
  ask_model();
  const Model* model = find_model(vars().text("MMODELO"));
  if (model == nullptr) return true;  // the operator left
  open_tables(*model);
  vars().set("MCLASE", rt::cp(model->caption));
  vars().set("MAREA", model->area);
  vars().set("MPERIODO", period_key(model->period));
  areas().select(1);
  screen().write(5, 1, vars().text("MCLASE"));
  screen().write(5, 73, rt::substr(vars().text("MPERIODO"), 3, 2) + "/" + vars().text("MMEMEJER"));
  return true;
}

}  // namespace taxelia
