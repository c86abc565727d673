#pragma once
// The electronic records of the withholding returns 111, 115 and 123, and the pieces they share
// with the other periodic returns: the auxiliary block, the declarant's name in its two forms,
// the declaration type letter and the bank account.
//
// A writer emits the auxiliary block and then one page record, back to back on printer line 0
// from column MCOL, every field through F_IMPP in electronic record mode. The envelope around
// them, the print file and MOPCION are the caller's.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace taxelia {

// Electronic record writers. They expect the declaration current in the work area numbered
// MAREA, the declarant current in work area 2, MOPCION in electronic record mode, MMODELO the
// model written (it gives the amounts their 17 characters), MCOL the column to start at,
// MPERIODO and MMEMEJER. MCOL ends past the last character written and area MAREA is left
// selected. std::logic_error when MMODELO is another model or a global is missing.
void I111();
void I115();
void I123();

// Writes a piece of the record's own (a tag, a run of blanks) as it is at column MCOL of
// printer line 0, and advances MCOL by its length.
void write_record_piece(std::string_view text);

// "<AUX>", 70 blanks, the layout version padded to 8 and the developer's tax identifier,
// 213 blanks, "</AUX>".
inline constexpr std::size_t kAuxBlockLength = 311;
std::string aux_block(std::string_view version);

// The declarant's name in the 80 characters of a page record, in one of two forms:
//   30/30: a natural person's surnames (the name before its last blank) in 30 and first name in
//          30; an entity's name in 60, or, when it is longer than 30 and its 31st character is a
//          blank, its first 30 characters and "-" with characters 32..60; then 20 blanks;
//   60/20: a natural person's surnames in 60 and first name in 20; an entity's name in 60, or,
//          when it is longer than 60 and its 61st character is a blank, its first 60 characters
//          and "-" with characters 62..80 in the 20; otherwise 20 blanks.
// A natural person's name without blanks goes wholly into the first-name field. Natural
// persons (a personal or foreigner's number, see is_natural_person_id) are written with the
// alphabetic conversion, entities with the general one.
enum class NameForm { Split30x30, Split60x20 };
inline constexpr std::size_t kNameLength = 80;

struct NameField {
  std::string text;   // before conversion; F_IMPP trims and pads it to the width
  std::size_t width;
  bool operator==(const NameField&) const = default;
};
struct DeclarantName {
  std::vector<NameField> fields;  // widths adding up to kNameLength
  bool natural_person;
  bool operator==(const DeclarantName&) const = default;
};
DeclarantName split_declarant_name(std::string_view nif, std::string_view name, NameForm form);

// The widths of the two parts of a form: surnames (or an entity's name) and first name (or the
// end of a long entity name); 30 and 30, or 60 and 20.
struct NameWidths {
  std::size_t first;
  std::size_t second;
};
NameWidths name_widths(NameForm form);
void write_declarant_name(std::string_view nif, std::string_view name, NameForm form);

// The 34 characters of the account for direct debit, given the result of the return: "ES",
// the account (IBAN check digits and the 20 digits) and blanks when the result is above zero
// and an account is given; blanks otherwise.
inline constexpr std::size_t kBankAccountLength = 34;
std::string bank_account_field(double result, std::string_view account);

// The declaration type letter, given the amount that decides it: above zero, "U" (direct debit,
// an account given) or "I" (no account) in an internet file (print option "6") and a blank in
// every other output; zero or below, "N".
char declaration_type_letter(double amount, std::string_view account, std::string_view option);

// ---- the page records as a reader sees them ----
// Where each box of a model's page record lies and what it holds, taken from the very tables
// the writers above follow, so that a program reading a record back (the plain-paper printing)
// cannot drift from what was written.

enum class BoxKind {
  Tag,     // fixed text: the tag itself is the box's name
  Filler,  // blanks
  Text,    // a text as the record conversions leave it (ISO-8859-1), padded with blanks
  Name,    // the declarant's name, kNameLength characters in the name form of the record
  Count,   // a whole number, zero-filled; "N" and the digits when negative
  Amount,  // an amount in cents, zero-filled; "N" and the digits when negative
};

struct RecordBox {
  std::size_t offset;  // from the page record's first character, counting from 0
  std::size_t width;
  BoxKind kind;
  std::string name;  // the declaration's field ("TRADINBAS"), the tag, or one of the names below
};

// The boxes that do not hold one field of the declaration.
inline constexpr std::string_view kBoxTypeLetter = "TIPO";
inline constexpr std::string_view kBoxNif = "NIF";
inline constexpr std::string_view kBoxName = "NOMBRE";
inline constexpr std::string_view kBoxYear = "EJERCICIO";  // "20" and the two-digit year
inline constexpr std::string_view kBoxPeriod = "PERIODO";  // the quarter "1T".."4T" or month "01".."12"
inline constexpr std::string_view kBoxTotal = "TOTAL";     // the sum of the withholdings
inline constexpr std::string_view kBoxResult = "RESULTADO";
inline constexpr std::string_view kBoxComplementary = "COMPLEMENTARIA";  // "X" or blank
inline constexpr std::string_view kBoxAccount = "CUENTA";

struct PageRecordLayout {
  std::string model;
  std::size_t length;
  NameForm name_form;
  std::vector<RecordBox> boxes;  // in order, covering the record without gaps
};

// The page record of 111, 115 or 123; nullptr for any other model.
const PageRecordLayout* page_record_layout(std::string_view model);

}  // namespace taxelia
