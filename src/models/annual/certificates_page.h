#pragma once
// One certificate page as it is laid out before it goes to the printer: texts placed at rows
// and columns of the page (both from 1, as on the forms), a later text overwriting what stood
// under it, so that a wording line with gaps takes the data printed into them.
//
// Also the pieces every certificate prints: amounts in cents, the parties' identities and
// addresses, the place and date of issue, and who signs.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"
#include "runtime/value/date.h"

namespace taxelia {

// Money to the cent, added up exactly.
using Cents = std::int64_t;
Cents cents_of(double euros);
// An amount as the certificates print it: "9,999,999.99".
std::string amount_text(Cents amount);

// The month's Spanish name: "enero".."diciembre".
std::string_view month_name(int month);

class CertificatePage {
 public:
  // Blanks of the text leave what stands under them.
  void put(int row, int col, std::string_view text);
  void put_amount(int row, int col, Cents amount) { put(row, col, amount_text(amount)); }
  // The page's lines, by row, blanks on the right dropped.
  const std::map<int, std::string>& lines() const { return lines_; }

 private:
  std::map<int, std::string> lines_;
};

// The certificate's wording: the run of screen-template records from the key, each trimmed on
// the right (blank past the table's end).
std::vector<std::string> wording(std::string_view key, std::size_t lines);

// Who receives a certificate (a payee or a landlord) or issues it (the declarant), as the
// certificates print them; every text as stored, in CP850.
struct Party {
  std::string nif, name, street_type, street, house, stair, floor, door, phone, postcode, town, province;
};
Party recipient_of(const rt::Table& payee_or_landlord);  // the fields the payee and landlord tables share
Party declarant_of(const rt::Table& declarants);

// The declarant's street for the plain-paper certificates: the street trimmed, then the house,
// stair, floor and door, one blank between them.
std::string full_street(const Party& declarant);
// The recipient's street: the street trimmed, a blank and the house number.
std::string short_street(const Party& recipient);

// A plain-paper certificate written downwards from a row: each text some rows below the one
// before (line), or on the same row (same).
class PaperRows {
 public:
  PaperRows(CertificatePage& page, int row) : page_(page), row_(row) {}
  void line(int down, int col, std::string_view text) {
    row_ += down;
    page_.put(row_, col, text);
  }
  void same(int col, std::string_view text) { page_.put(row_, col, text); }
  void same_amount(int col, Cents amount) { page_.put_amount(row_, col, amount); }
  int row() const { return row_; }

 private:
  CertificatePage& page_;
  int row_;
};

// A party's rows on plain paper, each below a wording line but the first: its identifier and
// name; its street type and street; its postcode and town. The recipient's short street starts
// at street_col; the declarant's full street is followed by its phone, its town by its province.
void put_recipient(PaperRows& rows, const Party& recipient, std::string_view street_wording,
                   std::string_view town_wording, int street_col);
void put_declarant(PaperRows& rows, const Party& declarant, std::string_view street_wording,
                   std::string_view town_wording);

// Who signs the declarant's certificates: the representative when the declarant is a legal
// person or names one, otherwise the declarant.
std::string signer_of(const rt::Table& declarants);
bool signed_by_representative(const rt::Table& declarants);

// The place and date of issue on one row: the declarant's town, the day ("99"), the month's name
// and the year, at the four columns given.
struct DateColumns {
  int town, day, month, year;
};
void put_place_and_date(CertificatePage& page, int row, const DateColumns& cols, std::string_view town,
                        rt::Date date);
// The plain paper's close: the place and date of issue on the current row, and five rows below
// "Fdo.: " and who signs.
void put_plain_sign_off(PaperRows& rows, CertificatePage& page, std::string_view town, rt::Date date,
                        std::string_view signer);

}  // namespace taxelia
