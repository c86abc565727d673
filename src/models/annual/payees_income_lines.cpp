/*
 * Keeps a payee's income lines in indexed global lists (A_REGI, A_CLAV and one list per table
 * field) and moves them between the lines' table, the screen and the keyboard. load_income_lines
 * must run first, because it declares the lists that every other function reads by element name.
 * income_lines then either draws the lines or runs the entry loop: each line's key is read alone,
 * and then a second form reads that line's remaining fields. save_income_lines writes the lists
 * back, using A_REGI to choose between appending, rewriting and deleting a record.
 * delete_income_lines removes all of a payee's records.
 */
#include "models/annual/payees_income_lines.h"

#include <array>

#include "edition/edition.h"
#include "models/annual/payees.h"
#include "runtime/form/getlist.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/screen_helpers.h"

namespace taxelia::payees {
namespace {

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }

constexpr int kFirstRow = 12;
constexpr int kKeyCol = 3, kLabelCol = 5, kSubkeyCol = 16;
// The edition's two-digit year as a full year: 2000 plus ten times the first digit plus the second
// digit.
constexpr int kEditionFullYear = 2000 + (kEditionYear[0] - '0') * 10 + (kEditionYear[1] - '0');
int row_of(int n) { return kFirstRow + n - 1; }

// The lists of a line, and the fields of the lines' table they hold.
struct LineField {
  const char* list;
  const char* field;
};
// Load and save copy every pair in this table between list and field. Clear_line zeroes every list
// here except A_CLAV.
constexpr std::array<LineField, 9> kLineFields{{{"A_CLAV", "CLAVE"},
                                               {"A_SUBC", "SUBCLAVE"},
                                               {"A_RETR", "RETRIBUCI"},
                                               {"A_RETE", "RETENCION"},
                                               {"A_ESPE", "ESPECIE"},
                                               {"A_INGR", "INGRESO"},
                                               {"A_REPE", "REPERCUT"},
                                               {"A_CEUT", "CEUTA"},
                                               {"A_EJER", "EJERCICIO"}}};

// The amounts of a line after its subkey, on the screen.
struct LineColumn {
  const char* list;
  int col;
  const char* picture;
  const char* help;
  int kind;
};
// Kind is passed unchanged as the first argument of F_WHEN. The empty help of A_EJER is replaced
// in add_line_fields by a text built from the edition year.
const std::array<LineColumn, 7> kColumns{{{"A_RETR", 20, "999,999.99", ". Retribuciones Dinerarias", 4},
                                          {"A_RETE", 31, "999,999.99", ". Retenciones Imputables", 4},
                                          {"A_ESPE", 42, "99,999.99", ". Retribucines en Especie", 4},
                                          {"A_INGR", 52, "99,999.99", ". Ingresos a Cuenta", 4},
                                          {"A_REPE", 62, "99,999.99", ". Ingresos a Cuenta Repercutidos", 4},
                                          {"A_CEUT", 72, "9", ". Territorio (1) Ceuta o Melilla / (0) Resto", 4},
                                          {"A_EJER", 74, "9999", "", 1}}};

// The label of each key after it on its line (none for M).
constexpr std::array<const char*, kKeyCount> kKeyLabels{"EMPLEADO  ", "PENSIONIS.", "DESEMPLEO ", "PAGO UNICO",
                                                        "CONSEJERO ", "CURSOS,ETC", "PROFESION.", "OBJ/AGR/GA",
                                                        "PROP.INTEL", "DER.IMAGEN", "PREM/F.VEC", "EXENTO RET", ""};

// The key table window.
constexpr std::array<const char*, 12> kKeyTable{
    "A : EMPLEADOS CTA. AJENA", "B : PENSIONISTAS",         "C : DESEMPLEO",
    "D : PAGO UNICO DESEMPLEO", "E : CONSEJEROS",           "F : CURSOS, ETC.",
    "G : PROFESIONALES",        "H : A.EST.OBJ/AGRI/GANA",  "I : PROPIEDAD INTELECTUAL",
    "J : DERECHOS DE IMAGEN",   "K : PREM.JUEGO/FOR.VECINOS", "L : RENTAS EXENTAS"};

// The subkey table window of a key: its lines (UTF-8) from its first row.
struct SubkeyTable {
  const char* keys;
  int first_row;
  std::vector<std::pair<int, const char*>> rows;
};
// Built once, on the first call. A table's keys string lists every key it serves, so A and M share
// the relation-type rows.
const std::vector<SubkeyTable>& subkey_tables() {
  static const std::vector<SubkeyTable> tables{
      {"AM", 9, {{9, " 1: CONTRATO GENERAL"}, {11, " 2: CONTRATO INFERIOR AÑO"}, {13, " 3: CONTRATO ESPECIAL"}, {15, " 4: RELACION ESPORADICA"}}},
      {"B", 9, {{9, " 1: PENSIONISTAS SEGURID."}, {10, "    SOCIAL, CLASES PASIV."}, {12, " 2: REGIMEN ESPECIAL"}, {14, " 3: OTROS PENSIONISTAS"}}},
      {"E", 9, {{9, " 1: ASIMILADO TRABAJADOR"}, {11, " 2: ASIM.TRAB.ENT.100000"}, {13, " 3: RESTANTES ENT.100000"}, {15, " 4: RESTANTES"}}},
      {"F", 9, {{9, " 1: PREMIOS LITERARIOS,"}, {10, "    CIENTIF., ARTISTICOS"}, {12, " 2: OTRAS PRESTACIONES"}}},
      {"G", 9, {{9, " 1: RETENCION GENERAL"}, {11, " 2: RETENCION ESPECIFICA"}, {13, " 3: RETEN.REDUCIDA INICIO"}}},
      {"H", 9, {{9, " 1: RET.GENERAL AGR/GAN"}, {11, " 2: RET.ESPECIFICA GANAD."}, {13, " 3: ACTIVIDAD FORESTAL"}, {15, " 4: AC.E.ESTIM.OBJETIVA"}}},
      {"I", 9, {{9, " 1: DERECHOS DE IMAGEN"}, {11, " 2: RESTANTES ACTIVIDADES"}}},
      {"K", 9, {{9, " 1: PREMIOS DE JUEGOS"}, {11, " 2: FORESTAL POR VECINOS"}, {13, " 3: PREMIOS COMERCIALES"}}},
      {"L", 8, {{8, " 1: DIETAS Y GASTOS VIAJE"}, {9, " 2: PRESTAC.TERRORISMO"}, {10, " 3: AYUDAS SIDA"},
                {11, " 4: PENSIONES GUERRA CIVIL"}, {12, " 5: INDEMNIZACIONES DESPIDO"}, {13, " 6: INCAPACIDAD,G.INVALIDEZ"},
                {14, " 7: INCAPACIDAD CLASES PASI"}, {15, " 8: PREST.FAMILIAR SEG.SOC."}, {16, " 9: ACOGIMIENTO MINUSVALIDO"},
                {17, "10: BECAS PUBLICAS"}, {18, "11: PREMIOS LITERARIOS, ETC"}, {19, "12: AYUDAS A DEPORTISTAS"},
                {20, "13: PAGO UNICO DESEMPLEO"}, {21, "14: GRATIFICACIONES ESTADO"}, {22, "15: TRABAJOS EN EXTRANJERO"},
                {23, "16 a 30: OTRAS EXENTAS"}}},
  };
  return tables;
}

// The text column inside the windows, which are opened from column 50.
constexpr int kWindowCol = 52;

// The key table window, opened as the key is entered.
bool open_key_window() {
  // The twelve entries are written on rows 9 to 20, inside a frame that runs from row 6 to row 22.
  F_ABRECUAD(6, 50, 22, 79, " TABLA DE CLAVES ");
  for (std::size_t i = 0; i < kKeyTable.size(); ++i) screen().write(9 + static_cast<int>(i), kWindowCol, kKeyTable[i]);
  return true;
}

bool open_subkey_window(char key) {
  // Keys A and M get the relation-type title; every other key gets the subkey title.
  F_ABRECUAD(5, 50, 24, 79, key == 'A' || key == 'M' ? " TIPO DE RELACION " : " TABLA DE SUBCLAVES ");
  // Every table whose keys include the key is drawn, and its UTF-8 text goes through rt::cp before
  // writing. A key listed in no table gets an empty frame.
  for (const SubkeyTable& table : subkey_tables())
    if (std::string_view(table.keys).find(key) != std::string_view::npos)
      for (const auto& [row, text] : table.rows) screen().write(row, kWindowCol, rt::cp(text));
  return true;
}

// Callers record the depth before opening anything, so this closes whatever windows their
// pre-conditions opened, whether or not a validation already closed one.
void close_windows_above(std::size_t depth) {
  while (window_depth() > depth) F_CIERCUAD();
}

void show_key_label(int n) {
  const char key = line_key(n);
  const std::size_t p = kKeys.find(key);
  // A blank or unknown key writes ten spaces, which erases the label a previous key left.
  screen().write(row_of(n), kLabelCol, rt::padr(p == std::string_view::npos ? "" : kKeyLabels[p], 10));
}

double number_of(const char* list, int n) { return vars().number(element(list, n)); }

// The key field's validation: blank, or one of the keys, whose label is then shown.
bool valid_key(int n) {
  // The trimmed key is written back, so later line_key calls and the saved field hold no padding.
  const std::string key = rt::alltrim(vars().text(element("A_CLAV", n)));
  vars().set(element("A_CLAV", n), key);
  // A blank key passes without the menu check; only a non-blank key must be one of kKeys.
  if (!key.empty() && !F_MENU(key, kKeys)) return false;
  show_key_label(n);
  return true;
}

// Reads the key of line n alone; the key that left it (Up, Down, "." or another).
int read_key(int n) {
  const std::size_t depth = window_depth();
  // Reset so that the value returned reflects only this read.
  vars().set("M_ULTIMA_T", 0);
  // Turned off only for this single-field read; restore_confirm undoes it below.
  rt::getlist().set_confirm(false);
  F_GET(row_of(n), kKeyCol, element("A_CLAV", n), "!",
        [] {
          open_key_window();
          F_WHEN(1, "Arriba /Abajo /En blanco borra /[.] Salto");
          // Up, Down and "." are bound only while the key is read and are unbound right after
          // read() returns, so they do not leak into the line-fields form.
          for (int k : {rt::key::kUp, rt::key::kDown, int{'.'}}) bind_key(k, F_SETVALID);
          return true;
        },
        [n] { return valid_key(n); });
  rt::getlist().read();
  for (int k : {rt::key::kUp, rt::key::kDown, int{'.'}}) unbind_key(k);
  restore_confirm();
  close_windows_above(depth);
  return static_cast<int>(vars().number("M_ULTIMA_T"));
}

// A_REGI is left alone, so a stored line whose key was blanked keeps its record number and is
// deleted by save_income_lines.
void clear_line(int n) {
  for (const LineField& f : kLineFields)
    if (std::string_view(f.list) != "A_CLAV") vars().set(element(f.list, n), 0);
  // Erases the line's whole row from the key column to column 78.
  screen().clear_region(row_of(n), kKeyCol, row_of(n), 78);
}

bool subkey_in_range(int n) {
  const double subkey = number_of("A_SUBC", n);
  // The subkey must lie between 1 and highest_subkey of the line's key; a value outside that range
  // alerts and keeps the cursor on the field.
  if (subkey < 1 || subkey > highest_subkey(line_key(n))) {
    alert();
    return false;
  }
  // Closes the subkey window opened by the field's pre-condition once the value is accepted.
  F_CIERCUAD();
  return true;
}

bool valid_year(int n) {
  const double year = number_of("A_EJER", n);
  // Zero means no other year. Otherwise the year must be positive and earlier than the edition
  // year, so the edition year itself and any negative value are rejected.
  if (year == 0 || (year > 0 && year < kEditionFullYear)) return true;
  alert();
  return false;
}

// Adds the fields of line n after its key to the pending form: read in an editing pass, only
// shown otherwise.
void add_line_fields(int n) {
  // F_GET only queues fields. The caller's getlist().read() reads them all, and show_line displays
  // them outside an editing pass.
  const int row = row_of(n);
  F_GET(row, kSubkeyCol, element("A_SUBC", n), "99",
        [n, row] {
          const char key = line_key(n);
          // A key without subkeys gets subkey 0 and a blanked screen cell, and the pre-condition
          // returns false for the field.
          if (!asks_subkey(key)) {
            vars().set(element("A_SUBC", n), 0);
            screen().write(row, kSubkeyCol, "  ");
            return false;
          }
          open_subkey_window(key);
          return F_WHEN(4, rt::cp(". Subclave / Tipo de Relación"));
        },
        [n] { return subkey_in_range(n); });
  for (const LineColumn& c : kColumns) {
    Condition valid{};
    // Accepts only 0 or 1, taking the number as a one-character string so that F_MENU can match it
    // against "01".
    if (std::string_view(c.list) == "A_CEUT") valid = [n] { return F_MENU(rt::str(number_of("A_CEUT", n), 1), "01"); };
    if (std::string_view(c.list) == "A_EJER") valid = [n] { return valid_year(n); };
    // The year column's help is composed here because its table entry is empty.
    const std::string help = std::string(c.help).empty()
                                 ? "Ejercicio de devengo distinto de 20" + std::string(kEditionYear)
                                 : std::string(c.help);
    // Kind and help are captured by value because the queued lambdas run during read(), after this
    // loop iteration has ended.
    F_GET(row, c.col, element(c.list, n), c.picture, [kind = c.kind, help] { return F_WHEN(kind, rt::cp(help)); }, valid);
  }
}

void show_line(int n) {
  const int row = row_of(n);
  rt::show_field(row, kKeyCol, element("A_CLAV", n), "!");
  show_key_label(n);
  // The subkey is shown only for keys that ask for one, matching what add_line_fields lets the
  // user enter.
  if (asks_subkey(line_key(n))) rt::show_field(row, kSubkeyCol, element("A_SUBC", n), "99");
  for (const LineColumn& c : kColumns) rt::show_field(row, c.col, element(c.list, n), c.picture);
}

// Leaving the options with "-" ends the loop at once; so does "." or moving past the last line.
void enter_lines() {
  int n = 1;
  while (n <= kLinesPerPayee && vars().text("MOPCION") != "-") {
    const int left_with = read_key(n);
    if (vars().text("MOPCION") == "-" || left_with == '.') break;
    if (left_with == rt::key::kUp) {
      n = std::max(1, n - 1);
      continue;
    }
    // Down moves to the next line without reading this line's other fields.
    if (left_with != rt::key::kDown) {
      // A blanked key zeroes the line instead of reading its fields.
      if (line_key(n) == ' ') {
        clear_line(n);
      } else {
        const std::size_t depth = window_depth();
        add_line_fields(n);
        rt::getlist().read();
        close_windows_above(depth);
      }
    }
    ++n;
  }
}

}  // namespace

