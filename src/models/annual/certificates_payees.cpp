// The payees' certificates: the selection over the declarants whose payee summary is marked
// printed and their income lines, and the four layouts of a certificate.
#include <string>
#include <string_view>
#include <vector>

#include "edition/edition.h"
#include "models/annual/certificates.h"
#include "models/annual/certificates_payee_amounts.h"
#include "models/annual/certificates_run.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

// Prints the withholding certificates of each payee through the common certificate dialog.
// IMPRCERT opens the payee summaries and the income lines in their areas, declares the chosen
// income keys and hands run_certificates its callbacks. After the type is read, ask_keys sets or
// asks the keys. select_declarants counts, for each declarant in the limits whose ESTADO is "+",
// the payees to certify. print_declarant later rebuilds that same payee list for MNUMERO and lays
// out one page per payee with the layout picked by the MTIPOIMPRE digit. Both the count and the
// printing rest on certified_payees, so they agree while the tables stay unchanged.
rt::Variables& vars() { return rt::globals(); }
// The global's number is truncated to an int; the limits and the declarant number are whole
// numbers.
int number(std::string_view var) { return static_cast<int>(vars().number(var)); }

// IMPRCERT opens LIQPERCE in area 4 and LIQRETRI in area 6, and payees() and lines() below read
// those same areas, so these constants and those calls must change together.
constexpr int kPayeeArea = 4;
constexpr int kLineArea = 6;
// The thirteen keys serve three uses: the set ask_keys validates against, the first value of
// MTABLAIMP, and through their count the width of the key field's picture (13 '!').
constexpr std::string_view kAllKeys = "ABCDEFGHIJKLM";
// The keys each continuous form takes.
constexpr std::string_view kFormKeys[] = {"", "ABCDEFKLM", "GHI", "J"};
// The plain-paper wording is read as 41 lines of "C "; text(41) is the last one used, by the
// closing lines of plain_paper.
constexpr std::size_t kWordingLines = 41;
// The year printed at column 71 of every certificate, on plain paper and on the forms alike.
const std::string kFiscalYear = std::string("20") + kEditionYear;

// These accessors dereference the area's table at once, so they can only be called while
// IMPRCERT's areas and the declarant area are open.
rt::Table& payees() { return *areas().table(kPayeeArea); }
rt::Table& lines() { return *areas().table(kLineArea); }
rt::Table& declarants() { return *areas().table(kDeclarantArea); }

// Table numbers become Cents through cents_of before any sum or print.
Cents amount(const rt::Table& table, std::string_view field) { return cents_of(table.number(field)); }

// ---- selection ----

struct PayeeLines {
  // The payee number, compared against MPERCEINI and MPERCEFIN and used as the 4-digit part of the
  // payee summary key.
  int payee;
  std::vector<IncomeLine> lines;  // those of the keys chosen
};

// A blank key is never chosen, even though the key field accepts blanks. For example, with
// MTABLAIMP "AB  " the key 'B' is chosen and ' ' is not.
bool key_chosen(char key) { return key != ' ' && vars().text("MTABLAIMP").find(key) != std::string::npos; }

IncomeLine income_line(const rt::Table& t) {
  const std::string key = t.get("CLAVE").text();
  // An empty CLAVE becomes ' ', which key_chosen rejects, so a line without a key never reaches a
  // certificate.
  return {.key = key.empty() ? ' ' : key.front(),
          .subkey = static_cast<int>(t.number("SUBCLAVE")),
          .money = amount(t, "RETRIBUCI"),
          .withheld = amount(t, "RETENCION"),
          .in_kind = amount(t, "ESPECIE"),
          .on_account = amount(t, "INGRESO"),
          .passed_on = amount(t, "REPERCUT"),
          .year = static_cast<int>(t.number("EJERCICIO"))};
}

