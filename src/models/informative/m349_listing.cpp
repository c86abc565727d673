// The control listing of the intra-community operators: the summary by key with its sheets,
// then every entry as it goes on the interior sheets of the paper form, each sheet closed with
// its sum. To the printer, or to VISUA349.TXT shown with the office's viewer.
#include <string>

#include "listings/listing_output.h"
#include "listings/summary_sheets.h"
#include "models/informative/m349.h"
#include "models/informative/operators_keys.h"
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

namespace taxelia {
namespace {

// When the listing goes to a file, it is written under this name.
constexpr std::string_view kFile = "VISUA349.TXT";
constexpr const char* kAmount = "99,999,999.99";
constexpr const char* kCount = "9,999";
constexpr int kLeft = 11;

rt::Variables& vars() { return rt::globals(); }
// Fields are right-trimmed so that joined text carries no trailing blanks.
std::string text_of(const rt::Table& t, std::string_view field) { return rt::rtrim(t.get(field).text()); }
std::string amount(double value) { return rt::transform(rt::Value(value), kAmount); }

// The lines of the listing, with the page breaks of the printer (a file runs on).
class Pages {
 public:
  // The declarant table is held by reference, so it must outlive the pages.
  explicit Pages(const rt::Table& declarant) : declarant_(declarant) {}

  // Writes on a line further down, breaking the page first when it is full.
  void at(int lines_down, int column, std::string_view text) {
    // A write with lines_down 0 never breaks the page. With MLIN 54 and the counter at 53, writing
    // 2 lines down breaks, since 55 > 54.
    if (lines_down > 0 && !listing_to_file() && vars().number("MCONTALINEA") + lines_down > vars().number("MLIN"))
      break_page();
    // The counter advances even for a file, where no break happens.
    vars().set("MCONTALINEA", vars().number("MCONTALINEA") + lines_down);
    print_at(lines_down, column, text);
  }
  // The declarant's line in double width on the printer.
  std::string declarant_line() const {
    const std::string line = rt::str(vars().number("MNUMERO"), 3) + "  " + text_of(declarant_, "NOMBRE") + "  " +
                             text_of(declarant_, "NIF");
    // The double-width codes wrap the line only on the printer.
    return listing_to_file() ? line : std::string(kWide.substr(1)) + line + std::string(kDoubleWidthOff);
  }