// ("A_CLAV", 2) gives "A_CLAV[2]".
std::string element(const char* list, int n) { return std::string(list) + "[" + std::to_string(n) + "]"; }

char line_key(int n) {
  const std::string key = rt::alltrim(vars().text(element("A_CLAV", n)));
  // Returns the first character of the trimmed key, or a space when the key is blank.
  return key.empty() ? ' ' : key.front();
}

void load_income_lines(rt::Table& lines, bool existing_payee) {
  // Every list is redeclared blank, so a new payee or a failed seek leaves no lines from the
  // previous payee.
  vars().declare("A_REGI", rt::Value(rt::List(kLinesPerPayee, rt::Value(0))));
  vars().declare("A_CLAV", rt::Value(rt::List(kLinesPerPayee, rt::Value(" "))));
  for (const LineField& f : kLineFields)
    if (std::string_view(f.list) != "A_CLAV") vars().declare(f.list, rt::Value(rt::List(kLinesPerPayee, rt::Value(0))));
  if (!existing_payee) return;
  const rt::Value key(vars().text("MAMBITO"));
  if (!lines.seek(key)) return;
  const std::string wanted = vars().text("MAMBITO");
  // Reads consecutive records from the seek position while their payee key equals MAMBITO, at most
  // kLinesPerPayee of them; any further records for the payee are not loaded.
  for (int n = 1; n <= kLinesPerPayee && !lines.eof(); ++n, lines.skip()) {
    if (payee_key(static_cast<int>(lines.number("NUMEMPRE")), static_cast<int>(lines.number("NUMPERCE"))) != wanted) break;
    // The record number lets save_income_lines rewrite or delete this record in place.
    vars().set(element("A_REGI", n), static_cast<double>(lines.recno()));
    for (const LineField& f : kLineFields) vars().set(element(f.list, n), lines.get(f.field));
  }
}

