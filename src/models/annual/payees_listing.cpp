// The control listing of the payees' summary: the totals by key, the reconciliation with the
// year's withholding returns 111 and every income line by key and payee, in sheets of four as
// on the paper form. To the printer (condensed, with page breaks) or to a text file shown in
// the viewer. Payee numbers take four digits (they run to 9998).
#include "edition/edition.h"
#include "listings/listing_output.h"
#include "listings/summary_sheets.h"
#include "models/annual/payees.h"
#include "runtime/form/picture.h"
#include "runtime/printer/printer.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/date.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia::payees {
namespace {

rt::Variables& vars() { return rt::globals(); }
// The declarant number comes from MNUMERO; it selects records in the lines, payees and returns
// tables.
int declarant() { return static_cast<int>(vars().number("MNUMERO")); }

// The same name is passed to start_control_listing and close_listing.
constexpr std::string_view kFile = "VISUA190.TXT";
constexpr const char* kTotalPicture = "99,999,999.99";
constexpr const char* kLinePicture = "999,999.99";
constexpr const char* kSheetPicture = "9999,999.99";
constexpr const char* kFamilyPicture = "99,999.99";
constexpr int kTitleCol = 11, kCountCol = 57, kPaymentsCol = 63, kWithholdingsCol = 77;
// The detail's amounts, and the sheet sums right-aligned under them.
constexpr int kLinePaymentsCol = 102, kLineWithholdingsCol = 113, kSheetLabelCol = 83;
// The sheet picture is one character wider than the line picture (11 against 10), so starting one
// column to the left makes the sheet sums end at the same column as the line amounts.
constexpr int kSheetPaymentsCol = kLinePaymentsCol - 1, kSheetWithholdingsCol = kLineWithholdingsCol - 1;

// Indexed by position in kKeys, like the arrays of KeyTotals.
constexpr std::array<const char*, kKeyCount> kKeyNames{
    "EMPLEADOS",          "PENSIONISTAS",       "DESEMPLEO",          "PAGO UNICO DESEMP.", "CONSEJEROS",
    "CURSOS, ETC.",       "PROFESIONALES",      "AC.E.OBJ/AGRIC/GAN", "PROPIEDAD INTELEC.", "DERECHOS DE IMAGEN",
    "PREM.JUEG/FOR.VECI", "RENTAS EXENTAS",     "33 COPA AMERICA"};

std::string amount(double value, const char* picture) { return rt::transform(rt::Value(value), picture); }
// Pads with zeros on the left: count(7, 4) gives "0007".
std::string count(double value, int width) { return rt::padl(rt::alltrim(rt::str(value, 10)), static_cast<std::size_t>(width), '0'); }

// A line of the listing assembled at its columns.
class Line {
 public:
  Line& at(int col, std::string_view text) {
    if (text_.size() < static_cast<std::size_t>(col)) text_.resize(static_cast<std::size_t>(col), ' ');
    text_ += text;
    return *this;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Run prints the header, computes the totals, sets sheets_ from the total line count and then
// prints the key sections and the detail. Sheets_ must be set before key_sections and close_sheet
// print it.
class Listing {
 public:
  // Printer output is chosen whenever the listing is not going to a file; that choice enables the
  // control bytes and page breaks.
  Listing(const rt::Table& company, rt::Table& payees, rt::Table& lines, rt::Table& returns)
      : company_(company), payees_(payees), lines_(lines), returns_(returns), printer_(!listing_to_file()) {}

  void run() {
    if (printer_) rt::printer().write("\x0F");  // condensed
    header();
    const KeyTotals totals = key_totals(payees_, lines_, declarant());
    sheets_ = sheets_of(totals.total_lines());
    key_sections(totals);
    detail();
  }

 private:
  void put(const Line& line) {
    print_at(1, 0, line.text());
    // The count drives break_page_if_full.
    ++lines_on_page_;
  }
  void put(int col, std::string_view text) { put(Line().at(col, text)); }
  void rule() { put(kTitleCol, std::string(81, '-')); }

  std::string company(const char* field) const { return rt::rtrim(company_.get(field).text()); }
  std::string declarant_line() const {
    return count(declarant(), 3) + "  " + company("NOMBRE") + "  " + company("NIF");
  }

  void header() {
    put(1, rt::format_date(vars().date("MFECHA")));
    // The control bytes around the declarant line are sent only to the printer; the text file gets
    // the plain line.
    put(kTitleCol, printer_ ? "\x0E" + declarant_line() + "\x14" : declarant_line());
    put(kTitleCol, company("CODIGVIA") + " " + company("NOMBRVIA") + " " + company("NUMERVIA") + " " + company("ESCALVIA") +
                       company("PISOVIA") + " " + company("PUERTVIA") + " " + company("CODIGPOS") + " " + company("MUNIC") +
                       " " + company("PROVI") + " Tel. " + company("TELEFONO"));
    put(kTitleCol, "Admin.Hacienda " + company("DELEG") + " " + company("ADMIN") + " " + company("CODIGADM") +
                       "  Ejercicio : 20" + kEditionYear);
    put(kTitleCol, "Representante " + company("REPRENIF") + " " + company("REPRENOM") + " " + company("REPRECAR"));
    put(0, "");
    put(kTitleCol, "RESUMEN  Mod. 190   * CLAVE * HOJAS INTER. * PERCEP.* RETRIBUCION * RETENCION   *");
    rule();
    // Sets the page's line count to a fixed value after the header.
    lines_on_page_ = 7;
  }

  Line figures(Line line, double lines, double payments, double withholdings) const {
    return line.at(kCountCol, amount(lines, "9,999"))
        .at(kPaymentsCol, amount(payments, kTotalPicture))
        .at(kWithholdingsCol, amount(withholdings, kTotalPicture));
  }

  // Only keys that have lines get a row, and the dashes appear only if some key did. The totals
  // row carries the sheet count at column 41.
  void key_sections(const KeyTotals& totals) {
    bool any = false;
    for (std::size_t p = 0; p < kKeyCount; ++p) {
      if (totals.lines[p] == 0) continue;
      any = true;
      put(figures(Line().at(kTitleCol, kKeyNames[p]).at(35, std::string(1, kKeys[p])), totals.lines[p],
                  totals.payments[p], totals.withholdings[p]));
    }
    if (any) put(kPaymentsCol, "------------- -------------");
    put(figures(Line().at(kTitleCol, "I.- TOTALES CLAVES").at(41, count(sheets_, 3)), totals.total_lines(),
                totals.total_payments(), totals.total_withholdings()));
    rule();
    double bases = 0, withholdings = 0;
    for (const FiledReturn& filed : filed_returns(returns_, declarant())) {
      put(Line()
              .at(kTitleCol, "MODELO 111 PERIODO " + filed.period + " . . . . . . . . . . . . . . .")
              .at(kPaymentsCol, amount(filed.bases, kTotalPicture))
              .at(kWithholdingsCol, amount(filed.withholdings, kTotalPicture)));
      bases += filed.bases;
      withholdings += filed.withholdings;
    }
    // The returns' sums are rounded half away from zero to cents before the differences, and each
    // difference is rounded again.
    bases = rt::round_half_away(bases, 2);
    withholdings = rt::round_half_away(withholdings, 2);
    put(kPaymentsCol, "------------- -------------");
    put(Line()
            .at(kTitleCol, "II.- SUMAS LIQUIDACIONES")
            .at(kPaymentsCol, amount(bases, kTotalPicture))
            .at(kWithholdingsCol, amount(withholdings, kTotalPicture)));
    rule();
    put(Line()
            .at(kTitleCol, "III.- DIFERENCIAS (I-II)")
            .at(kPaymentsCol, amount(rt::round_half_away(totals.total_payments() - bases, 2), kTotalPicture))
            .at(kWithholdingsCol, amount(rt::round_half_away(totals.total_withholdings() - withholdings, 2), kTotalPicture)));
    rule();
    put(0, "");
  }

  void break_page_if_full() {
    // Breaks only on the printer, once the page holds MLONG minus 12 lines: with MLONG at 66, at
    // 54 lines.
    if (!printer_ || lines_on_page_ < vars().number("MLONG") - 12) return;
    put(kTitleCol, rt::cp("Continúa"));
    rt::printer().eject();
    ++page_;
    put(Line().at(1, rt::format_date(vars().date("MFECHA"))).at(110, rt::cp("Página : ") + count(page_, 2)));
    put(kTitleCol, declarant_line());
    put(kTitleCol, rt::cp("Continuación"));
    put(0, "");
    // Four lines (page number, declarant, "Continuación", blank) are put after the eject;
    // "Continúa" was counted on the page before.
    lines_on_page_ = 4;
  }

  std::string payee(const char* field) const { return rt::rtrim(payees_.get(field).text()); }
  std::string payee_count(const char* field, int width = 2) const { return count(payees_.number(field), width); }

  // For keys A, B, C and M, the second line starts with the payee's personal data; for key E with
  // subkey 1 or 2, it starts with the payee's expenses. Three more lines of descendants,
  // ascendants and reductions follow only for A, B, C and M.
  void family_lines(char key, int subkey, const SickLeave& ilt) {
    Line second;
    if (std::string_view("ABCM").find(key) != std::string_view::npos)
      second.at(9, "Nac:" + payee_count("NACIM", 4) + " SF:" + payee_count("SITFAM", 1) + " Con:" + payee("CONYUGE") +
                       " Dis:" + payee_count("DISCA", 1) + " Mov/14:" + payee_count("PROLONG", 1) + " Movilid:" +
                       payee_count("MOVILID", 1) + " Ptmo.Viv.:" + payee_count("HIPOTECA", 1) + " Hijo 1:" +
                       payee_count("HIJO1", 1) + " Hijo 2:" + payee_count("HIJO2", 1) + " Hijo 3:" + payee_count("HIJO3", 1));
    else if (key == 'E' && (subkey == 1 || subkey == 2))
      second.at(23, "Gas:" + amount(payees_.number("GASTOS"), kFamilyPicture));
    // The sick-leave amounts in ilt are added on top of the line's own amounts.
    put(second.at(kLinePaymentsCol, amount(lines_.number("ESPECIE") + ilt.kind, kLinePicture))
            .at(kLineWithholdingsCol, amount(lines_.number("INGRESO") + ilt.on_account, kLinePicture))
            .at(124, amount(lines_.number("REPERCUT") + ilt.passed_on, "9999.99")));
    if (std::string_view("ABCM").find(key) == std::string_view::npos) return;
    put(9, "Descendientes: <3a:" + payee_count("MENOR3") + " /Ent:" + payee_count("MENOR3E") + " Resto:" +
               payee_count("MENOR25") + " /Ent:" + payee_count("MENOR25E") + " Dis>=33:" + payee_count("DISCA33") +
               " /Ent:" + payee_count("DISCA33E") + " Mov.Red:" + payee_count("DISCAMO") + " /Ent:" +
               payee_count("DISCAMOE") + " >=65:" + payee_count("DISCA65") + " /Ent:" + payee_count("DISCA65E"));
    put(9, "Ascendientes: <75a:" + payee_count("ASCEN74") + " /Ent:" + payee_count("ASCEN74E") + " >=75a:" +
               payee_count("ASCEN75") + " /Ent:" + payee_count("ASCEN75E") + " Dis>=33:" + payee_count("ASCEN33") +
               " /Ent:" + payee_count("ASCEN33E") + " Mov.Red:" + payee_count("ASCENMO") + " /Ent:" +
               payee_count("ASCENMOE") + " >=65:" + payee_count("ASCEN65") + " /Ent:" + payee_count("ASCEN65E"));
    put(9, "Red:" + amount(payees_.number("REDUCC"), kFamilyPicture) + " Gas:" + amount(payees_.number("GASTOS"), kFamilyPicture) +
               " Pen:" + amount(payees_.number("PENSIO"), kFamilyPicture) + " Anu:" +
               amount(payees_.number("ANUALI"), kFamilyPicture) + " Pla: " + amount(payees_.number("PLANES"), kFamilyPicture));
  }

  // The payee record is sought by number before its fields are printed.
  void income_line(char key, const SickLeaveLines& carriers, SheetRun& sheets) {
    const int subkey = static_cast<int>(lines_.number("SUBCLAVE"));
    const int number = static_cast<int>(lines_.number("NUMPERCE"));
    payees_.seek(rt::Value(payee_key(declarant(), number)));
    const auto carrier = carriers.find(number);
    // The payee's sick leave is added only to the one line whose record number is the carrier for
    // that payee; every other line gets zero amounts.
    const SickLeave ilt =
        carrier != carriers.end() && carrier->second == lines_.recno() ? sick_leave_of(payees_) : SickLeave{};
    const double year = lines_.number("EJERCICIO");
    Line first;
    first.at(0, std::string(1, key) + " " + (asks_subkey(key) ? count(subkey, 2) : "  ") + " " + count(number, 4) + " " +
                    payee("NIF") + " " + (rt::is_blank(payee("REPRES")) ? " " : "R") + " " + payee("NOMBRE") + " " +
                    rt::substr(payee("NOMBRVIA"), 1, 17) + " " + payee("NUMERVIA") + " " + payee("CODIGPOS") + " " +
                    payee("MUNIC"));
    first.at(kLinePaymentsCol, amount(lines_.number("RETRIBUCI") + ilt.money, kLinePicture))
        .at(kLineWithholdingsCol, amount(lines_.number("RETENCION") + ilt.withheld, kLinePicture))
        .at(124, year >= 1 && year < 2000 + std::stoi(kEditionYear) ? count(year, 4) : "    ")
        .at(130, count(lines_.number("CEUTA"), 1));
    put(first);
    family_lines(key, subkey, ilt);
    // The sheet sums leave the sick leave out.
    sheets.add({lines_.number("RETRIBUCI") + lines_.number("ESPECIE"), lines_.number("RETENCION") + lines_.number("INGRESO")});
  }

  // SheetRun calls this with the sheet number and its two sums, payments then withholdings,
  // printed as, for example, "SUMAS HOJA 001/3".
  void close_sheet(int sheet, std::span<const double> sums) {
    put(kLinePaymentsCol, "---------- ----------");
    put(Line()
            .at(kSheetLabelCol, "SUMAS HOJA " + count(sheet, 3) + "/" + std::to_string(sheets_))
            .at(kSheetPaymentsCol, amount(rt::round_half_away(sums[0], 2), kSheetPicture))
            .at(kSheetWithholdingsCol, amount(rt::round_half_away(sums[1], 2), kSheetPicture)));
    put(0, std::string(132, '-'));
  }

  // Each key gets its own scan of all the declarant's lines from the first one, printing only
  // those with that key, so the detail comes out grouped in kKeys order. SheetRun sheets run
  // across the key changes.
  void detail() {
    SheetRun sheets(kLinesPerSheet, 2, [this](int sheet, std::span<const double> sums) { close_sheet(sheet, sums); });
    const SickLeaveLines carriers = sick_leave_lines(lines_, declarant());
    for (const char key : kKeys) {
      // A failed seek means the declarant has no lines, so no later key can find any either.
      if (!lines_.seek(rt::Value(declarant_key(declarant())))) break;
      for (; !lines_.eof() && lines_.number("NUMEMPRE") == declarant(); lines_.skip()) {
        if (rt::alltrim(lines_.get("CLAVE").text()) != std::string(1, key)) continue;
        break_page_if_full();
        income_line(key, carriers, sheets);
      }
    }
    // Called once after every key has been scanned.
    sheets.finish();
  }

  const rt::Table& company_;
  rt::Table& payees_;
  rt::Table& lines_;
  rt::Table& returns_;
  bool printer_;
  int lines_on_page_ = 0;
  // The header page counts as page 1, so the first break prints page 02.
  int page_ = 1;
  int sheets_ = 0;
};

}  // namespace

// The listing is printed only when start_control_listing succeeds. The message is cleared and the
// declarant's area is selected again in either case.
void VISUA190() {
  if (start_control_listing(kFile, Print::Normal)) {
    Listing(*areas().table(kDeclarantArea), *areas().find("PERCE"), *areas().find("RETRI"), *areas().table(3)).run();
    close_listing(kFile);
  }
  clear_message();
  areas().select(kDeclarantArea);
}

}  // namespace taxelia::payees
