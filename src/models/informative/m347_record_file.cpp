// The 347's record file: the declarant record, then one declared-entry record for each key A
// to G and third party declared under it (keys in turn, third parties in number order), then
// one rented-premises record for each third party of the rentals annex; 500 characters each.
#include <string>
#include <utility>
#include <vector>

#include "models/informative/m347.h"
#include "models/informative/third_parties_keys.h"
#include "output/field_output.h"
#include "output/list_file.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

constexpr std::size_t kAmountWidth = 16;  // a blank or "N", and 15 digits
constexpr std::size_t kPlainWidth = 15;   // 15 digits, no sign place
constexpr std::size_t kReceiptWidth = 13;
constexpr const char* kAlias = "TERCE";

// Tally names: the records of keys A to G and of the annex, and what they declare.
constexpr const char* kKeyRecords = "REGISTROS_CLAVES";
constexpr const char* kKeyAmount = "IMPORTE_CLAVES";
constexpr const char* kAnnexRecords = "REGISTROS_ANEXO";
constexpr const char* kAnnexAmount = "IMPORTE_ANEXO";

using Value = std::function<double(const RecordContext&)>;
using Text = std::function<std::string(const RecordContext&)>;

std::string field_text(const rt::Table& t, std::string_view name) { return t.get(name).text(); }

// An amount in cents zero-filled to the width, appended straight to the record.
Piece money(std::string name, std::size_t width, bool sign_place, Value value) {
  const RecordAmounts amounts{.width = static_cast<int>(width), .sign_place = sign_place};
  return {.name = std::move(name),
          .width = width,
          .kind = BoxKind::Amount,
          .render = [amounts, value = std::move(value)](const RecordContext& c, std::string& record) {
            append_record_field(record, rt::Value(value(c)), {}, amounts);
          }};
}
// An amount with its sign place: a blank, or "N" for a negative value, and the cents in 15.
Piece signed_amount(std::string name, Value value) { return money(std::move(name), kAmountWidth, true, std::move(value)); }
Piece signed_amount_at(std::string name, std::size_t pos) {
  return signed_amount(std::move(name), [pos](const RecordContext& c) { return c.declaration.number(pos); });
}
Piece no_amount(std::string name) { return constant(std::move(name), BoxKind::Amount, " " + std::string(kPlainWidth, '0')); }
// The cents in 15 digits, with no sign place.
Piece plain_amount(std::string name, Value value) { return money(std::move(name), kPlainWidth, false, std::move(value)); }
// A text through the record alphabet: the alphabetic one for a person's name.
Piece record_text(std::string name, std::size_t width, Text text, std::function<bool(const RecordContext&)> alphabetic) {
  return {.name = std::move(name),
          .width = width,
          .kind = BoxKind::Text,
          .render = [width, text = std::move(text), alphabetic = std::move(alphabetic)](const RecordContext& c,
                                                                                      std::string& record) {
            append_record_field(record, rt::Value(text(c)), {.width = static_cast<int>(width), .alphabetic = alphabetic(c)},
                                {});
          }};
}
Piece line_text(std::string field, std::size_t width, bool alphabetic = false) {
  Piece p = record_text(field, width, [field](const RecordContext& c) { return field_text(c.declaration, field); },
                        [alphabetic](const RecordContext&) { return alphabetic; });
  p.from_field = true;
  return p;
}
Piece zeros(std::string name, std::size_t width) { return constant(std::move(name), BoxKind::Count, std::string(width, '0')); }

// A tax identifier trimmed and zero-filled on the left to 9.
std::string zero_filled_id(std::string_view id) {
  const std::string kept(rt::trimmed(id));
  return kept.size() >= 9 ? kept.substr(0, 9) : std::string(9 - kept.size(), '0') + kept;
}
// A person: a tax identifier whose leading digits are a number above zero.
bool is_person(std::string_view nif) { return rt::val(nif) > 0; }

int declarant_number() { return static_cast<int>(rt::globals().number("MNUMERO")); }

// ---- what every record begins with ----

// The record's type, the model, the fiscal year and the declarant's tax identifier.
std::vector<Piece> record_start(char type) {
  return {tag(std::string(1, type) + "347"), exercise_year(),
          raw_text(std::string(kBoxNif), 9, [](const RecordContext& c) {
            return zero_filled_id(F_ALFANUM(field_text(c.declarant, "NIF")));
          })};
}

// The third party: its tax identifier ("SIN NIF" none), its representative's and its name.
std::vector<Piece> third_party() {
  return {raw_text("NIF", 9,
                   [](const RecordContext& c) {
                     const std::string nif(rt::trimmed(field_text(c.declaration, "NIF")));
                     return nif == kWithoutNif ? std::string(9, ' ') : zero_filled_id(F_ALFANUM(nif));
                   }),
          raw_text("REPRES", 9,
                   [](const RecordContext& c) {
                     const std::string repres = F_ALFANUM(field_text(c.declaration, "REPRES"));
                     return repres.empty() ? std::string(9, ' ') : zero_filled_id(repres);
                   }),
          record_text("NOMBRE", 40, [](const RecordContext& c) { return field_text(c.declaration, "NOMBRE"); },
                      [](const RecordContext& c) { return is_person(field_text(c.declaration, "NIF")); })};
}

