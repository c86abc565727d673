// The record of the corporate tax instalment 202: the auxiliary block and two page records of
// 700 characters. The declarant's name is written whole, the start of the tax period as eight
// digits day, month, year.
#include <algorithm>
#include <string>
#include <vector>

#include "models/instalments/instalments_records.h"
#include "models/instalments/record_helpers.h"
#include "output/field_output.h"
#include "output/record_file.h"
#include "runtime/text/strings.h"
#include "runtime/value/date.h"
#include "runtime/value/number.h"

namespace taxelia {
namespace {

using namespace instalment;

// The version is passed to checked() together with the model code "202".
constexpr std::string_view kLayoutVersion = "1.1";
// Both pages are declared with this length.
constexpr std::size_t kPageLength = 700;
constexpr std::size_t kNameWidth = 60;

// The date format the record's dates are written in, for as long as the guard lives; the
// format the program had is back afterwards, whatever happens meanwhile.
class DateFormatGuard {
 public:
  // The current format is saved in saved_ before the new one is set, which is what lets the
  // destructor restore it.
  explicit DateFormatGuard(std::string_view format) : saved_(rt::date_format()) { rt::set_date_format(format); }
  ~DateFormatGuard() { rt::set_date_format(saved_); }
  // Copying is deleted, so only one destructor restores the saved format. A copy would restore it
  // a second time.
  DateFormatGuard(const DateFormatGuard&) = delete;
  DateFormatGuard& operator=(const DateFormatGuard&) = delete;

