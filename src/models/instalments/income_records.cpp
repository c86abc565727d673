// The records of the income-tax instalments 130 and 131: the auxiliary block and one page
// record, whose first 108 characters (tag, type letter, declarant, year and quarter) they share.
#include <string>
#include <vector>

#include "models/instalments/instalments_records.h"
#include "models/instalments/instalments_rules.h"
#include "models/instalments/record_helpers.h"
#include "output/record_file.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"

namespace taxelia {
namespace {

using namespace instalment;

// One version for both the 130 and the 131.
constexpr std::string_view kLayoutVersion = "1.1";
constexpr int kActivities = 5;
// Each activity takes four consecutive fields, so activity n starts at field 14 + (n - 1) * 4. For
// example, activity 2 starts at field 18.
constexpr std::size_t kFirstActivityField = 14;  // EPI1; then REN1, ASA1, CUO1, EPI2 ...

// The boxes of the reductions of earlier quarters, in both records.
constexpr std::string_view kBoxEarlierLosses = "DEDANT";
constexpr std::string_view kBoxHousing = "DEDVIV";

// Rounds to cents. Subtraction passes the second operand negated.
double sum(double a, double b) { return rt::round_half_away(a + b, 2); }

// What the return pays after the reductions and before an earlier payment, and its result R.
using Figure = double (*)(const RecordContext&);

// 130: D, the instalment less its reduction, then the reductions of earlier quarters.
double d_130(const RecordContext& c) { return sum(field(c, "INGRESO"), -field(c, "DED400")); }
// The 130's earlier-quarter reductions start from D.
EarlierReductions reductions_130(const RecordContext& c) {
  return apply_earlier_reductions(d_130(c), field(c, "DED400ANT"), field(c, "DEDVIVHAB"));
}
// R is the amount left after the reductions, less INGCOMPLE.
double result_130(const RecordContext& c) { return sum(reductions_130(c).result, -field(c, "INGCOMPLE")); }

// 131: the difference kept in PAGOS, and the amount due kept in INGRESO.
EarlierReductions reductions_131(const RecordContext& c) {
  // The 131 starts its reductions from PAGOS instead of a D.
  return apply_earlier_reductions(field(c, "PAGOS"), field(c, "DED400ANT"), field(c, "DEDVIVHAB"));
}
// The 131's result ignores the reductions: it is INGRESO less INGCOMPLE.
double result_131(const RecordContext& c) { return sum(field(c, "INGRESO"), -field(c, "INGCOMPLE")); }

// "130" gives the opening tag "<T13001000>". The type letter is worked out from the model's own R,
// the bank and the quarter.
std::vector<Piece> head(const std::string& model, Figure result) {
  return {tag("<T" + model + "01000>"),
          filler(1),
          computed_text(std::string(kBoxTypeLetter), 1,
                        [result](const RecordContext& c) {
                          // The quarter is what rt::substr(PERIODO, 3, 2) takes.
                          const std::string quarter = rt::substr(c.declaration.get("PERIODO").text(), 3, 2);
                          return std::string(1, instalment_type_letter(result(c), c.declaration.get("BANCO").text(),
                                                                       c.option, quarter));
                        }),
          declarant_nif(9),
          declarant_name(NameForm::Split60x20),
          exercise_year(),
          period_of_year()};
}

// The result box shows the same R that the type letter and the account use.
Piece result_box(Figure result) { return computed(std::string(kBoxResult), result); }
Piece complementary_mark() {
  return computed_text(std::string(kBoxComplementary), 1, [](const RecordContext& c) {
    // "X" whenever INGCOMPLE is non-zero, of either sign.
    return field(c, "INGCOMPLE") != 0 ? std::string("X") : std::string(" ");
  });
}
// The account is derived from R and BANCO.
Piece account(Figure result) {
  return computed_text(std::string(kBoxAccount), kBankAccountLength, [result](const RecordContext& c) {
    return bank_account_field(result(c), c.declaration.get("BANCO").text());
  });
}

// A single page of the given length.
RecordLayout layout(const std::string& model, std::size_t length, std::vector<Piece> pieces) {
  return checked({model, std::string(kLayoutVersion), {Page{length, std::move(pieces)}}});
}

// The field of a 131 activity by its position: what = 0 heading, 1 net yield, 2 employees,
// 3 quota.
rt::Value activity(const RecordContext& c, int line, int what) {
  return c.declaration.get(kFirstActivityField + static_cast<std::size_t>((line - 1) * 4 + what));
}

// An activity of the 131: the heading's code (its first three characters and its fifth), the
// net yield, the percentage (in hundredths; none without a heading) and the quota.
void add_activity(std::vector<Piece>& pieces, int line) {
  const std::string n = std::to_string(line);
  pieces.push_back(computed_text("EPI" + n, 4, [line](const RecordContext& c) {
    const std::string heading = activity(c, line, 0).text();
    return rt::substr(heading, 1, 3) + rt::substr(heading, 5, 1);
  }));
  pieces.push_back(computed("REN" + n, [line](const RecordContext& c) { return activity(c, line, 1).number(); }));
  pieces.push_back(computed_count("POR" + n, 5, [line](const RecordContext& c) {
    // The percentage is multiplied by 100 into hundredths. A blank heading writes 0, whatever the
    // employees field holds.
    return heading_blank(activity(c, line, 0).text()) ? 0.0 : activity_percentage(activity(c, line, 2).number()) * 100.0;
  }));
  pieces.push_back(computed("CUO" + n, [line](const RecordContext& c) { return activity(c, line, 3).number(); }));
}

}  // namespace

// Built once, through an immediately invoked lambda, on the first call.
const RecordLayout* record_130() {
  static const RecordLayout record = [] {
    std::vector<Piece> pieces = head("130", result_130);
    pieces.push_back(amount("INGRESOS"));
    pieces.push_back(amount("GASTOS"));
    pieces.push_back(computed("RENDIMIENTO", [](const RecordContext& c) {
      return sum(field(c, "INGRESOS"), -field(c, "GASTOS"));
    }));
    // These amounts are written as stored, in this order.
    for (const char* f : {"COEFICI", "PAGOS", "RETENCIO", "CUOTAEMP", "VENTAS", "COEFIAGR", "RETENAGR", "CUOTAAGR",
                          "INGRESO", "DED400"})
      pieces.push_back(amount(f));
    // DIF400 is D, which is INGRESO less DED400.
    pieces.push_back(computed("DIF400", d_130));
    // Each reduction box calls reductions_130 again, so all three boxes come from the same inputs.
    pieces.push_back(computed(std::string(kBoxEarlierLosses),
                              [](const RecordContext& c) { return reductions_130(c).earlier_losses; }));
    pieces.push_back(
        computed(std::string(kBoxHousing), [](const RecordContext& c) { return reductions_130(c).housing; }));
    pieces.push_back(computed("DIF400ANT", [](const RecordContext& c) { return reductions_130(c).result; }));
    pieces.push_back(amount("INGCOMPLE"));
    pieces.push_back(result_box(result_130));
    pieces.push_back(complementary_mark());
    pieces.push_back(text_field("NUMEROING", 13));
    pieces.push_back(account(result_130));
    pieces.push_back(filler(109));
    pieces.push_back(tag("</T13001000>"));
    // The 130's page is 600 long.
    return layout("130", 600, std::move(pieces));
  }();
  return &record;
}

const RecordLayout* record_131() {
  static const RecordLayout record = [] {
    std::vector<Piece> pieces = head("131", result_131);
    // Five activities of four pieces each add 20 pieces after the head.
    for (int line = 1; line <= kActivities; ++line) add_activity(pieces, line);
    pieces.push_back(computed("SUMREN", [](const RecordContext& c) {
      double total = 0;
      // The five net yields are added and rounded once, not after each addition as sum() would do.
      for (int line = 1; line <= kActivities; ++line) total += activity(c, line, 1).number();
      return rt::round_half_away(total, 2);
    }));
    for (const char* f : {"CUOTAEMP", "VENTAS", "COEFIAGR", "RETENAGR", "CUOTAAGR"}) pieces.push_back(amount(f));
    pieces.push_back(computed("SUMCUOTA", [](const RecordContext& c) {
      // SUMCUOTA adds CUOTAEMP, COEFIAGR and CUOTAAGR. VENTAS and RETENAGR stay out.
      return rt::round_half_away(field(c, "CUOTAEMP") + field(c, "COEFIAGR") + field(c, "CUOTAAGR"), 2);
    }));
    for (const char* f : {"RETENCIO", "DED400", "PAGOS"}) pieces.push_back(amount(f));
    pieces.push_back(computed(std::string(kBoxEarlierLosses),
                              [](const RecordContext& c) { return reductions_131(c).earlier_losses; }));
    pieces.push_back(
        computed(std::string(kBoxHousing), [](const RecordContext& c) { return reductions_131(c).housing; }));
    pieces.push_back(amount("INGRESO"));
    pieces.push_back(amount("INGCOMPLE"));
    pieces.push_back(result_box(result_131));
    // In the 131 the account comes before the complementary mark and NUMEROING. That is the
    // reverse of the 130's order.
    pieces.push_back(account(result_131));
    pieces.push_back(complementary_mark());
    pieces.push_back(text_field("NUMEROING", 13));
    pieces.push_back(filler(113));
    pieces.push_back(tag("</T13101000>"));
    // The 131's page is 751 long.
    return layout("131", 751, std::move(pieces));
  }();
  return &record;
}

void I130() { write_model_record(*record_130()); }
void I131() { write_model_record(*record_131()); }

}  // namespace taxelia