bool foreign(const rt::Table& line) { return field_text(line, "CODIGPOS").starts_with(kForeignProvince); }

// ---- the declared-entry record of a key ----

bool is_key_b(std::size_t group) { return group == 1; }

// The four quarters, 32 characters each, of two amounts: key A its purchases and no real
// estate, key B its sales and real-estate transfers, the other keys nothing (the quarters of the
// purchases belong to the key-A record only). The place of each first quarter, 0 for none.
struct QuarterFields {
  std::size_t first;
  std::size_t second;
};
QuarterFields quarter_fields(std::size_t group) {
  if (group == 0) return {terce::kFirstPurchaseQuarter, 0};
  if (is_key_b(group)) return {terce::kFirstSaleQuarter, terce::kFirstEstateQuarter};
  return {0, 0};
}

Piece quarter_amount(std::string name, std::size_t first, std::size_t quarter) {
  if (first == 0) return no_amount(std::move(name));
  return signed_amount_at(std::move(name), first + quarter);
}

std::vector<Piece> quarters(std::size_t group) {
  const QuarterFields fields = quarter_fields(group);
  const char* first_name = is_key_b(group) ? "V" : "C";
  std::vector<Piece> out;
  for (std::size_t q = 0; q < 4; ++q) {
    const std::string n = std::to_string(q + 1);
    out.push_back(quarter_amount(first_name + n + "T", fields.first, q));
    out.push_back(quarter_amount("I" + n + "T", fields.second, q));
  }
  return out;
}

Piece mark(std::string name, std::function<bool(const rt::Table&)> marked) {
  return raw_text(std::move(name), 1,
                  [marked = std::move(marked)](const RecordContext& c) { return marked(c.declaration) ? "X" : " "; });
}

std::vector<Piece> declared_entry(std::size_t group) {
  const KeyGroup& key = kKeyGroupTable[group];
  const bool b = is_key_b(group);
  std::vector<Piece> pieces = record_start('2');
  for (Piece& p : third_party()) pieces.push_back(std::move(p));
  const auto more = {
      tag("D"),
      raw_text("CODIGPOS", 5,
               [](const RecordContext& c) {
                 const std::string code = rt::padr(field_text(c.declaration, "CODIGPOS"), 4);
                 return foreign(c.declaration) ? code + " " : code.substr(0, 2) + "   ";
               }),
      tag(std::string(1, key.letter)),
      signed_amount_at(std::string(key.name), key.field),
      mark("SEGUROS", [b](const rt::Table& t) { return b && t.number(terce::kSeguros) != 0 && t.number(terce::kArrenven) == 0; }),
      mark("ARRENDAMIENTO",
           [group, b](const rt::Table& t) {
             return (group == 0 && t.number(terce::kArrencom) != 0) || (b && t.number(terce::kArrenven) != 0);
           }),
      b ? plain_amount("EFECTIVO", [](const RecordContext& c) { return c.declaration.number(terce::kEfectivo); })
        : zeros("EFECTIVO", kPlainWidth),
      b ? signed_amount_at("INMUEBLE", terce::kInmueble)
        : no_amount("INMUEBLE"),
      b ? computed_count("EFECEJER", 4,
                         [](const RecordContext& c) {
                           return c.declaration.number(terce::kEfectivo) > 0 ? c.declaration.number(terce::kEfecejer) : 0;
                         })
        : zeros("EFECEJER", 4),
  };
  for (const Piece& p : more) pieces.push_back(p);
  for (Piece& p : quarters(group)) pieces.push_back(std::move(p));
  const auto rest = {
      record_text("NIFOPE", 17,
                  [](const RecordContext& c) {
                    if (!foreign(c.declaration)) return std::string();
                    return rt::substr(rt::padr(field_text(c.declaration, "CODIGPOS"), 4), 3, 2) +
                           std::string(rt::trimmed(field_text(c.declaration, "NIFOPE")));
                  },
                  [](const RecordContext&) { return false; }),
      mark("IVACAJA", [](const rt::Table& t) { return t.number("IVACAJA") != 0; }),
      mark("ISPOPE", [](const rt::Table& t) { return field_text(t, "ISPOPE") == "+"; }),
      mark("DDAOPE", [](const rt::Table& t) { return field_text(t, "DDAOPE") == "+"; }),
      signed_amount("IVACAJA", [](const RecordContext& c) { return c.declaration.number("IVACAJA"); }),
      filler(201),
  };
  for (const Piece& p : rest) pieces.push_back(p);
  return pieces;
}

// ---- the rented-premises record of the annex ----