 private:
  // The current page ends with "Continúa". The next page repeats the date, the page number and the
  // declarant before the counter restarts at 4.
  void break_page() {
    print_at(1, kLeft, rt::cp("Continúa"));
    rt::printer().eject();
    vars().set("MPAGINA", vars().number("MPAGINA") + 1);
    print_at(0, 1, rt::format_date(vars().date("MFECHA")));
    print_at(0, 110, rt::cp("Página : ") + rt::str(vars().number("MPAGINA"), 2));
    print_at(1, kLeft, declarant_line());
    print_at(1, kLeft, rt::cp("Continuación"));
    print_at(1, 0, "");
    vars().set("MCONTALINEA", 4);
  }
  const rt::Table& declarant_;
};

void heading(Pages& pages, const rt::Table& d) {
  const auto join = [&d](std::initializer_list<std::string_view> fields) {
    std::string out;
    // Only the first field goes without a leading space; blank fields still add their space.
    for (std::string_view f : fields) out += (out.empty() ? "" : " ") + text_of(d, f);
    return out;
  };
  pages.at(0, 1, rt::format_date(vars().date("MFECHA")));
  pages.at(1, kLeft, pages.declarant_line());
  pages.at(1, kLeft,
           join({"CODIGVIA", "NOMBRVIA", "NUMERVIA"}) + text_of(d, "ESCALVIA") + text_of(d, "PISOVIA") + " " +
               join({"PUERTVIA", "CODIGPOS", "MUNIC", "PROVI"}) + " Tel. " + text_of(d, "TELEFONO"));
  pages.at(1, kLeft,
           "Admin.Hacienda " + join({"DELEG", "ADMIN", "CODIGADM"}) + "  Ejercicio / " + vars().text("MMEMEJER") +
               rt::cp("  Período / ") + rt::substr(vars().text("MPERIODO"), 3, 2));
  pages.at(1, kLeft, "Representante " + join({"REPRENIF", "REPRENOM", "REPRECAR"}));
}

std::string in3(int n) { return rt::str(n, 3); }
std::string sheet_range(int sheets, int first) {
  return in3(sheets) + ":" + in3(first) + " a " + std::to_string(first + sheets - 1);
}

void summary(Pages& pages, const OperatorTotals& totals) {
  // The rule is as wide as the title line.
  const std::string rule(67, '-');
  pages.at(2, kLeft, "R E S U M E N  Mod. 349     * HOJAS INTER. * OPERAD.*  IMPORTES   *");
  pages.at(1, kLeft, rule);
  for (std::size_t p = 0; p < kOperatorKeys; ++p) {
    if (totals.count[p] > 0) {
      pages.at(1, kLeft, rt::cp(kOperatorKeyTable[p].summary_label));
      pages.at(0, 57, rt::transform(rt::Value(totals.count[p]), kCount));
      pages.at(0, 63, amount(totals.amount[p]));
    }
    // A total line comes after the last operation key and after the last key of all; a group with
    // no entries gets none.
    const bool operations_end = p + 1 == kOperationKeys;
    if (!operations_end && p + 1 != kOperatorKeys) continue;
    const int count = operations_end ? totals.operations() : totals.rectifications();
    if (count == 0) continue;
    pages.at(1, 63, std::string(13, '-'));
    pages.at(1, kLeft, operations_end ? "   TOTAL OPERACIONES. . . ." : "   TOTAL RECTIFICACIONES. .");
    pages.at(0, 41,
             operations_end ? sheet_range(totals.operation_sheets(), 1)
                            : sheet_range(totals.rectification_sheets(), totals.operation_sheets() + 1));
    pages.at(0, 57, rt::transform(rt::Value(count), kCount));
    pages.at(0, 63, amount(operations_end ? totals.operations_amount() : totals.rectifications_amount()));
    pages.at(1, kLeft, rule);
  }
}

// Each entry on the interior sheets: operations run on in sheets of 15, rectifications start
// their own sheets of 10; a sheet closes with its sum when full and, partly filled, at the end
// of its part.
void detail(Pages& pages, rt::Table& lines, const OperatorTotals& totals) {
  const int declarant = static_cast<int>(vars().number("MNUMERO"));
  // Each closed sheet is shown as its number over this total.
  const int total = totals.operation_sheets() + totals.rectification_sheets();
  // The callback runs whenever a sheet closes, with that sheet's number and sums. Only sums[0],
  // the amount, is printed.
  SheetRun sheets(kOperationsPerSheet, 1, [&pages, total](int sheet, std::span<const double> sums) {
    pages.at(1, 89, std::string(13, '-'));
    pages.at(1, 70, "SUMAS HOJA " + in3(sheet) + "/" + std::to_string(total));
    pages.at(0, 89, amount(sums[0]));
    pages.at(1, kLeft, std::string(92, '-'));
  });
  pages.at(1, 0, "");
  for (std::size_t p = 0; p < kOperatorKeys; ++p) {
    const OperatorKey& key = kOperatorKeyTable[p];
    // At the first rectification key, the run restarts with the rectification size, so
    // rectifications begin a sheet of their own.
    if (p == kOperationKeys) sheets.restart(kRectificationsPerSheet);
    // Each key seeks the declarant's first line again. If the declarant has none, the whole loop
    // ends.
    if (!seek_first_operator(lines, declarant)) break;
    for (; within_declarant(lines, declarant); lines.skip()) {
      if (!has_entry(lines, p)) continue;
      std::string line = rt::transform(lines.get("NUMERO"), kCount) + " " + lines.get("PAIS").text() + " " +
                         lines.get("NIF").text() + " " + lines.get("NOMBRE").text() + "  " +
                         std::string(key.detail_label) + "  " + amount(entry_amount(lines, p));
      if (is_rectification(p))
        line += "  " + lines.get(key.year).text() + " " + lines.get(key.period).text() + "  " +
                amount(lines.number(key.earlier));
      pages.at(1, kLeft, line);
      sheets.add({entry_amount(lines, p)});
    }
  }
  // A partly filled last sheet is closed here with its sum.
  sheets.finish();
}

}  // namespace

void VISUA349() {
  // If the listing cannot start, nothing is printed and the screen message is left as it is.
  if (!start_control_listing(kFile, Print::Condensed)) return;
  const rt::VariableScope page_names;
  rt::Table& declarant = *areas().table(kDeclarantArea);
  rt::Table& lines = *areas().find("OPERA");
  const int number = static_cast<int>(vars().number("MNUMERO"));
  // The page holds MLONG less 12 lines: with MLONG 66, it breaks past 54.
  vars().set("MLIN", vars().number("MLONG") - 12);
  vars().set("MCONTALINEA", 0);
  vars().declare("MPAGINA", 1);
  Pages pages(declarant);
  // The totals are counted before anything is written. The summary and the sheet total in detail
  // both use them.
  const OperatorTotals totals = count_operators(lines, number);
  heading(pages, declarant);
  summary(pages, totals);
  detail(pages, lines, totals);
  pages.at(1, 0, "");
  close_listing(kFile);
  clear_message();
}

}  // namespace taxelia
