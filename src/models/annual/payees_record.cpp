// The summary's record file: the declarant record, then one record per income line ordered by
// key and, within a key, by payee. The declarant record's count and sums are those of the
// records written; each payee's sick-leave amounts are declared once, on its line that
// carries them (see sick_leave_lines), and the other lines carry zeros in their place.
#include <memory>

#include "edition/edition.h"
#include "models/annual/payees.h"
#include "output/field_output.h"
#include "output/list_file.h"
#include "output/per_record.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/table_set.h"

namespace taxelia::payees {
namespace {

rt::Variables& vars() { return rt::globals(); }
int declarant() { return static_cast<int>(vars().number("MNUMERO")); }

constexpr std::size_t kNameWidth = 40;
constexpr std::size_t kAmountWidth = 13;
constexpr std::size_t kSignedWidth = 14;
constexpr std::size_t kReceiptWidth = 13;
constexpr int kEditionFullYear = 2000 + (kEditionYear[0] - '0') * 10 + (kEditionYear[1] - '0');

// ---- how the values are written ----

// A count zero-padded to the width; a count longer than the width gives its first digits.
std::string digits(double value, std::size_t width) {
  const std::string text = rt::alltrim(rt::str(std::abs(value), 10));
  return text.size() >= width ? text.substr(0, width) : rt::padl(text, width, '0');
}
// An amount in cents: a signed one with its sign place ("N" or blank), an unsigned one with an
// "N" in its first place only when negative.
std::string signed_amount(double value, std::size_t width) {
  return record_field(rt::Value(value), {}, {.width = static_cast<int>(width), .sign_place = true});
}
std::string amount(double value, std::size_t width = kAmountWidth) {
  return record_field(rt::Value(value), {}, {.width = static_cast<int>(width)});
}
// A tax identifier trimmed and zero-padded to 9; blanks when there is none.
std::string tax_id(std::string_view id) {
  const std::string trimmed = rt::alltrim(id);
  return trimmed.empty() ? std::string(9, ' ') : rt::padl(trimmed, 9, '0');
}
// A name in the record alphabet: an entity's (its identifier starts with a letter) with the
// general conversion, a person's with the alphabetic one.
std::string record_name(std::string_view id, std::string_view name) {
  const std::string converted = rt::val(rt::alltrim(id)) == 0 ? F_ALFANUM(name) : F_ALFABET(name);
  return rt::padr(converted, kNameWidth);
}

Piece signed_piece(std::string name, std::size_t width, std::function<double(const RecordContext&)> value) {
  Piece p = raw_text(std::move(name), width, [width, value = std::move(value)](const RecordContext& c) {
    return signed_amount(value(c), width);
  });
  p.kind = BoxKind::Amount;
  return p;
}

// ---- the declarant record ----

std::string replaced_receipt() {
  rt::Table* payees = areas().find("PERCE");
  if (payees == nullptr || !payees->seek(rt::Value(declarant_key(declarant()))) || payees->number("NUMERO") != 0)
    return {};
  return rt::alltrim(rt::substr(payees->get("NOMBRE").text(), 1, kReceiptWidth));
}

std::vector<Piece> declarant_record() {
  Piece payments = signed_piece("RETRIBUCIONES", 16, [](const RecordContext& c) { return c.tally->sum("RETRIBUCIONES"); });
  payments.from_tally = true;
  return {tag("1"),
          tag("190"),
          exercise_year(),
          raw_text("NIF", 9, [](const RecordContext& c) { return tax_id(c.declarant.get("NIF").text()); }),
          raw_text("NOMBRE", kNameWidth,
                   [](const RecordContext& c) {
                     return record_name(c.declarant.get("NIF").text(), c.declarant.get("NOMBRE").text());
                   }),
          raw_text("SOPORTE", 1, [](const RecordContext&) { return vars().text("MINTERNET") == "+" ? "T" : "P"; }),
          raw_text("TELEFONO", 9, [](const RecordContext& c) { return digits(rt::val(c.declarant.get("TELEFONO").text()), 9); }),
          raw_text("CONTACTO", kNameWidth,
                   [](const RecordContext& c) {
                     const bool represented =
                         c.declarant.get("JURIDICA").text() == "+" || !rt::is_blank(c.declarant.get("REPRENIF").text());
                     return rt::padr(F_ALFABET(c.declarant.get(represented ? "REPRENOM" : "NOMBRE").text()), kNameWidth);
                   }),
          constant("JUSTIFICANTE", BoxKind::Tag, "190" + std::string(10, '0')),
          filler(1),  // complementary return
          raw_text("SUSTITUTIVA", 1, [](const RecordContext&) { return replaced_receipt().empty() ? " " : "S"; }),
          raw_text("ANTERIOR", kReceiptWidth,
                   [](const RecordContext&) { return rt::padr(replaced_receipt(), kReceiptWidth, '0'); }),
          tally_count("PERCEPCIONES", 9),
          payments,
          tally_amount("RETENCIONES", 15),
          filler(325)};
}

// ---- the income-line records ----

// What every box of a line's record reads beyond the line: its payee, and which line carries
// each payee's sick leave (worked out as the walk of the first key starts).
struct LineReading {
  SickLeaveLines carriers;
  int current_payee = -1;  // the payee PERCE stands on; -1 when unknown
  PerRecord<bool> payee_found{[this](const RecordContext& c) {
    const int number = static_cast<int>(c.declaration.number("NUMPERCE"));
    if (number == current_payee) return true;
    rt::Table& payees = *areas().find("PERCE");
    const bool found = next_is(payees, number) || payees.seek(rt::Value(payee_key(declarant(), number)));
    current_payee = found ? number : -1;
    return found;
  }};

