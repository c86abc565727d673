// The control listing of a declarant's model 180: the totals by modality, the year's 115s and
// the differences, then every landlord line in sheets of eight as on the paper form (money
// lines first, the lines in kind after them), to the printer or to VISUA180.TXT in the viewer.
//
// A detail line, from column 1 (132 columns): modality, landlord number (4 digits), tax id, "R"
// for a representative, name, street and number, postal code and municipality, rent
// (99..109), rate, withholding (117..126) and accrual year; the sheet sums stand under the rent
// and the withholding.
#include <string>

#include "listings/listing_output.h"
#include "listings/summary_sheets.h"
#include "models/annual/landlords.h"
#include "runtime/form/picture.h"
#include "runtime/printer/printer.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/date.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

constexpr const char* kListingFile = "VISUA180.TXT";
constexpr std::string_view kDoubleWidth = "\x0E";  // SO
constexpr const char* kTotalPicture = "99,999,999.99";
constexpr const char* kSheetPicture = "9999,999.99";

// Columns of the summary part and of the sheet blocks.
constexpr int kLeft = 11;
constexpr int kCountCol = 57;
constexpr int kRentCol = 65;
constexpr int kWithheldCol = 80;
constexpr int kSheetSumsCol = 79;
constexpr int kSheetRentCol = 99;
constexpr int kSheetWithheldCol = 116;

const std::string kRule(83, '-');

bool to_printer() { return !listing_to_file(); }
std::string field(const rt::Table& t, const char* name) { return t.get(name).text(); }
std::string figure(double value, const char* picture) { return rt::transform(rt::Value(value), picture); }

void line(int col, std::string_view text) { print_at(1, col, text); }
void at(int col, std::string_view text) { print_at(0, col, text); }
void figures(double rent, double withheld) {
  at(kRentCol, figure(rent, kTotalPicture));
  at(kWithheldCol, figure(withheld, kTotalPicture));
}

// The declarant line, double width on the printer.
void declarant_line(const rt::Table& d) {
  std::string text = rt::str(vars().number("MNUMERO"), 3) + "  " + field(d, "NOMBRE") + "  " + field(d, "NIF");
  if (to_printer()) text = std::string(kDoubleWidth) + text + std::string(kDoubleWidthOff);
  line(kLeft, text);
}

void date_line() { at(1, rt::format_date(vars().date("MFECHA"))); }

void heading(const rt::Table& d) {
  date_line();
  declarant_line(d);
  line(kLeft, field(d, "CODIGVIA") + " " + field(d, "NOMBRVIA") + " " + field(d, "NUMERVIA") + " " +
                  field(d, "ESCALVIA") + field(d, "PISOVIA") + " " + field(d, "PUERTVIA") + " " + field(d, "CODIGPOS") +
                  " " + field(d, "MUNIC") + " " + field(d, "PROVI") + " Tel. " + field(d, "TELEFONO"));
  line(kLeft, "Admin.Hacienda " + field(d, "DELEG") + " " + field(d, "ADMIN") + " " + field(d, "CODIGADM") +
                  "    Ejercicio 20" + vars().text("MMEMEJER"));
  line(kLeft, "Representante " + field(d, "REPRENIF") + " " + field(d, "REPRENOM") + " " + field(d, "REPRECAR"));
  print_at(2, kLeft, "R E S U M E N  Mod. 180     * HOJAS INTER. * PERCEP.* RENDIMIENTOS * RETENCIONES  *");
  line(kLeft, kRule);
}

constexpr const char* kModalityNames[] = {"1) RENDIMIENTOS DINERARIOS ", "2) RENDIMIENTOS EN ESPECIE "};