// The declarant's payees within the payee limits that have a line of a key chosen, with those
// lines, in payee order.
std::vector<PayeeLines> certified_payees(int declarant) {
  std::vector<PayeeLines> found;
  rt::Table& t = lines();
  const int first = number("MPERCEINI");
  const int last = number("MPERCEFIN");
  // The seek uses the declarant as a 3-character string, and the loop stops at the first record of
  // another declarant.
  t.seek(rt::Value(rt::str(declarant, 3)));
  for (; !t.eof() && t.number("NUMEMPRE") == declarant; t.skip(1)) {
    const int payee = static_cast<int>(t.number("NUMPERCE"));
    // Breaking rather than skipping relies on the lines of a declarant coming in payee order;
    // every later line would also be past the upper limit.
    if (payee > last) break;
    const IncomeLine line = income_line(t);
    // Lines below the first payee or of an unchosen key are passed over, but the walk goes on.
    if (payee < first || !key_chosen(line.key)) continue;
    // A new group opens only when the payee changes, so each payee appears once. For example, with
    // keys "A", the lines (5,A), (5,J), (7,A) give {5:[A]} and {7:[A]}.
    if (found.empty() || found.back().payee != payee) found.push_back({payee, {}});
    found.back().lines.push_back(line);
  }
  return found;
}

// The declarants within the limits whose payee summary is marked printed and that have a payee
// to certify.
std::vector<DeclarantCertificates> select_declarants() {
  std::vector<DeclarantCertificates> selected;
  rt::Table& t = declarants();
  const rt::ReadAhead ahead(t);  // nothing is written while the selection is read
  const rt::ReadAhead lines_ahead(lines());
  // The stop at the first number above MRENTAFIN relies on the declarant table running in NUMERO
  // order.
  for (t.go_top(); !t.eof() && t.number("NUMERO") <= number("MRENTAFIN"); t.skip(1)) {
    const int declarant = static_cast<int>(t.number("NUMERO"));
    // Only declarants from MRENTAINI up whose trimmed ESTADO is exactly "+", the summary marked
    // printed, are looked at.
    if (declarant < number("MRENTAINI") || rt::alltrim(t.get("ESTADO").text()) != "+") continue;
    // The declarant record is saved and restored around certified_payees, so that skip(1) goes on
    // from this declarant.
    const auto recno = t.recno();
    const std::size_t certificates = certified_payees(declarant).size();
    // A declarant with no certified payee is left out, so with no matching lines at all the
    // selection is empty and the dialog reports nothing to print.
    if (certificates > 0) selected.push_back({declarant, static_cast<int>(certificates)});
    t.go_to(recno);
  }
  return selected;
}

// Type 0 asks the keys; the forms fix theirs.
bool ask_keys() {
  const std::string type = vars().text("MTIPOIMPRE");
  // Types "1", "2" and "3" take their form's keys from kFormKeys by digit ("1" gives "ABCDEFKLM").
  // The empty entry for "0" is never read, because type 0 asks instead.
  if (type != "0") {
    vars().set("MTABLAIMP", std::string(kFormKeys[type.front() - '0']));
    return true;
  }
  show_message("Claves de Rendimientos a incluir en Certificados");
  rt::console().screen().write(18, 2, "Claves de Rendimiento   : ");
  // The '!' picture upper-cases the input. The check accepts blanks and rejects any other
  // character outside A..M with a warning, keeping the operator in the field.
  F_GET(18, 29, "MTABLAIMP", std::string(kAllKeys.size(), '!'), {}, [] {
    for (const char key : vars().text("MTABLAIMP"))
      if (key != ' ' && kAllKeys.find(key) == std::string_view::npos) {
        warn("CLAVES DE LA A A LA M");
        return false;
      }
    return true;
  });
  // A false from read_fields (Esc) makes run_certificates leave the dialog.
  const bool read = read_fields();
  clear_message();
  return read;
}

void review_keys() {
  // After "+" at the last question, a form type's fixed keys give way to all thirteen. Type 0
  // keeps the typed keys, so the next ask_keys offers them again.
  if (vars().text("MTIPOIMPRE") != "0") vars().set("MTABLAIMP", std::string(kAllKeys));
}

// ---- layouts ----

struct Sources {
  int payee_number;
  Party payee;
  Party declarant;
  std::string signer;
  // The amounts are held by reference; print_declarant keeps its PayeeCertificate alive until the
  // layout returns.
  const PayeeCertificate& amounts;
};

