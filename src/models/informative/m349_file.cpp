// The record file of the intra-community operators' return and the cover record of its
// diskette.
#include <stdexcept>

#include "models/informative/m349.h"
#include "models/informative/operators_keys.h"
#include "output/field_output.h"
#include "runtime/text/strings.h"
#include "runtime/value/date.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/table_set.h"
#include "shell/tax_id_rules.h"

namespace taxelia {
namespace {

// The receipt's length is both the width of the JUSTIFICANTE box and how much of a header line's
// name is taken as the receipt.
constexpr std::size_t kReceiptLength = 13;
// cover_record_349 checks the cover against this length.
constexpr std::size_t kCoverLength = 151;
// The print option of the diskette: its file says it is on magnetic media ("C"), any other
// is filed by internet ("T").
constexpr std::string_view kDisketteOption = "5";

// The sums the detail records add up for the declarant record.
constexpr const char* kOperations = "OPERACIONES";
// The detail records add to these tally names and the declarant record reads their totals back.
// Operation keys feed the first pair and rectification keys the second.
constexpr const char* kOperationCount = "NUMOPERACIONES";
constexpr const char* kRectifications = "RECTIFICACIONES";
constexpr const char* kRectificationCount = "NUMRECTIFICACIONES";

// Unlike the listing's version, the text is not trimmed here.
std::string text_of(const rt::Table& table, std::string_view field) { return table.get(field).text(); }
int declarant_number() { return static_cast<int>(rt::globals().number("MNUMERO")); }
// In MPERIODO, characters 1 and 2 are the year after "20" and characters 3 and 4 are the period.
const std::string& period() { return rt::globals().text("MPERIODO"); }

// A name through the record alphabet: a natural person's with the alphabetic conversion, any
// other with the general one; padded to the width.
std::string record_name(std::string_view name, bool natural_person, std::size_t width) {
  // The record_field call pads or cuts the name to width; the flag chooses the alphabetic
  // conversion.
  return record_field(rt::Value(std::string(name)),
                      {.width = static_cast<int>(width), .alphabetic = natural_person}, {});
}
std::string record_text(std::string_view text, std::size_t width) { return record_name(text, false, width); }

// Whether the declarant files through a representative, who is then the contact.
bool represented(const rt::Table& declarant) {
  // A declarant counts as represented when JURIDICA is "+" or a representative's NIF is filled in.
  return text_of(declarant, "JURIDICA") == "+" || !rt::is_blank(text_of(declarant, "REPRENIF"));
}
// The contact person of the return: the representative, or the declarant itself.
std::string contact(const rt::Table& declarant, std::size_t width) {
  // A representative's name goes through the general conversion. The declarant's own name goes
  // through the natural-person conversion.
  return represented(declarant) ? record_text(text_of(declarant, "REPRENOM"), width)
                                : record_name(text_of(declarant, "NOMBRE"), true, width);
}

// The text is trimmed, then padded on the left with zeros: " 123 " at width 5 becomes "00123".
std::string zero_padded(std::string_view text, std::size_t width) { return rt::padl(rt::alltrim(text), width, '0'); }

Piece declarant_id() {
  return raw_text(std::string(kBoxNif), 9, [](const RecordContext& c) { return zero_padded(text_of(c.declarant, "NIF"), 9); });
}

Piece fiscal_year() {
  // The year is "20" plus the first two characters of MPERIODO.
  return raw_text(std::string(kBoxYear), 4, [](const RecordContext&) { return "20" + rt::substr(period(), 1, 2); });
}

// Positions 1 to 17 of every record: the type, the model, the year and the declarant.
std::vector<Piece> record_head(const char* type) {
  // The type, model, year and NIF take 1 + 3 + 4 + 9 = 17 positions.
  return {constant(std::string(kBoxTypeLetter), BoxKind::Tag, type), tag("349"), fiscal_year(), declarant_id()};
}

// The receipt of the return a substitutive one replaces: what the declarant's header record
// (number 0, when its first line is one) keeps in its name; blank otherwise.
std::string replaced_receipt() {
  // The receipt is blank when OPERA is not open, when the declarant has no lines, or when its
  // first line is not number 0.
  rt::Table* lines = areas().find("OPERA");
  if (lines == nullptr || !seek_first_operator(*lines, declarant_number()) || lines->number("NUMERO") != 0) return {};
  return rt::alltrim(rt::substr(text_of(*lines, "NOMBRE"), 1, kReceiptLength));
}

// A count the detail records add one to.
Piece tally_entries(std::string name, std::size_t width) {
  // The count sums what the detail records added under the name. from_tally makes it wait for
  // those sums.
  Piece p = computed_count(name, width, [name](const RecordContext& c) { return c.tally->sum(name); });
  p.from_tally = true;
  return p;
}

std::vector<Piece> declarant_record() {
  // The widths of this record add up to 500: 17 + 40 + 1 + 9 + 40 + 13 + 2 + 13 + 2 + 9 + 15 + 9 +
  // 15 + 1 + 314.
  std::vector<Piece> p = record_head("1");
  p.push_back(raw_text(std::string(kBoxName), 40, [](const RecordContext& c) {
    // A NIF of a natural person switches the name to the alphabetic conversion.
    return record_name(text_of(c.declarant, "NOMBRE"), is_natural_person_id(text_of(c.declarant, "NIF")), 40);
  }));
  // Only print option 5 gives "C"; every other option gives "T".
  p.push_back(raw_text("SOPORTE", 1, [](const RecordContext& c) { return c.option == kDisketteOption ? "C" : "T"; }));
  // The phone text is turned into a number through val.
  p.push_back(computed_count("TELEFONO", 9, [](const RecordContext& c) { return rt::val(text_of(c.declarant, "TELEFONO")); }));
  p.push_back(raw_text("CONTACTO", 40, [](const RecordContext& c) { return contact(c.declarant, 40); }));
  // "349" plus ten zeros fills the 13 positions.
  p.push_back(constant("DECLARACION", BoxKind::Tag, "349" + std::string(10, '0')));
  p.push_back(raw_text(std::string(kBoxComplementary), 2, [](const RecordContext&) {
    // A non-blank replaced receipt marks the return " S". Each call seeks the OPERA lines again.
    return rt::is_blank(replaced_receipt()) ? "  " : " S";
  }));
  p.push_back(raw_text("JUSTIFICANTE", kReceiptLength, [](const RecordContext&) {
    // A blank receipt becomes 13 zeros.
    return rt::padr(replaced_receipt(), kReceiptLength, '0');
  }));
  p.push_back(raw_text(std::string(kBoxPeriod), 2, [](const RecordContext&) { return rt::substr(period(), 3, 2); }));
  p.push_back(tally_entries(kOperationCount, 9));
  p.push_back(tally_amount(kOperations, 15));
  p.push_back(tally_entries(kRectificationCount, 9));
  p.push_back(tally_amount(kRectifications, 15));
  p.push_back(raw_text("MENSUAL", 1, [](const RecordContext& c) {
    // Letters "EF" anywhere in IVA mark a monthly filer with "X".
    return text_of(c.declarant, "IVA").find("EF") != std::string::npos ? "X" : " ";
  }));
  p.push_back(filler(314));
  return p;
}

// Positions 1 to 133 of an operator's record under a key.
std::vector<Piece> operator_head(char letter) {
  // The operator fields follow 58 blanks after the 17-position head, so 17 + 58 + 2 + 15 + 40 + 1
  // = 133.
  std::vector<Piece> p = record_head("2");
  p.push_back(filler(58));
  p.push_back(raw_text("PAIS", 2, [](const RecordContext& c) { return rt::padr(text_of(c.declaration, "PAIS"), 2); }));
  p.push_back(raw_text("NIF", 15, [](const RecordContext& c) { return rt::padr(rt::alltrim(text_of(c.declaration, "NIF")), 15); }));
  p.push_back(raw_text("NOMBRE", 40, [](const RecordContext& c) { return record_text(text_of(c.declaration, "NOMBRE"), 40); }));
  p.push_back(constant("CLAVE", BoxKind::Tag, std::string(1, letter)));
  return p;
}

DetailRecord key_record(std::size_t position) {
  const OperatorKey& key = kOperatorKeyTable[position];
  std::vector<Piece> p = operator_head(key.letter);
  if (!is_rectification(position)) {
    // An operation record adds 13 + 354 positions and a rectification 13 + 4 + 2 + 13 + 13 + 322.
    // Both reach 500 after the 133 of the head.
    p.push_back(amount_field(std::string(key.field), 13));
    p.push_back(filler(354));
  } else {
    p.push_back(filler(13));
    p.push_back(raw_text(std::string(key.year), 4, [field = key.year](const RecordContext& c) { return text_of(c.declaration, field); }));
    p.push_back(raw_text(std::string(key.period), 2, [field = key.period](const RecordContext& c) { return text_of(c.declaration, field); }));
    p.push_back(amount_field(std::string(key.field), 13));
    p.push_back(amount_field(std::string(key.earlier), 13));
    p.push_back(filler(322));
  }
  const bool rectification = is_rectification(position);
  // The walk starts at the declarant's number as three characters, stops at the first line of
  // another declarant, and skips lines with no entry under this key.
  Walk walk{.alias = "OPERA",
            .from = [](const RecordContext&) { return rt::str(declarant_number(), 3); },
            .within = [](const rt::Table& line) { return line.number("NUMEMPRE") == declarant_number(); },
            .filter = [position](const rt::Table& line) { return has_entry(line, position); }};
  // Each record adds its amount to the group's sum and 1 to the group's count, so the declarant
  // record gets both totals.
  std::vector<Sum> sums{{rectification ? kRectifications : kOperations,
                         [position](const RecordContext& c) { return entry_amount(c.declaration, position); }},
                        {rectification ? kRectificationCount : kOperationCount, [](const RecordContext&) { return 1.0; }}};
  return {std::move(walk), std::move(p), std::move(sums)};
}

ListFileLayout layout_349() {
  ListFileLayout layout{.model = "349", .declarant = declarant_record(), .details = {}};
  // Details are added in key-table order, so the file runs key by key, each key through all the
  // declarant's operators.
  for (std::size_t p = 0; p < kOperatorKeys; ++p) layout.details.push_back(key_record(p));
  return checked(std::move(layout));
}

// ---- the cover record ----

std::string padded(std::string_view text, std::size_t width) { return rt::padr(rt::alltrim(text), width); }

std::string cover(const rt::Table& d) {
  const bool by_representative = represented(d);
  const std::string postcode = rt::alltrim(text_of(d, "CODIGPOS"));
  const rt::Date today = rt::globals().date("MFECHA");
  // "134920", the year's two characters and the 9-character NIF make the first 17 positions.
  std::string r = "134920" + rt::substr(period(), 1, 2) + zero_padded(text_of(d, "NIF"), 9);
  r += rt::padr(text_of(d, "CODIGADM"), 5);
  r += padded(text_of(d, "CODIGVIA"), 2);
  r += record_text(text_of(d, "NOMBRVIA"), 20);
  r += zero_padded(text_of(d, "NUMERVIA"), 5);
  r += record_text(text_of(d, "MUNIC"), 12);
  // The postcode's first two characters give the province box, zero-padded.
  r += zero_padded(rt::substr(postcode, 1, 2), 2);
  r += zero_padded(postcode, 5);
  // The remaining pieces add 5 + 2 + 20 + 5 + 12 + 2 + 5 + 8 + 30 + 25 + 20 to the 17, which comes
  // to 151 when the date takes 8.
  r += rt::dtos(today);
  r += contact(d, 30);
  // Without a representative, the role is "TITULAR".
  r += by_representative ? record_text(text_of(d, "REPRECAR"), 25) : rt::padr("TITULAR", 25);
  r += std::string(20, ' ');
  return r;
}

}  // namespace

const ListFileLayout* record_file_349() {
  // The layout is built once on the first call. The returned pointer stays valid for the rest of
  // the run.
  static const ListFileLayout layout = layout_349();
  return &layout;
}

void set_filing_period_349() {
  const rt::Table& declarant = *areas().table(kDeclarantArea);
  // The period is chosen from the 349 model entry and the declarant's IVA letters, then stored
  // where the file's pieces read it.
  rt::globals().set("MPERIODO", period_key(filing_period(model_entry("349"), text_of(declarant, "IVA"))));
}

std::string cover_record_349(const rt::Table& declarant) {
  std::string record = cover(declarant);
  // Any conversion that returns a width other than asked changes the length. The record is then
  // refused with logic_error instead of being written.
  if (record.size() != kCoverLength)
    throw std::logic_error("cover record of model 349: " + std::to_string(record.size()) + " characters");
  return record;
}

}  // namespace taxelia
