/*
 * Implements the certificate page buffer and the helpers every certificate shares. Amounts are
 * rounded once to whole cents and formatted back through a picture. CertificatePage keeps sparse
 * lines keyed by row, and put overlays text onto them. Wording, party and street helpers read a
 * table's current record. The plain-paper blocks below go through PaperRows and put, so every
 * placement follows the same overlay rule.
 */
#include "models/annual/certificates_page.h"

#include <array>
#include <cmath>

#include "runtime/form/picture.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "shell/locking.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

std::string field(const rt::Table& table, std::string_view name) { return table.get(name).text(); }

// Joins the non-empty trimmed pieces with the separator.
std::string joined(std::initializer_list<std::string_view> pieces, std::string_view separator) {
  std::string text;
  for (const std::string_view piece : pieces) {
    const std::string_view kept = rt::trimmed(piece);
    if (kept.empty()) continue;
    if (!text.empty()) text += separator;
    text += kept;
  }
  return text;
}

}  // namespace

// Rounds half away from zero to two decimals before scaling. llround then drops binary residue:
// 12.345 becomes 1235 cents, and 1234.9999999 becomes 123500.
Cents cents_of(double euros) { return std::llround(rt::round_half_away(euros, 2) * 100); }

std::string amount_text(Cents amount) {
  // Cents go back to euros for the picture: 123456 becomes 1234.56, printed as "1,234.56" in the
  // picture's width.
  return rt::transform(rt::Value(static_cast<double>(amount) / 100), "9,999,999.99");
}

std::string_view month_name(int month) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre", "noviembre",
      "diciembre"};
  // at throws std::out_of_range for a month outside 1 to 12.
  return kMonths.at(static_cast<std::size_t>(month - 1));
}

void CertificatePage::put(int row, int col, std::string_view text) {
  // operator[] creates an empty line the first time a row is written. Columns count from 1.
  std::string& line = lines_[row];
  const auto start = static_cast<std::size_t>(col - 1);
  // The line is widened with blanks, and only non-blank characters are written. Example: "ab   cd"
  // with "X Y" at column 3 becomes "abX Ycd".
  if (line.size() < start + text.size()) line.resize(start + text.size(), ' ');
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ') line[start + i] = text[i];
  // Stored lines never end in blanks, so a later put may widen them again.
  line = rt::rtrim(line);
}

std::vector<std::string> wording(std::string_view key, std::size_t lines) {
  std::vector<std::string> texts;
  // The TEXTO table must be open in some area.
  rt::Table& table = *areas().find("TEXTO");
  table.seek(rt::Value(std::string(key)));
  // Takes consecutive records from the seek position; only the count bounds the run. Once the
  // table ends, the rest are blank lines.
  while (texts.size() < lines) {
    texts.push_back(table.eof() ? std::string() : rt::rtrim(table.get("TEXTO").text()));
    if (!table.eof()) table.skip(1);
  }
  return texts;
}

Party recipient_of(const rt::Table& t) {
  Party party;
  party.nif = field(t, "NIF");
  party.name = field(t, "NOMBRE");
  party.street_type = field(t, "CODIGVIA");
  party.street = field(t, "NOMBRVIA");
  party.house = field(t, "NUMERVIA");
  party.postcode = field(t, "CODIGPOS");
  party.town = field(t, "MUNIC");
  return party;
}

Party declarant_of(const rt::Table& t) {
  // The declarant adds stair, floor, door, phone and province to the fields recipients share.
  Party party = recipient_of(t);
  party.stair = field(t, "ESCALVIA");
  party.floor = field(t, "PISOVIA");
  party.door = field(t, "PUERTVIA");
  party.phone = field(t, "TELEFONO");
  party.province = field(t, "PROVI");
  return party;
}

// Empty pieces are skipped, so blanks never double. Example: "C MAYOR", "12", "", "3", "" gives "C
// MAYOR 12 3".
std::string full_street(const Party& d) { return joined({d.street, d.house, d.stair, d.floor, d.door}, " "); }

std::string short_street(const Party& r) { return joined({r.street, r.house}, " "); }

namespace {

// Identifier and name go one row down, the street wording one more, and the street type and street
// one more after that.
void identity_and_street(PaperRows& rows, const Party& p, std::string_view street_wording, int street_col,
                         std::string_view street) {
  rows.line(1, 14, p.nif);
  rows.same(25, p.name);
  rows.line(1, 2, street_wording);
  rows.line(1, 14, p.street_type);
  rows.same(street_col, street);
}

void town(PaperRows& rows, const Party& p, std::string_view town_wording) {
  rows.line(1, 2, town_wording);
  rows.line(1, 14, p.postcode + "  " + p.town);
}

}  // namespace

void put_recipient(PaperRows& rows, const Party& recipient, std::string_view street_wording,
                   std::string_view town_wording, int street_col) {
  identity_and_street(rows, recipient, street_wording, street_col, short_street(recipient));
  town(rows, recipient, town_wording);
}

void put_declarant(PaperRows& rows, const Party& declarant, std::string_view street_wording,
                   std::string_view town_wording) {
  identity_and_street(rows, declarant, street_wording, 17, full_street(declarant));
  // The phone sits on the street row at column 63. The province sits on the town row at column 53.
  rows.same(63, declarant.phone);
  town(rows, declarant, town_wording);
  rows.same(53, declarant.province);
}

bool signed_by_representative(const rt::Table& declarants) {
  // A legal person ("+" in JURIDICA) counts as represented even with no REPRENOM. signer_of then
  // returns REPRENOM trimmed, which may be empty.
  return field(declarants, "JURIDICA") == "+" || !rt::is_blank(field(declarants, "REPRENOM"));
}

std::string signer_of(const rt::Table& declarants) {
  return rt::rtrim(field(declarants, signed_by_representative(declarants) ? "REPRENOM" : "NOMBRE"));
}

void put_place_and_date(CertificatePage& page, int row, const DateColumns& cols, std::string_view town,
                        rt::Date date) {
  const rt::Ymd day = rt::ymd(date);
  page.put(row, cols.town, rt::rtrim(town));
  // The day is padded left to two characters: 5 prints " 5".
  page.put(row, cols.day, rt::padl(std::to_string(day.day), 2));
  page.put(row, cols.month, month_name(day.month));
  page.put(row, cols.year, std::to_string(day.year));
}

void put_plain_sign_off(PaperRows& rows, CertificatePage& page, std::string_view town, rt::Date date,
                        std::string_view signer) {
  // The date goes on the current row without moving the cursor. The signature lands five rows
  // lower at column 26.
  put_place_and_date(page, rows.row(), {7, 35, 41, 59}, town, date);
  rows.line(5, 26, "Fdo.: " + std::string(signer));
}

}  // namespace taxelia
