// The record file of model 180: the declarant record, then one record per landlord line, the
// money lines first and the lines in kind after them, 500 characters each. Every text reaches
// the file in the record alphabet; the declarant record's count and sums are those of the
// landlord records written.
#include <string>

#include "models/annual/landlords.h"
#include "output/field_output.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

constexpr std::size_t kNameWidth = 40;
constexpr std::size_t kTaxIdWidth = 9;
constexpr std::size_t kReceiptWidth = 13;

// A tax identifier: left-padded with zeros to nine characters, or nine blanks when empty.
std::string tax_id(const std::string& text) {
  const std::string id = rt::alltrim(text);
  return id.empty() ? std::string(kTaxIdWidth, ' ') : rt::padl(id, kTaxIdWidth, '0');
}

// A name in the record alphabet: an entity's (its tax identifier starts with a letter) through
// the general conversion, a person's through the alphabetic one.
std::string record_name(const std::string& tax_id_text, const std::string& name) {
  const std::string converted = rt::val(tax_id_text) == 0 ? F_ALFANUM(name) : F_ALFABET(name);
  return rt::padr(converted, kNameWidth);
}

// An amount with a sign place: blank, or "N" when negative, then the cents.
std::string signed_amount(double value, std::size_t width) {
  return record_field(rt::Value(value), {}, {.width = static_cast<int>(width), .sign_place = true});
}

Piece model_code() { return constant("MODELO", BoxKind::Tag, "180"); }
Piece declarant_tax_id() {
  return raw_text(std::string(kBoxNif), kTaxIdWidth, [](const RecordContext& c) { return tax_id(c.declarant.get("NIF").text()); });
}

// The receipt number of the return a substitutive one replaces (MNUMEROING, set by I180C).
bool substitutive() { return !rt::is_blank(vars().text("MNUMEROING")); }
std::string replaced_receipt() {
  if (!substitutive()) return std::string(kReceiptWidth, '0');
  return "180" + rt::padr(rt::alltrim(rt::substr(vars().text("MNUMEROING"), 4, 10)), 10, '0');
}

std::vector<Piece> declarant_record() {
  Piece rent = tally_amount("RENTA", 16);
  rent.render = [](const RecordContext& c, std::string& record) { record += signed_amount(c.tally->sum("RENTA"), 16); };
  return {tag("1"),
          model_code(),
          exercise_year(),
          declarant_tax_id(),
          raw_text(std::string(kBoxName), kNameWidth,
                   [](const RecordContext& c) {
                     return record_name(c.declarant.get("NIF").text(), c.declarant.get("NOMBRE").text());
                   }),
          computed_text("SOPORTE", 1, [](const RecordContext&) { return vars().text("MINTERNET") == "+" ? "T" : "P"; }),
          computed_count("TELEFONO", 9, [](const RecordContext& c) { return rt::val(c.declarant.get("TELEFONO").text()); }),
          raw_text("CONTACTO", kNameWidth,
                   [](const RecordContext& c) {
                     const rt::Table& d = c.declarant;
                     const bool representative = d.get("JURIDICA").text() == "+" || !rt::is_blank(d.get("REPRENIF").text());
                     return rt::padr(F_ALFABET(d.get(representative ? "REPRENOM" : "NOMBRE").text()), kNameWidth);
                   }),
          constant("JUSTIFICANTE", BoxKind::Text, "1800000000000"),
          filler(1),  // complementary return
          computed_text("SUSTITUTIVA", 1, [](const RecordContext&) { return substitutive() ? "S" : " "; }),
          raw_text("ANTERIOR", kReceiptWidth, [](const RecordContext&) { return replaced_receipt(); }),
          tally_count("LINEAS", 9),
          rent,
          tally_amount("RETENCION", 15),
          filler(325)};
}

// A landlord record of one modality.
DetailRecord landlord_record(const Modality& m) {
  const auto own = [](const rt::Table& line) { return line.number("NUMEMPRE") == vars().number("MNUMERO"); };
  const std::string rent = m.rent;
  const std::string withholding = m.withholding;
  const std::string rate = m.rate;
  const std::string year = m.year;
  return {.walk = {.alias = "ARREN",
                   .from = [](const RecordContext&) { return rt::str(vars().number("MNUMERO"), 3); },
                   .within = own,
                   .filter = [m](const rt::Table& line) { return has_line(line, m); }},
          .pieces =
              {tag("2"), model_code(), exercise_year(), declarant_tax_id(),
               raw_text("NIF", kTaxIdWidth, [](const RecordContext& c) { return tax_id(c.declaration.get("NIF").text()); }),
               raw_text("REPRES", kTaxIdWidth,
                        [](const RecordContext& c) { return tax_id(c.declaration.get("REPRES").text()); }),
               raw_text("NOMBRE", kNameWidth,
                        [](const RecordContext& c) {
                          return record_name(c.declaration.get("NIF").text(), c.declaration.get("NOMBRE").text());
                        }),
               computed_count("PROVINCIA", 2,
                              [](const RecordContext& c) { return rt::val(rt::substr(c.declaration.get("CODIGPOS").text(), 1, 2)); }),
               constant("MODALIDAD", BoxKind::Text, std::string(1, m.code)),
               raw_text(rent, 14, [rent](const RecordContext& c) { return signed_amount(c.declaration.number(rent), 14); }),
               computed_count(rate, 4, [rate](const RecordContext& c) { return c.declaration.number(rate) * 100; }),
               computed_amount(withholding, 13, [withholding](const RecordContext& c) { return c.declaration.number(withholding); }),
               computed_count(year, 4,
                              [year](const RecordContext& c) { return declared_accrual_year(c.declaration.number(year)); }),
               text_field("SITUALOC", 1), text_field("REFERCAT", 20), text_field("CODIGLOC", 5),
               text_field("NOMBRLOC", 50), filler(3),
               computed_count("NUMERLOC", 5, [](const RecordContext& c) { return rt::val(c.declaration.get("NUMERLOC").text()); }),
               filler(9), text_field("ESCALLOC", 3), text_field("PISOLOC", 3), text_field("PUERTLOC", 3), filler(70),
               text_field("MUNICLOC", 30),
               computed_text("MUNICCOD", 5,
                             [](const RecordContext& c) { return rt::padr(rt::alltrim(c.declaration.get("MUNICCOD").text()), 5, '0'); }),
               computed_text("PROVLOC", 2, [](const RecordContext& c) { return rt::substr(c.declaration.get("POSTALOC").text(), 1, 2); }),
               text_field("POSTALOC", 5),
               filler(173)},
          .sums = {{"RENTA", [rent](const RecordContext& c) { return c.declaration.number(rent); }},
                   {"RETENCION", [withholding](const RecordContext& c) { return c.declaration.number(withholding); }}}};
}

}  // namespace

void I180C() {
  rt::Table& landlords = *areas().find("ARREN");
  const bool found = landlords.seek(rt::Value(rt::str(vars().number("MNUMERO"), 3)));
  vars().declare("MREGIS", static_cast<double>(landlords.recno()));
  // Only the header record (number 0) keeps a receipt; a landlord's name is none.
  const bool header = found && landlords.number("NUMERO") == 0;
  vars().declare("MNUMEROING", header ? rt::substr(landlords.get("NOMBRE").text(), 1, kReceiptWidth)
                                      : std::string(kReceiptWidth, ' '));
}

const ListFileLayout* record_file_180() {
  static const ListFileLayout layout = checked({.model = "180",
                                                .declarant = declarant_record(),
                                                .details = {landlord_record(kModalities[0]), landlord_record(kModalities[1])}});
  return &layout;
}

}  // namespace taxelia