// Sections I to III: the summary, the 115s and the differences. Returns the lines they take
// for the page count.
int summary(const LandlordTotals& totals, const std::vector<RentReturn>& returns) {
  int lines = 0;
  for (std::size_t m = 0; m < kModalities.size(); ++m) {
    if (totals.lines[m] == 0) continue;
    line(kLeft, kModalityNames[m]);
    at(kCountCol, rt::transform(rt::Value(totals.lines[m]), "9,999"));
    figures(totals.rent[m], totals.withholding[m]);
    ++lines;
  }
  if (lines > 0) line(kRentCol, "-------------  -------------");
  line(kLeft, "I.- TOTALES CLAVES");
  at(41, rt::transform(rt::Value(totals.sheets()), "999"));
  at(kCountCol, rt::transform(rt::Value(totals.all_lines()), "9,999"));
  figures(totals.all_rent(), totals.all_withholding());
  line(kLeft, kRule);

  double base = 0;
  double withheld = 0;
  for (const RentReturn& r : returns) {
    line(kLeft, "MODELO 115 PERIODO " + rt::substr(r.period, 3, 2) + " . . . . . . . . . . . . . . .");
    figures(r.base, r.withholding);
    base = rt::round_half_away(base + r.base, 2);
    withheld = rt::round_half_away(withheld + r.withholding, 2);
  }
  line(kRentCol, "-------------  -------------");
  line(kLeft, "II.- SUMAS LIQUIDACIONES");
  figures(base, withheld);
  line(kLeft, kRule);
  line(kLeft, "III.- DIFERENCIAS (I-II)");
  figures(rt::round_half_away(totals.all_rent() - base, 2), rt::round_half_away(totals.all_withholding() - withheld, 2));
  line(kLeft, kRule);
  line(0, "");
  return 7 + lines + 1 + 1 + 9;
}

// The printed page breaks before a detail line once the page is full.
class Pages {
 public:
  Pages(const rt::Table& declarant, int used) : declarant_(declarant), used_(used) {}
  void add(int lines) { used_ += lines; }
  void before_detail_line() {
    if (!to_printer() || used_ < vars().number("MLONG") - 12) return;
    line(kLeft, rt::cp("Continúa"));
    rt::printer().eject();
    ++page_;
    date_line();
    at(110, rt::cp("Página : ") + rt::str(page_, 2));
    declarant_line(declarant_);
    line(kLeft, rt::cp("Continuación"));
    line(0, "");
    used_ = 4;
  }

 private:
  const rt::Table& declarant_;
  int used_;
  int page_ = 1;
};

// One landlord line of a modality.
void detail_line(const rt::Table& l, const Modality& m) {
  const bool represented = !rt::is_blank(field(l, "REPRES"));
  std::string text = std::string(1, m.code) + " " + rt::str(l.number("NUMERO"), 4) + " " + field(l, "NIF") +
                     (represented ? "R" : " ") + field(l, "NOMBRE") + " " + rt::substr(field(l, "NOMBRVIA"), 1, 17) +
                     " " + field(l, "NUMERVIA") + " " + field(l, "CODIGPOS") + " " + field(l, "MUNIC") + " " +
                     figure(l.number(m.rent), kSheetPicture) + " " + figure(l.number(m.rate), "99.99") + " " +
                     figure(l.number(m.withholding), "999,999.99");
  const int year = declared_accrual_year(l.number(m.year));
  if (year != 0) text += " " + std::to_string(year);
  line(1, text);
}

// The landlord lines, money then in kind, eight to a sheet counted on across both.
void details(rt::Table& landlords, int declarant, int sheets, Pages& pages) {
  SheetRun run(kLandlordsPerSheet, 2, [&pages, sheets](int sheet, std::span<const double> sums) {
    line(kSheetRentCol, "-----------       ----------");
    line(kSheetSumsCol, "SUMAS HOJA " + rt::str(sheet, 3) + "/" + std::to_string(sheets));
    at(kSheetRentCol, figure(sums[0], kSheetPicture));
    at(kSheetWithheldCol, figure(sums[1], kSheetPicture));
    line(1, std::string(131, '-'));
    pages.add(1);
  });
  for (const Modality& m : kModalities) {
    if (!landlords.seek(rt::Value(rt::str(declarant, 3)))) return;
    for (; !landlords.eof() && landlords.number("NUMEMPRE") == declarant; landlords.skip()) {
      if (!has_line(landlords, m)) continue;
      pages.before_detail_line();
      detail_line(landlords, m);
      pages.add(1);
      run.add({landlords.number(m.rent), landlords.number(m.withholding)});
    }
  }
  run.finish();
}

}  // namespace

void VISUA180() {
  if (!start_control_listing(kListingFile, Print::Condensed)) {
    areas().select(kDeclarantArea);
    return;
  }
  const int declarant = static_cast<int>(vars().number("MNUMERO"));
  const rt::Table& declarant_record = *areas().table(kDeclarantArea);
  rt::Table& landlords = *areas().find("ARREN");
  const LandlordTotals totals = landlord_totals(landlords, declarant);
  heading(declarant_record);
  Pages pages(declarant_record, summary(totals, rent_returns(*areas().table(3), declarant)));
  details(landlords, declarant, totals.sheets(), pages);
  close_listing(kListingFile);
  clear_message();
  areas().select(kDeclarantArea);
}

}  // namespace taxelia
