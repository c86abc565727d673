#pragma once
// The pieces the periodic returns' electronic records share: the auxiliary block, the
// declarant's name in its two forms, the declaration type letter and the bank account.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace taxelia {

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
//          and "-" with characters 62..80 in the 20; otherwise 20 blanks;
//   whole:  the name as one text of 80, natural persons and entities alike.
// A natural person's name without blanks goes wholly into the first-name field. Natural
// persons (a personal or foreigner's number, see is_natural_person_id) are written with the
// alphabetic conversion, entities with the general one.
enum class NameForm { Split30x30, Split60x20, Whole };
inline constexpr std::size_t kNameLength = 80;

struct NameField {
  std::string text;   // before conversion; the record field trims and pads it to the width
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
// end of a long entity name); 30 and 30, 60 and 20, or the whole 80 and nothing.
struct NameWidths {
  std::size_t first;
  std::size_t second;
};
NameWidths name_widths(NameForm form);

// The kNameLength characters of the declarant's name as the record carries them.
std::string declarant_name_field(std::string_view nif, std::string_view name, NameForm form);

// The 34 characters of the account for direct debit, given the result of the return: "ES",
// the account (IBAN check digits and the 20 digits) and blanks when the result is above zero
// and an account is given; blanks otherwise.
inline constexpr std::size_t kBankAccountLength = 34;
std::string bank_account_field(double result, std::string_view account);

// The declaration type letter, given the amount that decides it: above zero, "U" (direct debit,
// an account given) or "I" (no account) in an internet file (print option "6") and a blank in
// every other output; zero or below, "N".
char declaration_type_letter(double amount, std::string_view account, std::string_view option);

}  // namespace taxelia