// Plain paper: the wording interleaved with the data, rows advancing from the third line.
void plain_paper(CertificatePage& page, const Sources& s) {
  const std::vector<std::string> t = wording("C ", kWordingLines);
  // Wording numbers are 1-based: text(1) is the first line read.
  const auto text = [&t](int n) { return t[static_cast<std::size_t>(n - 1)]; };
  PaperRows rows(page, 3);
  rows.line(0, 2, rt::str(s.payee_number, 4));
  rows.line(1, 2, text(1));
  rows.line(1, 2, text(2));
  rows.line(2, 2, text(3));
  rows.same(71, kFiscalYear);
  rows.line(1, 2, text(4));
  rows.line(1, 2, text(5));
  put_recipient(rows, s.payee, text(6), text(7), 23);
  rows.line(1, 2, text(8));
  rows.line(1, 2, text(9));
  put_declarant(rows, s.declarant, text(10), text(11));

  // Writes one group in three rows: withholding at 52 and money at 65, then the group's wording,
  // then in kind at 39, on account at 52 and passed on at 65.
  const auto group_amounts = [&](const IncomeGroup& g, int kind_text) {
    rows.line(1, 52, amount_text(g.withheld));
    rows.same_amount(65, g.money);
    rows.line(1, 2, text(kind_text));
    rows.line(1, 39, amount_text(g.in_kind));
    rows.same_amount(52, g.on_account);
    rows.same_amount(65, g.passed_on);
  };
  const PayeeCertificate& a = s.amounts;
  // Only the work group, group 0, carries the plans, reductions, expenses, arrears, refunds,
  // allowances and other exempt amounts.
  if (a.groups[0].present) {
    rows.line(2, 2, text(12));
    rows.line(1, 2, text(13));
    group_amounts(a.groups[0], 14);
    for (const auto& [wording_line, value] : {std::pair{15, a.plans}, {16, a.reductions}, {17, a.expenses}}) {
      rows.line(1, 2, text(wording_line));
      rows.line(1, 65, amount_text(value));
    }
    // The arrears heading, and the refunds heading below, are printed only when there are entries
    // under them.
    if (!a.arrears.empty()) rows.line(1, 2, text(18));
    for (const Arrear& arrear : a.arrears) {
      rows.line(1, 46, rt::str(arrear.year, 4));
      rows.same_amount(52, arrear.withheld);
      rows.same_amount(65, arrear.money);
    }
    if (!a.refunds.empty()) rows.line(1, 2, text(19));
    for (const Refund& refund : a.refunds) {
      rows.line(1, 60, rt::str(refund.year, 4));
      // Refund money is printed negated.
      rows.same_amount(65, -refund.money);
    }
    rows.line(1, 2, text(20));
    rows.line(1, 65, amount_text(a.allowances));
    rows.line(1, 2, text(21));
    rows.line(1, 65, amount_text(a.other_exempt));
  }
  for (std::size_t group = 1; group < a.groups.size(); ++group) {
    if (!a.groups[group].present) continue;
    // Each later group takes three wording lines from 24 on. Group 1 uses 24, 25 and 26; group 2
    // uses 27, 28 and 29, its third line being group_amounts' kind wording.
    const int first = 24 + 3 * static_cast<int>(group - 1);
    rows.line(2, 2, text(first));
    rows.line(1, 2, text(first + 1));
    group_amounts(a.groups[group], first + 2);
  }
  rows.line(2, 2, text(39));
  rows.line(1, 2, text(40));
  rows.line(1, 2, text(41));
  // Signed with the declarant's town, the date MFECHA and the signer.
  put_plain_sign_off(rows, page, s.declarant.town, vars().date("MFECHA"), s.signer);
}

// Where a continuous form has the heading's data.
struct FormHeading {
  // Only the rows vary between forms; form_heading fixes the columns.
  int payee_row, year_row, payee_id_row, declarant_row, street_row, town_row, date_row, signer_row;
};

// Where a continuous form has a group's boxes: money and withholdings on one row, in kind, on
// account and passed on on another (a column of 0: the form has no such box).
struct GroupBoxes {
  int money_row, kind_row;
  int withheld_col, money_col, in_kind_col, on_account_col, passed_on_col;
};

