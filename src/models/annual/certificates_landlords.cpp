// The landlords' certificates: the selection over the declarants whose landlord summary of the
// period is marked printed, and the two layouts of a certificate.
#include <string>
#include <string_view>
#include <vector>

#include "edition/edition.h"
#include "models/annual/certificates.h"
#include "models/annual/certificates_run.h"
#include "models/annual/landlords.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }
// Truncates the global's value toward zero. It reads the limits MPERCEINI/MPERCEFIN and
// MRENTAINI/MRENTAFIN and the current declarant MNUMERO.
int number(std::string_view var) { return static_cast<int>(vars().number(var)); }

constexpr int kLandlordArea = 6;
constexpr int kDeclarationArea = 3;
// The plain paper reads text(1) to text(20), so wording must return this many lines; it pads with
// blanks past the table's end.
constexpr std::size_t kWordingLines = 20;
constexpr int kFormLines = 72;
// Example: an edition year "24" gives "2024", against which earlier_year compares an accrual
// year's decimal text.
const std::string kFiscalYear = std::string("20") + kEditionYear;

rt::Table& landlords() { return *areas().table(kLandlordArea); }
rt::Table& declarants() { return *areas().table(kDeclarantArea); }

// Reads the landlord record the table currently stands on, so callers must position it first.
Cents amount(std::string_view field) { return cents_of(landlords().number(field)); }

const Modality& kMoney = kModalities[0];
const Modality& kInKind = kModalities[1];

// The accrual year of a modality, printed only when it is an earlier year.
std::string earlier_year(const Modality& m) {
  const int year = static_cast<int>(landlords().number(m.year));
  // Zero and the fiscal year both print nothing. With "2024", an accrual year 2023 prints "2023"
  // and 2024 prints blank.
  return year == 0 || std::to_string(year) == kFiscalYear ? std::string() : rt::str(year, 4);
}

// ---- selection ----

// The record numbers of the declarant's landlords within the limits that get a certificate,
// in landlord order; the summary's header record (number 0) never does.
std::vector<std::uint32_t> certified_landlords(int declarant) {
  std::vector<std::uint32_t> found;
  rt::Table& t = landlords();
  // The seek uses the three-wide declarant number. The loop ends at the first record of another
  // declarant.
  t.seek(rt::Value(rt::str(declarant, 3)));
  for (; !t.eof() && t.number("NUMEMPRE") == declarant; t.skip(1)) {
    const int landlord = static_cast<int>(t.number("NUMERO"));
    // Numbers past the upper limit end the scan early, since a declarant's landlords come in
    // number order.
    if (landlord > number("MPERCEFIN")) break;
    // Example: with limits 1 to 5 and landlords 0, 1, 3 and 7, record 0 is skipped. Landlords 1
    // and 3 are kept when they have a money or in-kind line, and 7 breaks the loop.
    if (landlord != 0 && landlord >= number("MPERCEINI") && (has_line(t, kMoney) || has_line(t, kInKind)))
      found.push_back(t.recno());
  }
  return found;
}

// The period's landlord summaries marked printed, within the limits, with landlords to certify.
std::vector<DeclarantCertificates> select_declarants() {
  std::vector<DeclarantCertificates> selected;
  rt::Table& t = *areas().table(kDeclarationArea);
  const rt::ReadAhead ahead(t);  // nothing is written while the selection is read
  const rt::ReadAhead landlords_ahead(landlords());
  // Keys compare as text: year, quarter, "180", then the three-wide declarant. A record past the
  // MRENTAFIN declarant therefore compares greater than last.
  const std::string key = vars().text("MMEMEJER") + vars().text("MMEMTRIM") + "180";
  const std::string last = key + rt::str(number("MRENTAFIN"), 3);
  t.seek(rt::Value(key));
  for (; !t.eof(); t.skip(1)) {
    const int declarant = static_cast<int>(t.number("EMPRESA"));
    if (t.get("PERIODO").text() + t.get("MODELO").text() + rt::str(declarant, 3) > last) break;
    // Only summaries whose ESTADO is exactly "+ ", marked printed, and declarants from MRENTAINI
    // up count.
    if (declarant < number("MRENTAINI") || t.get("ESTADO").text() != "+ ") continue;
    // The declaration record is saved and restored around the landlord count, so skip(1) resumes
    // from the same summary.
    const auto recno = t.recno();
    const std::size_t certificates = certified_landlords(declarant).size();
    if (certificates > 0) selected.push_back({declarant, static_cast<int>(certificates)});
    t.go_to(recno);
  }
  return selected;
}

// ---- layouts ----