  // Whether the payee after the current one is that payee, PERCE then standing on it. The
  // lines come in the payees' order, so a walk finds most payees one step on, without a seek.
  bool next_is(rt::Table& payees, int number) const {
    if (current_payee < 0 || current_payee >= number) return false;
    payees.skip();
    return !payees.eof() && payees.number("NUMEMPRE") == declarant() && payees.number("NUMERO") == number;
  }

  const rt::Table& payee(const RecordContext& c) {
    payee_found(c);
    return *areas().find("PERCE");
  }
  SickLeave sick_leave(const RecordContext& c) {
    const auto carrier = carriers.find(static_cast<int>(c.declaration.number("NUMPERCE")));
    if (carrier == carriers.end() || carrier->second != c.declaration.recno()) return {};
    return sick_leave_of(payee(c));
  }
};

char key_of(const rt::Table& line) {
  const std::string key = line.get("CLAVE").text();
  return key.empty() ? ' ' : key.front();
}
int subkey_of(const rt::Table& line) { return static_cast<int>(line.number("SUBCLAVE")); }

// Block P: personal data, for the lines that carry them.
std::string personal_block(char key, int subkey, const rt::Table& payee) {
  if (!carries_personal_data(key, subkey)) return "00000" + std::string(9, ' ') + "0000" + amount(0);
  const double situation = payee.number("SITFAM");
  std::string block = digits(payee.number("NACIM"), 4) + digits(situation, 1);
  block += situation == 2 ? tax_id(payee.get("CONYUGE").text()) : std::string(9, ' ');
  block += digits(payee.number("DISCA"), 1);
  if (key == 'A')
    block += (subkey == 5 ? "4" : digits(subkey, 1)) + "0" + digits(payee.number("MOVILID"), 1);
  else
    block += "000";
  return block + amount(payee.number("REDUCC"));
}

// Block F: family data, for the lines that carry personal data.
std::string family_block(char key, int subkey, const rt::Table& payee) {
  if (!carries_personal_data(key, subkey)) return std::string(58, '0');
  std::string block = amount(payee.number("PENSIO")) + amount(payee.number("ANUALI"));
  const struct {
    const char* field;
    std::size_t width;
  } counts[] = {{"MENOR3", 1},   {"MENOR3E", 1},  {"MENOR25", 2},  {"MENOR25E", 2}, {"DISCA33", 2},  {"DISCA33E", 2},
                {"DISCAMO", 2},  {"DISCAMOE", 2}, {"DISCA65", 2},  {"DISCA65E", 2}, {"ASCEN74", 1},  {"ASCEN74E", 1},
                {"ASCEN75", 1},  {"ASCEN75E", 1}, {"ASCEN33", 1},  {"ASCEN33E", 1}, {"ASCENMO", 1},  {"ASCENMOE", 1},
                {"ASCEN65", 1},  {"ASCEN65E", 1}, {"HIJO1", 1},    {"HIJO2", 1},    {"HIJO3", 1},    {"HIPOTECA", 1}};
  for (const auto& count : counts) block += digits(payee.number(count.field), count.width);
  return block;
}

// Block I: the payee's sick leave on its line that carries it, zeros on every other line.
std::string sick_leave_block(const SickLeave& ilt) {
  return signed_amount(ilt.money, kSignedWidth) + amount(ilt.withheld) + signed_amount(ilt.kind, kSignedWidth) +
         amount(ilt.on_account) + amount(ilt.passed_on);
}

std::vector<Piece> line_record(const std::shared_ptr<LineReading>& r) {
  const auto payee_text = [r](std::string name, std::size_t width, std::function<std::string(const rt::Table&)> text) {
    return raw_text(std::move(name), width, [r, text = std::move(text)](const RecordContext& c) { return text(r->payee(c)); });
  };
  return {tag("2"),
          tag("190"),
          exercise_year(),
          raw_text("NIF", 9, [](const RecordContext& c) { return tax_id(c.declarant.get("NIF").text()); }),
          payee_text("NIFPERCEPTOR", 9, [](const rt::Table& p) { return tax_id(p.get("NIF").text()); }),
          payee_text("NIFREPRESENTANTE", 9, [](const rt::Table& p) { return tax_id(p.get("REPRES").text()); }),
          payee_text("NOMBREPERCEPTOR", kNameWidth,
                     [](const rt::Table& p) { return record_name(p.get("NIF").text(), p.get("NOMBRE").text()); }),
          payee_text("PROVINCIA", 2, [](const rt::Table& p) { return rt::padr(rt::substr(p.get("CODIGPOS").text(), 1, 2), 2); }),
          raw_text("CLAVE", 1, [](const RecordContext& c) { return std::string(1, key_of(c.declaration)); }),
          raw_text("SUBCLAVE", 2,
                   [](const RecordContext& c) {
                     const char key = key_of(c.declaration);
                     return std::string_view("BEFGHIKL").find(key) != std::string_view::npos ? digits(subkey_of(c.declaration), 2)
                                                                                             : std::string("00");
                   }),
          signed_piece("RETRIBUCI", kSignedWidth, [](const RecordContext& c) { return c.declaration.number("RETRIBUCI"); }),
          amount_field("RETENCION", kAmountWidth),
          signed_piece("ESPECIE", kSignedWidth, [](const RecordContext& c) { return c.declaration.number("ESPECIE"); }),
          amount_field("INGRESO", kAmountWidth),
          amount_field("REPERCUT", kAmountWidth),
          raw_text("EJERCICIO", 4,
                   [](const RecordContext& c) {
                     const double year = c.declaration.number("EJERCICIO");
                     return year > 0 && year < kEditionFullYear ? digits(year, 4) : std::string("0000");
                   }),
          raw_text("CEUTA", 1, [](const RecordContext& c) { return digits(c.declaration.number("CEUTA"), 1); }),
          raw_text("PERSONALES", 31,
                   [r](const RecordContext& c) {
                     return personal_block(key_of(c.declaration), subkey_of(c.declaration), r->payee(c));
                   }),
          raw_text("GASTOS", kAmountWidth,
                   [r](const RecordContext& c) {
                     return carries_expenses(key_of(c.declaration), subkey_of(c.declaration))
                                ? amount(r->payee(c).number("GASTOS"))
                                : amount(0);
                   }),
          raw_text("FAMILIARES", 58,
                   [r](const RecordContext& c) { return family_block(key_of(c.declaration), subkey_of(c.declaration), r->payee(c)); }),
          raw_text("ILT", 67, [r](const RecordContext& c) { return sick_leave_block(r->sick_leave(c)); }),
          tag("0"),
          filler(178)};
}

ListFileLayout layout_190() {
  auto reading = std::make_shared<LineReading>();
  const std::vector<Piece> pieces = line_record(reading);
  const std::vector<Sum> sums = {
      {"RETRIBUCIONES",
       [reading](const RecordContext& c) {
         const SickLeave ilt = reading->sick_leave(c);
         return c.declaration.number("RETRIBUCI") + c.declaration.number("ESPECIE") + ilt.money + ilt.kind;
       }},
      {"RETENCIONES", [reading](const RecordContext& c) {
         const SickLeave ilt = reading->sick_leave(c);
         return c.declaration.number("RETENCION") + c.declaration.number("INGRESO") + ilt.withheld + ilt.on_account;
       }}};
  // One walk over the declarant's lines writes them by key, each key's lines in index order.
  Walk walk{.alias = "RETRI",
            .from = [reading](const RecordContext&) {
              // Which lines carry each payee's sick leave is worked out as the walk starts.
              reading->carriers = sick_leave_lines(*areas().find("RETRI"), declarant());
              reading->current_payee = -1;
              return declarant_key(declarant());
            },
            .within = [](const rt::Table& line) { return line.number("NUMEMPRE") == declarant(); },
            .filter = [](const rt::Table& line) { return kKeys.find(key_of(line)) != std::string_view::npos; },
            .place = key_of,
            .read_along = {"PERCE"}};
  ListFileLayout layout{.model = "190",
                        .declarant = declarant_record(),
                        .details = {{.walk = std::move(walk), .pieces = pieces, .sums = sums}}};
  return checked(std::move(layout));
}

}  // namespace

const ListFileLayout* record_file_190() {
  static const ListFileLayout layout = layout_190();
  return &layout;
}

}  // namespace taxelia::payees
