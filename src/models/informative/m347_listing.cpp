// The 347's control listing VISUA347.TXT: the declarant, the summary by key with the sheets,
// then the third parties declared under each key and in the rentals annex, summed sheet by
// sheet as the interior sheets hold them.
#include <string>
#include <vector>

#include "listings/listing_output.h"
#include "listings/summary_sheets.h"
#include "models/informative/m347.h"
#include "models/informative/third_parties_keys.h"
#include "runtime/form/picture.h"
#include "runtime/printer/printer.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/date.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"
#include "shell/locking.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }
int declarant() { return static_cast<int>(vars().number("MNUMERO")); }

constexpr const char* kListingFile = "VISUA347.TXT";
constexpr const char* kAmountPicture = "99,999,999.99";
constexpr int kKeyAmountCol = 78;
constexpr int kAnnexAmountCol = 100;

std::string text_of(const rt::Table& t, std::string_view field) { return t.get(field).text(); }
std::string amount(double value) { return rt::transform(rt::Value(value), kAmountPicture); }
std::string count(int value) { return rt::transform(rt::Value(value), "9,999"); }

// Texts joined by one blank each.
std::string joined(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

// The page: its lines counted, and on the printer a new page when it is full, headed by the
// date, the page number and the declarant.
class Pages {
 public:
  explicit Pages(const rt::Table& company) : company_(company) {}

  // Moves down to the next line to write, after a page break when the page is full.
  void line(int lines_down, int column, std::string_view text) {
    if (used_ + lines_down > per_page_ && !listing_to_file()) next_page();
    used_ += lines_down;
    print_at(lines_down, column, text);
  }
  std::string declarant_line() const {
    return rt::str(declarant(), 3) + "  " + text_of(company_, "NOMBRE") + "  " + text_of(company_, "NIF");
  }
  void wide(int lines_down, int column, std::string_view text) {
    line(lines_down, column, listing_to_file() ? std::string(text) : "\x0E" + std::string(text) + std::string(kDoubleWidthOff));
  }

 private:
  void next_page() {
    print_at(1, 11, rt::cp("Continúa"));
    rt::printer().eject();
    ++page_;
    used_ = 0;
    print_at(0, 1, rt::format_date(vars().date("MFECHA")));
    print_at(0, 110, rt::cp("Página : ") + rt::str(page_, 2));
    print_at(1, 11, "\x0E" + declarant_line() + std::string(kDoubleWidthOff));
    print_at(1, 2, rt::cp("Continuación"));
    used_ = 3;
    print_at(1, 0, "");
  }

  const rt::Table& company_;
  int per_page_ = static_cast<int>(vars().number("MLONG")) - 12;
  int used_ = 0;
  int page_ = 1;
};

void heading(Pages& pages, const rt::Table& company) {
  const auto f = [&company](std::string_view field) { return std::string(rt::trimmed(text_of(company, field))); };
  pages.line(0, 1, rt::format_date(vars().date("MFECHA")));
  pages.wide(0, 11, pages.declarant_line());
  pages.line(1, 11,
             joined({f("CODIGVIA"), f("NOMBRVIA") + f("NUMERVIA") + f("ESCALVIA") + f("PISOVIA"), f("PUERTVIA"),
                     f("CODIGPOS"), f("MUNIC"), f("PROVI")}) +
                 " Tel. " + f("TELEFONO"));
  pages.line(1, 11, "Admin.Hacienda " + joined({f("DELEG"), f("ADMIN"), f("CODIGADM")}) + "  Ejercicio : 20" +
                        vars().text("MMEMEJER"));
  pages.line(1, 11, "Representante " + joined({f("REPRENIF"), f("REPRENOM"), f("REPRECAR")}));
}

void summary(Pages& pages, const KeyTotals& totals, const KeySheets& sheets) {
  pages.line(2, 11, "R E S U M E N   Mod. 347    * HOJAS INTER. * TERCER.* RETRIBUCION *");
  pages.line(1, 11, std::string(67, '-'));
  bool any = false;
  for (std::size_t g = 0; g < kKeyCount; ++g) {
    if (totals.counts[g] == 0) continue;
    any = true;
    pages.line(1, 11, std::string(kKeyGroupTable[g].label));
    print_at(0, 57, count(totals.counts[g]));
    print_at(0, 63, amount(totals.amounts[g]));
  }
  if (any) pages.line(1, 63, "-------------");
  if (totals.key_entries() > 0) {
    pages.line(1, 11, "S U M A S   T O T A L E S  ");
    print_at(0, 41, sheet_range(sheets.keys, 1));
    print_at(0, 57, count(totals.key_entries()));
    print_at(0, 63, amount(totals.key_amount()));
  }
  if (totals.counts[kAnnex] > 0) {
    pages.line(1, 11, std::string(kKeyGroupTable[kAnnex].label));
    print_at(0, 41, sheet_range(sheets.annex, sheets.keys + 1));
    print_at(0, 57, count(totals.counts[kAnnex]));
    print_at(0, 63, amount(totals.amounts[kAnnex]));
  }
  pages.line(1, 11, std::string(67, '-'));
  pages.line(1, 0, "");
}

// The foot of an interior sheet: its number over the total and its sum under the amounts.
void close_sheet(Pages& pages, int sheet, int sheet_count, double sum, bool annex) {
  const int col = annex ? kAnnexAmountCol : kKeyAmountCol;
  pages.line(1, col, "--------------");
  pages.line(1, 55, "SUMAS HOJA " + rt::str(sheet, 3) + "/" + std::to_string(sheet_count) + (annex ? "  ANEXO ARREND." : ""));
  print_at(0, col, amount(sum));
  pages.line(1, 2, std::string(128, '-'));
}

// Number, tax identifier, representative (or ten blanks) and name of the third party.
std::string who(const rt::Table& t) {
  const std::string repres = text_of(t, "REPRES");
  return count(static_cast<int>(t.number("NUMERO"))) + " " + text_of(t, "NIF") +
         (rt::is_blank(repres) ? std::string(10, ' ') : " " + repres) + " " + text_of(t, "NOMBRE");
}

std::string province(const rt::Table& t) {
  const std::string code = rt::padr(text_of(t, "CODIGPOS"), 4);
  return code.starts_with(kForeignProvince) ? code.substr(0, 2) + "/" + code.substr(2, 2) : code.substr(0, 2) + "   ";
}

void key_entry(Pages& pages, std::size_t group, const rt::Table& t) {
  pages.line(1, 2, who(t) + " " + province(t));
  print_at(0, 76, std::string(1, kKeyGroupTable[group].letter));
  print_at(0, kKeyAmountCol, amount(declared_amount(group, t)));
  const bool b = group == 1;
  if ((group == 0 && t.number(terce::kArrencom) != 0) || (b && t.number(terce::kArrenven) != 0))
    print_at(0, 92, "ARR");
  else if (b && t.number(terce::kSeguros) != 0)
    print_at(0, 92, "SEG");
  if (!b) return;
  if (t.number(terce::kEfectivo) > 0) print_at(0, 95, rt::padl(std::to_string(static_cast<int>(t.number(terce::kEfecejer))), 4, '0'));
  print_at(0, 100, amount(t.number(terce::kEfectivo)) + " " + amount(t.number(terce::kInmueble)));
}

void annex_entry(Pages& pages, const rt::Table& t) {
  pages.line(1, 2, joined({who(t), text_of(t, "SITUALOC"), text_of(t, "REFERCAT")}));
  print_at(0, kAnnexAmountCol, amount(t.number(terce::kArrenven)));
  pages.line(1, 9,
             joined({rt::substr(text_of(t, "POSTALOC"), 1, 5), text_of(t, "MUNICLOC"), text_of(t, "CODIGLOC"),
                     text_of(t, "NOMBRLOC"), text_of(t, "NUMERLOC"), text_of(t, "ESCALLOC"), text_of(t, "PISOLOC"),
                     text_of(t, "PUERTLOC")}));
}

// Every third party of the declarant declared under the group, in number order.
template <class Each>
void for_declared(rt::Table& lines, std::size_t group, Each each) {
  const rt::ReadAhead ahead(lines);  // the listing takes no locks
  if (!lines.seek(rt::Value(rt::str(declarant(), 3)))) return;
  for (; !lines.eof() && of_declarant(lines, declarant()); lines.skip())
    if (declared(group, lines)) each(lines);
}

// Keys A to G run on in sheets of their own size; the annex starts a sheet of its own.
void details(Pages& pages, rt::Table& lines, const KeySheets& sheets) {
  bool annex = false;
  SheetRun run(kKeysPerSheet, 1, [&](int sheet, std::span<const double> sums) {
    close_sheet(pages, sheet, sheets.total(), sums[0], annex);
  });
  for (std::size_t g = 0; g < kKeyCount; ++g)
    for_declared(lines, g, [&](const rt::Table& t) {
      key_entry(pages, g, t);
      run.add({declared_amount(g, t)});
    });
  run.restart(kAnnexPerSheet);
  annex = true;
  for_declared(lines, kAnnex, [&](const rt::Table& t) {
    annex_entry(pages, t);
    run.add({declared_amount(kAnnex, t)});
  });
  run.finish();
}

}  // namespace

void VISUA347() {
  if (!start_control_listing(kListingFile, Print::Condensed)) return;
  rt::Table& lines = *areas().find("TERCE");
  const rt::Table& company = *areas().table(kDeclarantArea);
  const KeyTotals totals = sum_keys(lines, declarant());
  const KeySheets sheets = sheets_of(totals);
  Pages pages(company);
  heading(pages, company);
  summary(pages, totals, sheets);
  details(pages, lines, sheets);
  close_listing(kListingFile);
  clear_message();
}

}  // namespace taxelia