 private:
  std::string saved_;
};

Piece period_start() {
  return raw_text("INICIO", 8, [](const RecordContext& c) {
    // The guard lives inside the lambda. The ddmmyyyy format therefore holds only while INICIO is
    // rendered, and other date fields keep the program's format.
    const DateFormatGuard ddmmyyyy("ddmmyyyy");
    return record_field(c.declaration.get("INICIO"), {}, {});
  });
}

// n zero-amount boxes, for boxes this record always leaves at zero.
std::vector<Piece> zeros(int n) { return std::vector<Piece>(static_cast<std::size_t>(n), zero_amount()); }
// The pieces are moved out of the by-value argument.
void append(std::vector<Piece>& to, std::vector<Piece> more) {
  for (Piece& p : more) to.push_back(std::move(p));
}

// A field written when a condition on the declaration holds, zero otherwise.
Piece amount_when(const char* name, bool (*condition)(const RecordContext&)) {
  // The name both labels the piece and is the field it reads.
  return computed(name, [name, condition](const RecordContext& c) { return condition(c) ? field(c, name) : 0.0; });
}
// A whole percentage in hundredths, as a count of 5; zero when it is not above zero.
Piece percentage(const char* name) {
  return computed_count(name, 5, [name](const RecordContext& c) {
    const double p = field(c, name);
    // 18.5 gives 1850, and 0.125 gives 12.5, which rounds half away to 13. Zero or a negative
    // percentage gives 0.
    return p > 0 ? rt::round_half_away(p * 100, 0) : 0.0;
  });
}
Piece mark(std::string name, bool (*condition)(const RecordContext&)) {
  // "X" when the condition holds, a single space otherwise.
  return computed_text(std::move(name), 1, [condition](const RecordContext& c) { return std::string(condition(c) ? "X" : " "); });
}

// The current-result method was used: a general quota or a bracket quota.
bool current_result(const RecordContext& c) { return field(c, "COEFICI") > 0 || field(c, "PORCERED1") > 0; }
// With COEFICI or PORCERED1 above zero, CUOTAACT 1000.00 and INGCOMPLE 250.00 give 750.00. Without
// either, the due is 0.
double current_due(const RecordContext& c) {
  return current_result(c) ? rt::round_half_away(field(c, "CUOTAACT") - field(c, "INGCOMPLE"), 2) : 0.0;
}
// CORRECC is signed, and its sign decides which of the paired boxes it fills.
double corrections(const RecordContext& c) { return field(c, "CORRECC"); }

// The pieces are in record order, so a piece inserted or removed shifts every box after it.
std::vector<Piece> page_1() {
  std::vector<Piece> p{
      tag("<T20201000>"),
      filler(1),
      computed_text(std::string(kBoxTypeLetter), 1,
                    [](const RecordContext& c) {
                      // "N" when INGRESO is zero or negative.
                      if (field(c, "INGRESO") <= 0) return std::string("N");
                      // Otherwise "I" for a blank BANCO and "U" for any other BANCO.
                      return std::string(rt::is_blank(c.declaration.get("BANCO").text()) ? "I" : "U");
                    }),
      declarant_nif(9),
      computed_text(std::string(kBoxName), kNameWidth,
                    [](const RecordContext& c) { return c.declarant.get("NOMBRE").text(); }),
      filler(20),
      exercise_year(),
      period_of_year(),
      period_start(),
      computed_count("CNAE", 4, [](const RecordContext& c) { return rt::val(c.declarant.get("CNAE").text()); }),
      filler(3),
      mark("GRAN", [](const RecordContext& c) { return c.declaration.get("GRAN").text() != "+"; }),
      filler(1),
      tag("0"),
      tag("25   "),
      tag("0"),
      filler(1),
      amount("BASEANT"),
      computed("INGCOMPLE",
               [](const RecordContext& c) { return field(c, "CUOTAANT") > 0 ? field(c, "INGCOMPLE") : 0.0; }),
      computed("CUOTAANT", [](const RecordContext& c) {
        // This box and the INGCOMPLE box above share the CUOTAANT > 0 condition, so they are zero
        // together.
        return field(c, "CUOTAANT") > 0 ? rt::round_half_away(field(c, "CUOTAANT") - field(c, "INGCOMPLE"), 2) : 0.0;
      }),
      amount("RESULTA")};
  // Three boxes are left at zero.
  append(p, zeros(3));
  // The corrections as increases and decreases, twice.
  for (int twice = 0; twice < 2; ++twice) {
    // CORRECC -120 puts 0 in this increase box and -120 in the decrease box below. The pair is
    // written twice.
    p.push_back(computed("CORRECC", [](const RecordContext& c) { return std::max(corrections(c), 0.0); }));
    p.push_back(computed("CORRECC", [](const RecordContext& c) { return std::min(corrections(c), 0.0); }));
  }
  // RESULTA 500.00 with CORRECC -120.00 gives 380.00.
  p.push_back(computed("RESULTA",
                       [](const RecordContext& c) { return rt::round_half_away(field(c, "RESULTA") + corrections(c), 2); }));
  p.push_back(zero_amount());
  p.push_back(amount("COMPENS"));
  append(p, zeros(2));
  // BASEACT is written only when COEFICI is above zero.
  p.push_back(computed("BASEACT", [](const RecordContext& c) { return field(c, "COEFICI") > 0 ? field(c, "BASEACT") : 0.0; }));
  p.push_back(percentage("PORCEACT"));
  append(p, zeros(4));
  p.push_back(amount("COEFICI"));
  // The filler closes the page before its end tag. A box added or widened above must take its
  // width from this filler to keep the page at kPageLength.
  p.push_back(filler(176));
  p.push_back(tag("</T20201000>"));
  return p;
}

std::vector<Piece> page_2() {
  std::vector<Piece> p{tag("<T20202000>"),
                       filler(1),
                       amount_when("BASERED", [](const RecordContext& c) { return field(c, "PORCERED1") > 0; }),
                       amount_when("BASEPATG", [](const RecordContext& c) { return field(c, "COEFIRED") > 0; }),
                       percentage("PORCEPATG"),
                       amount("COEFIRED"),
                       amount_when("BASEPATE", [](const RecordContext& c) { return field(c, "COEFIPAT") > 0; }),
                       percentage("PORCEPATE"),
                       amount("COEFIPAT")};
  append(p, zeros(4));
  // These three fields are written as stored, with no condition.
  for (const char* f : {"PORCERED1", "BONIFICA", "RETENCIO"}) p.push_back(amount(f));
  p.push_back(computed_count("PORCECOM", 5, [](const RecordContext& c) {
    const double share = field(c, "PORCECOM");
    // Share 12.5 gives 1250, but only when CUOTAANT is zero. With any CUOTAANT the box is 0.
    return field(c, "CUOTAANT") == 0 && share > 0 ? rt::round_half_away(share * 100, 0) : 0.0;
  }));
  // PAGOS, INGCOMPLE and the due all follow current_result, so they are zero together.
  p.push_back(amount_when("PAGOS", current_result));
  p.push_back(amount_when("INGCOMPLE", current_result));
  p.push_back(computed("CUOTAACT", current_due));
  p.push_back(zero_amount());
  // The same due is written twice, with a zero box between the two.
  p.push_back(computed("CUOTAACT", current_due));
  // "X" for a correction of either sign.
  p.push_back(mark("CORRECC", [](const RecordContext& c) { return corrections(c) != 0; }));
  p.push_back(filler(22));
  append(p, zeros(11));
  // "X" when NUMEROING is not blank.
  p.push_back(mark(std::string(kBoxComplementary),
                   [](const RecordContext& c) { return !rt::is_blank(c.declaration.get("NUMEROING").text()); }));
  p.push_back(text_field("NUMEROING", 13));
  p.push_back(computed_text(std::string(kBoxAccount), kBankAccountLength, [](const RecordContext& c) {
    // The account is built from INGRESO and BANCO, the same inputs the type letter reads on page
    // 1.
    return bank_account_field(field(c, "INGRESO"), c.declaration.get("BANCO").text());
  }));
  p.push_back(filler(114));
  p.push_back(tag("</T20202000>"));
  return p;
}

}  // namespace

// The layout is built once, on the first call, as a function-local static. The pointer stays valid
// for the rest of the run.
const RecordLayout* record_202() {
  static const RecordLayout record =
      checked({"202", std::string(kLayoutVersion), {Page{kPageLength, page_1()}, Page{kPageLength, page_2()}}});
  return &record;
}

void I202() { write_model_record(*record_202()); }

}  // namespace taxelia