void put_group(CertificatePage& page, const GroupBoxes& b, const IncomeGroup& g) {
  page.put_amount(b.money_row, b.withheld_col, g.withheld);
  page.put_amount(b.money_row, b.money_col, g.money);
  page.put_amount(b.kind_row, b.in_kind_col, g.in_kind);
  page.put_amount(b.kind_row, b.on_account_col, g.on_account);
  // Only the passed-on box can be missing; the other four amounts are always written.
  if (b.passed_on_col != 0) page.put_amount(b.kind_row, b.passed_on_col, g.passed_on);
}

void form_heading(CertificatePage& page, const FormHeading& h, const Sources& s) {
  const Party& d = s.declarant;
  page.put(h.payee_row, 2, rt::str(s.payee_number, 4));
  page.put(h.year_row, 71, kFiscalYear);
  page.put(h.payee_id_row, 4, s.payee.nif);
  page.put(h.payee_id_row, 19, s.payee.name);
  page.put(h.declarant_row, 4, d.nif);
  page.put(h.declarant_row, 19, d.name);
  page.put(h.street_row, 8, d.street_type);
  page.put(h.street_row, 11, d.street);
  // House, stair, floor, door and phone share one field at column 47, with two spaces around the
  // phone and the house and single spaces between the rest.
  page.put(h.street_row, 47, d.house + "  " + d.stair + " " + d.floor + " " + d.door + "  " + d.phone);
  page.put(h.town_row, 8, d.town);
  page.put(h.town_row, 42, d.province);
  page.put(h.town_row, 69, d.postcode);
  put_place_and_date(page, h.date_row, {6, 29, 36, 52}, d.town, vars().date("MFECHA"));
  page.put(h.signer_row, 12, s.signer);
}

// Work and prizes use the same columns, at rows 23/25 and 52/54 respectively.
constexpr GroupBoxes kWorkBoxes{23, 25, 47, 62, 33, 47, 62};
constexpr GroupBoxes kPrizeBoxes{52, 54, 47, 62, 33, 47, 62};

// Work income and prizes.
void work_form(CertificatePage& page, const Sources& s) {
  form_heading(page, {5, 6, 10, 14, 16, 17, 59, 66}, s);
  const PayeeCertificate& a = s.amounts;
  if (a.groups[0].present) {
    put_group(page, kWorkBoxes, a.groups[0]);
    page.put_amount(27, 62, a.plans);
    page.put_amount(29, 62, a.reductions);
    page.put_amount(31, 62, a.expenses);
    // The rows are pre-incremented, so the arrears fill rows 36 onward and the refunds, below,
    // fill rows 43 onward.
    int row = 35;
    for (const Arrear& arrear : a.arrears) {
      page.put(++row, 42, rt::str(arrear.year, 4));
      page.put_amount(row, 47, arrear.withheld);
      page.put_amount(row, 62, arrear.money);
    }
    row = 42;
    for (const Refund& refund : a.refunds) {
      page.put(++row, 57, rt::str(refund.year, 4));
      page.put_amount(row, 62, -refund.money);
    }
    page.put_amount(48, 62, a.allowances);
    page.put_amount(49, 62, a.other_exempt);
  }
  // Prizes, group 1, are printed whether or not work income is present.
  if (a.groups[1].present) put_group(page, kPrizeBoxes, a.groups[1]);
}

// Economic activities: professional, agricultural and the rest, intellectual property and
// image rights together.
void activities_form(CertificatePage& page, const Sources& s) {
  form_heading(page, {5, 6, 10, 14, 16, 17, 51, 60}, s);
  const auto& g = s.amounts.groups;
  const auto boxes = [](int money_row, int kind_row) { return GroupBoxes{money_row, kind_row, 47, 62, 33, 47, 62}; };
  if (g[2].present) put_group(page, boxes(22, 25), g[2]);
  if (g[3].present) put_group(page, boxes(29, 32), g[3]);
  if (g[4].present || g[5].present) {
    IncomeGroup both = g[4];
    // Each of the five amounts of group 5 is added onto a copy of group 4 through a pointer to
    // member. For example, money of 100.00 and 50.00 fills the shared box with 150.00.
    for (Cents IncomeGroup::*amount : {&IncomeGroup::money, &IncomeGroup::withheld, &IncomeGroup::in_kind,
                                       &IncomeGroup::on_account, &IncomeGroup::passed_on})
      both.*amount += g[5].*amount;
    put_group(page, boxes(43, 46), both);
  }
}