void income_lines() {
  if (editing_pass()) {
    enter_lines();
    return;
  }
  // Stops at the first line without a key, so lines after a blank one are not shown.
  for (int n = 1; n <= kLinesPerPayee && line_key(n) != ' '; ++n) show_line(n);
}

std::string save_income_lines(rt::Table& lines, int declarant) {
  const double payee = vars().number("MPERCENUM");
  std::string keys;
  // For lines with keys A, A, B, the returned keys string is "AB".
  for (int n = 1; n <= kLinesPerPayee; ++n) {
    const auto recno = static_cast<std::uint32_t>(number_of("A_REGI", n));
    const char key = line_key(n);
    // A line that was never stored and has no key needs no record.
    if (recno == 0 && key == ' ') continue;
    if (recno == 0) {
      // New lines are appended with the declarant and payee numbers, and the record then holds
      // these lines' field values.
      ADDREC(0, lines.new_record({{"NUMEMPRE", rt::Value(declarant)}, {"NUMPERCE", rt::Value(payee)}}));
    } else {
      lines.go_to(recno);
      RECLOCK(0);
    }
    // All fields are written even for a line that is deleted next.
    for (const LineField& f : kLineFields) lines.put(f.field, vars().get(element(f.list, n)));
    if (key == ' ')
      lines.delete_record();
    else if (keys.find(key) == std::string::npos)
      keys += key;
    // Each record is unlocked before the next line is handled.
    lines.unlock();
  }
  return keys;
}

void delete_income_lines(rt::Table& lines, int declarant, int payee) {
  const rt::Value key(payee_key(declarant, payee));
  // Each seek finds the payee's next remaining record. The loop ends when the seek finds none, so
  // each deletion must make that record unfindable by the seek or the loop does not end.
  while (lines.seek(key)) {
    RECLOCK(0);
    lines.delete_record();
    lines.unlock();
  }
}

}  // namespace taxelia::payees
