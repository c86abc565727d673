#include "models/withholding/withholding_records.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "models/withholding/withholding_fields.h"
#include "output/per_record.h"
#include "output/record_file.h"
#include "runtime/value/number.h"
#include "shell/model_catalogue.h"

namespace taxelia {
namespace {

// The width of the withholding returns' amounts, as their catalogue entries give it (the three
// are made alike).
std::size_t amount_width() { return static_cast<std::size_t>(model_entry("111").amounts.width); }

constexpr std::string_view kLayoutVersion = "1.1";
constexpr std::string_view kComplement = "INGCOMPLE";  // what an earlier return paid
constexpr std::string_view kAccount = "BANCO";

// The amount that decides the type letter: the result, or (123) the total before what an
// earlier return paid is subtracted.
enum class LetterBasis { Result, Total };

// The figures a page computes from the declaration: the withholdings are the amount fields
// ending in RET among the model's boxes; sums are rounded to the cent, so that a result of zero
// is zero.
struct Figures {
  double total = 0;
  double result = 0;
};

Figures figures_of(const std::vector<std::string>& withholdings, const RecordContext& c) {
  Figures f;
  for (const std::string& field : withholdings) f.total += c.declaration.number(field);
  f.total = rt::round_half_away(f.total, 2);
  f.result = rt::round_half_away(f.total - c.declaration.number(kComplement), 2);
  return f;
}

// The page of one model: tag, type letter, declarant, year and period; the model's own boxes;
// the result, the mark and receipt number of the return it complements, the account, the
// filler up to the page's length and the closing tag.
struct PageSpec {
  std::string_view model;
  std::size_t length;
  NameForm name_form;
  LetterBasis letter_basis;
  std::vector<Piece> own;
  std::size_t blanks_before_account;
  std::size_t filler;
};

RecordLayout layout(PageSpec spec) {
  const std::string model(spec.model);
  std::vector<std::string> withholdings;
  for (const Piece& p : spec.own)
    if (p.kind == BoxKind::Amount && p.name.ends_with("RET")) withholdings.push_back(p.name);
  // The total and result feed four boxes: computed once for each record written.
  const auto per_record = std::make_shared<PerRecord<Figures>>(
      [withholdings](const RecordContext& c) { return figures_of(withholdings, c); });
  const auto figures = [per_record](const RecordContext& c) { return (*per_record)(c); };
  const LetterBasis basis = spec.letter_basis;

  std::vector<Piece> pieces{
      tag("<T" + model + "01000>"),
      filler(1),
      computed_text(std::string(kBoxTypeLetter), 1,
                    [figures, basis](const RecordContext& c) {
                      const Figures f = figures(c);
                      const double amount = basis == LetterBasis::Total ? f.total : f.result;
                      return std::string(1, declaration_type_letter(amount, c.declaration.get(kAccount).text(), c.option));
                    }),
      declarant_nif(9),
      declarant_name(spec.name_form),
      exercise_year(),
      period_of_year()};
  for (Piece& p : spec.own)
    pieces.push_back(p.name == kBoxTotal ? computed_amount(std::string(kBoxTotal), amount_width(),
                                                           [figures](const RecordContext& c) { return figures(c).total; })
                                         : std::move(p));
  pieces.push_back(computed_amount(std::string(kBoxResult), amount_width(),
                                   [figures](const RecordContext& c) { return figures(c).result; }));
  pieces.push_back(computed_text(std::string(kBoxComplementary), 1, [](const RecordContext& c) {
    return c.declaration.number(kComplement) != 0 ? std::string("X") : std::string(" ");
  }));
  pieces.push_back(text_field("NUMEROING", 13));
  if (spec.blanks_before_account > 0) pieces.push_back(filler(spec.blanks_before_account));
  pieces.push_back(computed_text(std::string(kBoxAccount), kBankAccountLength, [figures](const RecordContext& c) {
    return bank_account_field(figures(c).result, c.declaration.get(kAccount).text());
  }));
  pieces.push_back(filler(spec.filler));
  pieces.push_back(tag("</T" + model + "01000>"));

  return checked({model, std::string(kLayoutVersion), {Page{spec.length, std::move(pieces)}}});
}

Piece amount(std::string field) { return amount_field(std::move(field), amount_width()); }
// Where the sum of the withholdings goes among a model's own boxes.
Piece total() { return {std::string(kBoxTotal), amount_width(), BoxKind::Amount, {}}; }

}  // namespace

// 111: the nine lines of the form, each a count of 8, the payments and the withholdings.
const RecordLayout* record_111() {
  static const RecordLayout record = [] {
    std::vector<Piece> own;
    for (std::string_view line : kLines111) {
      const std::string prefix(line);
      own.push_back(count_field(prefix + "SUJ", 8));
      own.push_back(amount(prefix + "BAS"));
      own.push_back(amount(prefix + "RET"));
    }
    own.push_back(total());
    own.push_back(amount(std::string(kComplement)));
    return layout({"111", 1000, NameForm::Split30x30, LetterBasis::Result, std::move(own), 1, 402});
  }();
  return &record;
}

const RecordLayout* record_115() {
  static const RecordLayout record = layout({"115", 500, NameForm::Split30x30, LetterBasis::Result,
                                              {count_field("TRADINSUJ", 15), amount("TRADINBAS"), amount("TRADINRET"),
                                               amount(std::string(kComplement))},
                                              0, 249});
  return &record;
}

// 123: TRAESPBAS and TRAESPRET carry the income of earlier years and the regularisation.
const RecordLayout* record_123() {
  static const RecordLayout record =
      layout({"123", 500, NameForm::Split60x20, LetterBasis::Total,
              {count_field("TRADINSUJ", 15), amount("TRADINBAS"), amount("TRADINRET"), amount("TRAESPBAS"),
               amount("TRAESPRET"), total(), amount(std::string(kComplement))},
              0, 198});
  return &record;
}

void I111() { write_model_record(*record_111()); }
void I115() { write_model_record(*record_115()); }
void I123() { write_model_record(*record_123()); }

}  // namespace taxelia