// Image rights.
void image_rights_form(CertificatePage& page, const Sources& s) {
  form_heading(page, {9, 7, 13, 19, 21, 22, 34, 40}, s);
  // The image-rights boxes sit at rows 27 and 30. The withholding and on-account amounts go to
  // column 49, and money and in kind to column 64. The 0 column leaves out passed on.
  if (s.amounts.groups[5].present) put_group(page, {27, 30, 49, 64, 64, 49, 0}, s.amounts.groups[5]);
}

struct Layout {
  void (*lay_out)(CertificatePage&, const Sources&);
  int form_lines;  // the continuous form's page length
};
// Indexed by the MTIPOIMPRE digit. Plain paper's 0 lines never reach the page, since page_lines
// uses MLONG for type "0".
constexpr Layout kLayouts[] = {{plain_paper, 0}, {work_form, 72}, {activities_form, 66}, {image_rights_form, 42}};

// ---- printing ----

PayeeFigures payee_figures(const rt::Table& t) {
  return {.plans = amount(t, "PLANES"),
          .reductions = amount(t, "REDUCC"),
          .expenses = amount(t, "GASTOS"),
          .ilt_money = amount(t, "ILTRETRI"),
          .ilt_withheld = amount(t, "ILTRETEN"),
          .ilt_in_kind = amount(t, "ILTESPEC"),
          .ilt_on_account = amount(t, "ILTINGRE")};
}

bool print_declarant(CertificateOutput& output) {
  const int declarant = number("MNUMERO");
  // The selected layout is fixed for the whole declarant.
  const Layout& layout = kLayouts[vars().text("MTIPOIMPRE").front() - '0'];
  // The payee list is rebuilt here, so a declarant prints as many certificates as
  // select_declarants counted while the tables are unchanged.
  for (const PayeeLines& payee : certified_payees(declarant)) {
    // A payee whose record is missing is certified with its identity blank.
    rt::Table& record = payees();
    // The summary key is the declarant in 3 characters followed by the payee in 4.
    const bool found = record.seek(rt::Value(rt::str(declarant, 3) + rt::str(payee.payee, 4)));
    // Without a summary record, the amounts are built from default figures and the payee's lines
    // alone.
    const PayeeCertificate amounts = payee_certificate(found ? payee_figures(record) : PayeeFigures{}, payee.lines);
    CertificatePage page;
    // A false from start (the operator stopped while the printer was not ready) ends the declarant
    // and, through print_selection, the whole run.
    if (!output.start(page_lines(layout.form_lines), page)) return false;
    layout.lay_out(page, {.payee_number = payee.payee,
                          .payee = found ? recipient_of(record) : Party{},
                          .declarant = declarant_of(declarants()),
                          .signer = signer_of(declarants()),
                          .amounts = amounts});
    output.finish(page);
    // MSUMHOJA is raised once per certificate; print_selection counts the declarant only when it
    // ends above 0.
    vars().set("MSUMHOJA", vars().number("MSUMHOJA") + 1);
  }
  return true;
}

}  // namespace

void IMPRCERT() {
  const rt::VariableScope scope;  // the income keys chosen last only last this use
  open_in_area(kPayeeArea, "LIQPERCE", "PERCE");
  open_in_area(kLineArea, "LIQRETRI", "RETRI");
  // MTABLAIMP starts as all thirteen keys and lives only in this scope; ask_keys overwrites it
  // after each type choice.
  vars().declare("MTABLAIMP", std::string(kAllKeys));
  run_certificates({.caption = " 2.4.- CERTIFICADOS DE RETENCIONES I.R.P.F. ",
                    .type_help = "[0] Papel Blanco /[1] Trabajo+Premios/[2] Activ.Econ. /[3] Derechos Imagen",
                    .types = "0123",
                    .file_name = "CERTIPER.TXT",
                    .after_type = ask_keys,
                    .review = review_keys,
                    .select = select_declarants,
                    .print = print_declarant});
  // Reached on every way out of run_certificates (Esc, nothing to print, or printing done); then
  // all areas are unlocked and closed.
  areas().unlock_all();
  F_CIERRA();
}

}  // namespace taxelia