// Plain paper: the wording interleaved with the data, rows advancing from the third line.
void plain_paper(CertificatePage& page) {
  const std::vector<std::string> t = wording("CA", kWordingLines);
  // Wording lines are numbered from 1, as the layout calls them.
  const auto text = [&t](int n) { return t[static_cast<std::size_t>(n - 1)]; };
  const Party landlord = recipient_of(landlords());
  const Party declarant = declarant_of(declarants());
  // line adds its rows before writing. The first call, with 0, puts the landlord's number on row 3
  // itself, and wording 1 lands on row 4.
  PaperRows rows(page, 3);
  rows.line(0, 2, rt::str(landlords().number("NUMERO"), 4));
  rows.line(1, 2, text(1));
  rows.line(1, 2, text(2));
  rows.line(2, 2, text(3));
  rows.line(2, 2, text(4));
  // Written on wording 4's row, so the year fills a gap in that line.
  rows.same(68, kFiscalYear);
  rows.line(2, 2, text(5));
  rows.line(1, 2, text(6));
  put_recipient(rows, landlord, text(7), text(8), 17);
  rows.line(2, 2, text(9));
  rows.line(1, 2, text(10));
  put_declarant(rows, declarant, text(11), text(12));
  rows.line(2, 2, text(13));
  rows.line(1, 2, text(14));
  // Each modality takes one row: its withholding at column 35, its rent at 48 and any earlier
  // accrual year at 66.
  const auto modality = [&](const Modality& m) {
    rows.line(1, 35, amount_text(amount(m.withholding)));
    rows.same_amount(48, amount(m.rent));
    rows.same(66, earlier_year(m));
  };
  modality(kMoney);
  rows.line(2, 2, text(15));
  modality(kInKind);
  rows.line(3, 2, text(16));
  rows.line(1, 2, text(17));
  rows.line(1, 2, text(18));
  rows.line(1, 2, text(19));
  rows.line(1, 2, text(20));
  put_plain_sign_off(rows, page, declarant.town, vars().date("MFECHA"), signer_of(declarants()));
  // The representative's position prints only when signer_of chose the representative.
  if (signed_by_representative(declarants())) rows.line(1, 32, declarants().get("REPRECAR").text());
}

// The continuous form.
void continuous_form(CertificatePage& page) {
  const Party landlord = recipient_of(landlords());
  const Party d = declarant_of(declarants());
  page.put(10, 27, "18");
  page.put(12, 1, rt::str(landlords().number("NUMERO"), 4));
  page.put(16, 12, landlord.nif);
  page.put(16, 31, landlord.name);
  page.put(22, 12, d.nif);
  page.put(22, 31, d.name);
  page.put(25, 12, d.street_type);
  page.put(25, 21, d.street);
  page.put(25, 52, d.house + "  " + d.stair + " " + d.floor + " " + d.door + " " + d.phone);
  page.put(28, 12, d.town);
  page.put(28, 47, d.province);
  page.put(28, 70, d.postcode);
  // Modalities go three rows apart from row 34: 34, 37 and so on.
  int row = 34;
  for (const Modality& m : kModalities) {
    if (const std::string year = earlier_year(m); !year.empty()) page.put(row, 27, "Ejercicio devengo " + year);
    page.put_amount(row, 52, amount(m.withholding));
    page.put_amount(row, 65, amount(m.rent));
    row += 3;
  }
  page.put(48, 15, d.town);
  page.put(48, 56, rt::format_date(vars().date("MFECHA")));
  page.put(61, 20, signer_of(declarants()));
}

bool print_declarant(CertificateOutput& output) {
  // "0" is the plain-paper choice of the type help "[0] Papel Blanco".
  const bool plain = vars().text("MTIPOIMPRE") == "0";
  // The same test that select_declarants counted with, so each counted landlord gets one page
  // under the same limit variables.
  for (const std::uint32_t landlord : certified_landlords(number("MNUMERO"))) {
    CertificatePage page;
    // A refused page stops this declarant and returns false to the run.
    if (!output.start(page_lines(kFormLines), page)) return false;
    // certified_landlords leaves the table elsewhere, and both layouts read the current landlord
    // record.
    landlords().go_to(landlord);
    plain ? plain_paper(page) : continuous_form(page);
    output.finish(page);
    // MSUMHOJA counts one sheet per printed certificate.
    vars().set("MSUMHOJA", vars().number("MSUMHOJA") + 1);
  }
  return true;
}

}  // namespace

void CERTARRE() {
  // The landlord table must be open in area 6 before the run selects. Afterwards every lock is
  // released and F_CIERRA is called.
  open_in_area(kLandlordArea, "LIQARREN", "ARREN");
  run_certificates({.caption = " 2.4.- CERTIFICADOS DE ARRENDAMIENTOS ",
                    .type_help = "[0] Papel Blanco /[1] Impreso Continuo",
                    .types = "01",
                    .file_name = "CERTIARR.TXT",
                    .select = select_declarants,
                    .print = print_declarant});
  areas().unlock_all();
  F_CIERRA();
}

}  // namespace taxelia