std::vector<Piece> rented_premises() {
  std::vector<Piece> pieces = record_start('2');
  for (Piece& p : third_party()) pieces.push_back(std::move(p));
  const auto more = {
      tag("I"),
      filler(23),
      plain_amount("ARRENVEN", [](const RecordContext& c) { return c.declaration.number(terce::kArrenven); }),
      line_text("SITUALOC", 1),
      line_text("REFERCAT", 25),
      line_text("CODIGLOC", 5),
      line_text("NOMBRLOC", 50),
      filler(3),
      // The number of the house only: "12B" is number 12.
      computed_count("NUMERLOC", 5, [](const RecordContext& c) { return rt::val(field_text(c.declaration, "NUMERLOC")); }),
      filler(9),
      line_text("ESCALLOC", 3),
      line_text("PISOLOC", 3),
      line_text("PUERTLOC", 3),
      filler(70),
      line_text("MUNICLOC", 30, true),
      filler(5),
      raw_text("PROVINCIA", 2, [](const RecordContext& c) { return rt::padr(rt::substr(field_text(c.declaration, "POSTALOC"), 1, 2), 2); }),
      line_text("POSTALOC", 5),
      filler(167),
  };
  for (const Piece& p : more) pieces.push_back(p);
  return pieces;
}

// ---- the declarant record ----

// The receipt number of the return the 347 replaces: kept by the declarant's header record,
// when its first record in the third parties' table is that header.
std::string replaced_receipt() {
  rt::Table* lines = areas().find(kAlias);
  if (lines == nullptr || !lines->seek(rt::Value(rt::str(declarant_number(), 3))) || lines->number(2) != 0) return "";
  return std::string(rt::trimmed(rt::substr(lines->get(3).text(), 1, kReceiptWidth)));
}

// The contact: the representative of an entity or of a declarant that has one, otherwise the
// declarant.
bool contact_is_representative(const rt::Table& declarant) {
  return field_text(declarant, "JURIDICA") == "+" || !rt::is_blank(field_text(declarant, "REPRENIF"));
}

Piece tally_figure(std::string name, std::size_t width, bool amount) {
  const auto figure = [name](const RecordContext& c) { return c.tally == nullptr ? 0.0 : c.tally->sum(name); };
  Piece p = amount ? signed_amount(name, figure) : computed_count(name, width, figure);
  p.from_tally = true;
  return p;
}

std::vector<Piece> declarant_record() {
  std::vector<Piece> pieces = record_start('1');
  const auto more = {
      record_text(std::string(kBoxName), 40, [](const RecordContext& c) { return field_text(c.declarant, "NOMBRE"); },
                  [](const RecordContext& c) { return is_person(field_text(c.declarant, "NIF")); }),
      raw_text("SOPORTE", 1, [](const RecordContext&) { return rt::globals().text("MINTERNET") == "+" ? "T" : "P"; }),
      computed_count("TELEFONO", 9, [](const RecordContext& c) { return rt::val(field_text(c.declarant, "TELEFONO")); }),
      record_text("CONTACTO", 40,
                  [](const RecordContext& c) {
                    return field_text(c.declarant, contact_is_representative(c.declarant) ? "REPRENOM" : "NOMBRE");
                  },
                  [](const RecordContext& c) { return !contact_is_representative(c.declarant); }),
      tag("3470000000000"),
      raw_text(std::string(kBoxComplementary), 2, [](const RecordContext&) { return replaced_receipt().empty() ? "  " : " S"; }),
      raw_text("NUMEROING", kReceiptWidth,
               [](const RecordContext&) {
                 const std::string receipt = replaced_receipt();
                 return receipt.empty() ? std::string(kReceiptWidth, '0') : rt::padr(receipt, kReceiptWidth);
               }),
      tally_figure(kKeyRecords, 9, false),
      tally_figure(kKeyAmount, kAmountWidth, true),
      tally_figure(kAnnexRecords, 9, false),
      tally_figure(kAnnexAmount, kAmountWidth, true),
      filler(315),
  };
  for (const Piece& p : more) pieces.push_back(p);
  return pieces;
}

// A walk over the declarant's third parties declared under a key group, adding one record and
// its amount to the declarant record's figures.
DetailRecord detail(std::size_t group, std::vector<Piece> pieces) {
  const bool annex = group == kAnnex;
  return {.walk = {.alias = kAlias,
                   .from = [](const RecordContext&) { return rt::str(declarant_number(), 3); },
                   .within = [](const rt::Table& line) {
                     return of_declarant(line, declarant_number());
                   },
                   .filter = [group](const rt::Table& line) { return declared(group, line); }},
          .pieces = std::move(pieces),
          .sums = {{annex ? kAnnexRecords : kKeyRecords, [](const RecordContext&) { return 1.0; }},
                   {annex ? kAnnexAmount : kKeyAmount,
                    [group](const RecordContext& c) { return declared_amount(group, c.declaration); }}}};
}

}  // namespace

const ListFileLayout* record_file_347() {
  static const ListFileLayout layout = [] {
    ListFileLayout out{.model = "347", .declarant = declarant_record(), .details = {}};
    for (std::size_t g = 0; g < kKeyCount; ++g) out.details.push_back(detail(g, declared_entry(g)));
    out.details.push_back(detail(kAnnex, rented_premises()));
    return checked(std::move(out));
  }();
  return &layout;
}

}  // namespace taxelia
