// The 303's electronic record: the auxiliary block, page 1 (general regime), page 2 (simplified
// regime, for the letter D), page 3 (result) and pages 4 and 5 (annual information, for the
// letter G in the year's last period). Totals and results come from the stored record through
// the result rule, never from what a screen last showed.
#include "models/vat/vat303/vat_303_records.h"

#include "models/vat/vat303/vat_303_record_parts.h"
#include "output/record_file.h"
#include "runtime/text/strings.h"

namespace taxelia {
namespace vat303 {
namespace {

using Flag = std::function<std::string(const RecordContext&)>;

std::string one(bool yes, const char* if_yes, const char* if_not) { return yes ? if_yes : if_not; }

Flag fixed(const char* text) {
  return [text](const RecordContext&) { return std::string(text); };
}

// Rates are written × 100 in five digits: 21.00 is 02100.
Piece rate(const std::string& field_name) {
  return count(field_name, 5, [field_name](const RecordContext& c) { return field(c, field_name) * 100; });
}

void add_line(std::vector<Piece>& pieces, const std::string& base, const std::string& rate_field,
              const std::string& quota) {
  pieces.push_back(amount(base));
  pieces.push_back(rate(rate_field));
  pieces.push_back(amount(quota));
}

}  // namespace

Page general_page() {
  // MENSUAL is "1" with the letter C, else "2"; each CAJA flag is "2" when both its base and quota
  // are zero and "1" otherwise; EXONERADO390 is "0" outside the last period, then "1" with G and
  // "2" without.
  std::vector<Piece> p{
      tag("<T30301000>"),
      filler(1),
      computed_text(std::string(kBoxTypeLetter), 1,
                    [](const RecordContext& c) {
                      // The type letter depends on the result worked from the stored record, the
                      // stored bank account, the stored refund answer and the option in the
                      // context.
                      return std::string(1, vat303_type_letter(result_of(c), c.declaration.get("BANCO").text(),
                                                               refund_requested(c), c.option));
                    }),
      declarant_nif(9),
      declarant_name(NameForm::Whole),
      exercise_year(),
      computed_text(std::string(kBoxPeriod), 2, period_part),
      flag("109", fixed("2")),
      flag("MENSUAL", [](const RecordContext& c) { return one(has_letter(c, 'C'), "1", "2"); }),
      flag("SIMPLIFICADO",
           [](const RecordContext& c) {
             // "3" when the letters have no D, "1" when D is the first letter, "2" when another
             // letter comes before it: "D" gives 1, "AD" gives 2, "A" gives 3.
             const std::string l = letters(c);
             const std::size_t d = l.find('D');
             return d == std::string::npos ? std::string("3") : one(d == 0, "1", "2");
           }),
      flag("112", fixed("2")),
      flag("CAJA_ENTREGAS",
           [](const RecordContext& c) { return one(field(c, "BASENTCAJ") == 0 && field(c, "CUOENTCAJ") == 0, "2", "1"); }),
      flag("CAJA_ADQUISICIONES",
           [](const RecordContext& c) { return one(field(c, "BASADQCAJ") == 0 && field(c, "CUOADQCAJ") == 0, "2", "1"); }),
      flag("115", fixed("2")),
      flag("116", fixed("2")),
      flag("117", fixed("2")),
      filler(9),
      flag("127", fixed("2")),
      flag("EXONERADO390",
           [](const RecordContext& c) { return last_period(c) ? one(has_letter(c, 'G'), "1", "2") : std::string("0"); }),
      flag("VOLUMEN",
           [](const RecordContext& c) {
             // "0" unless it is the last period and the letter G is present; then the letter H
             // chooses "1" or "2".
             return last_period(c) && has_letter(c, 'G') ? one(has_letter(c, 'H'), "1", "2") : std::string("0");
           }),
  };
  // Pieces go in box order: three VAT lines, the six acquisition and modification amounts, three
  // surcharge lines, the two MODREC amounts, then the accrued total.
  for (int n = 1; n <= 3; ++n) {
    const std::string i = std::to_string(n);
    add_line(p, "BASIVA" + i, "TIPIVA" + i, "CUOIVA" + i);
  }
  for (const char* f : {"BASIVAADQ", "CUOIVAADQ", "BASINVSUJ", "CUOINVSUJ", "BASMODGEN", "CUOMODGEN"})
    p.push_back(amount(f));
  for (int n = 1; n <= 3; ++n) {
    const std::string i = std::to_string(n);
    add_line(p, "BASREQ" + i, "TIPREQ" + i, "CUOREQ" + i);
  }
  p.push_back(amount("BASMODREC"));
  p.push_back(amount("CUOMODREC"));
  // The totals are worked by result_of from the stored record, so they match even if a screen was
  // never recomputed.
  p.push_back(computed("DEVENGADO", [](const RecordContext& c) { return result_of(c).accrued; }));
  for (const char* f : {"BASDEDINT", "CUODEDINT", "BASDEDINI", "CUODEDINI", "BASDEDIMP", "CUODEDIMP", "BASDEDIMI",
                        "CUODEDIMI", "BASDEDADQ", "CUODEDADQ", "BASDEDADI", "CUODEDADI", "BASRECDED", "CUORECDED",
                        "CUODEDCOM", "CUODEDREG", "CUODEDPRO"})
    p.push_back(amount(f));
  p.push_back(computed("DEDUCIBLE", [](const RecordContext& c) { return result_of(c).deductible; }));
  p.push_back(computed("REGIMEN_GENERAL", [](const RecordContext& c) { return result_of(c).general; }));
  p.push_back(filler(613));
  p.push_back(tag("</T30301000>"));
  // The page is declared with a length of 1464.
  return {1464, std::move(p)};
}

Page result_page() {
  // The zeros fill boxes this model always writes as zero, each the width of an amount.
  std::vector<Piece> p{tag("<T30303000>"), amount("ENTREGAS"), amount("EXPORTACI"), zeros(amount_width()),
                       amount("NOSUJDEVO"), zeros(amount_width()), zeros(amount_width())};
  for (const char* f : {"BASENTCAJ", "CUOENTCAJ", "BASADQCAJ", "CUOADQCAJ", "REGU805"}) p.push_back(amount(f));
  p.push_back(computed("SUMA", [](const RecordContext& c) { return result_of(c).sum; }));
  p.push_back(rate("COEFICEST"));
  p.push_back(computed("ATRIBUIBLE", [](const RecordContext& c) { return result_of(c).state_share; }));
  p.push_back(amount("PTEADU"));
  p.push_back(amount("COMPENANT"));
  p.push_back(computed("COMPENSADO", [](const RecordContext& c) { return result_of(c).compensation_applied; }));
  p.push_back(computed("POR_COMPENSAR", [](const RecordContext& c) { return result_of(c).compensation_left; }));
  p.push_back(amount("FORALES"));
  p.push_back(computed(std::string(kBoxTotal), [](const RecordContext& c) { return result_of(c).total; }));
  p.push_back(amount("INGCOMPLE"));
  p.push_back(computed(std::string(kBoxResult), [](const RecordContext& c) { return result_of(c).final_result; }));
  // "X" marks a complementary return whenever NUMEROING holds anything but blanks.
  p.push_back(flag(std::string(kBoxComplementary), [](const RecordContext& c) {
    return one(!rt::is_blank(c.declaration.get("NUMEROING").text()), "X", " ");
  }));
  p.push_back(text_field("NUMEROING", 13));
  p.push_back(flag("SIN_ACTIVIDAD", [](const RecordContext& c) {
    const Vat303Result r = result_of(c);
    // "X" when the accrued, deductible and simplified totals and REGU805 add up to exactly zero.
    return one(r.accrued + r.deductible + r.simplified + field(c, "REGU805") == 0, "X", " ");
  }));
  p.push_back(filler(11));
  // Written as it stands: the blanks in the place of "ES" of an empty account must stay.
  p.push_back(raw_text(std::string(kBoxAccount), kBankAccountLength, [](const RecordContext& c) {
    // A zero result writes 34 blanks; otherwise the prefix of 2, the account padded to 22 and 10
    // blanks also make 34 characters.
    if (result_of(c).final_result == 0) return std::string(34, ' ');
    const std::string account = c.declaration.get("BANCO").text();
    return (rt::is_blank(account) ? std::string("  ") : std::string("ES")) + rt::padr(account, 22) + std::string(10, ' ');
  }));
  p.push_back(filler(154));
  p.push_back(flag("DEVOLUCION", [](const RecordContext& c) {
    // "1" only when the final result is negative and the stored answer is "+"; a negative result
    // without the answer writes "0".
    return one(result_of(c).final_result < 0 && refund_requested(c), "1", "0");
  }));
  p.push_back(filler(600));
  p.push_back(tag("</T30303000>"));
  return {1200, std::move(p)};
}

}  // namespace vat303

const RecordLayout* record_303() {
  // The layout is assembled once, on the first call, in the function-local static; the pages go
  // general, simplified, result, then annual.
  static const RecordLayout record = [] {
    RecordLayout layout{"303", "1.1", {vat303::general_page()}};
    for (Page& page : vat303::simplified_pages()) layout.pages.push_back(std::move(page));
    layout.pages.push_back(vat303::result_page());
    for (Page& page : vat303::annual_pages()) layout.pages.push_back(std::move(page));
    return checked(std::move(layout));
  }();
  return &record;
}

// Writes the record with the single layout from record_303.
void I303() { write_model_record(*record_303()); }

}  // namespace taxelia
