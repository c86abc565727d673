#include "shell/tax_id_rules.h"

#include <algorithm>

#include "runtime/text/strings.h"

namespace taxelia {
namespace {

// Indexed by the remainder of the number divided by 23.
constexpr std::string_view kControlLetters = "TRWAGMYFPDXBNJZSQVHLCKE";
// A foreigner's number stands for the personal number whose first digit is the position of
// its letter here: X1234567 is 01234567, Y1234567 is 11234567, Z1234567 is 21234567.
constexpr std::string_view kForeignerLetters = "XYZ";
constexpr std::string_view kEntityLetters = "ABCDEFGHJKLMNPQSRUVW";
// Entities of these letters always carry a letter as control.
constexpr std::string_view kLetterControlEntities = "PQS";

constexpr std::size_t kIdLength = 9;
constexpr std::size_t kPersonalDigits = 8;
constexpr std::size_t kForeignerDigits = 7;
constexpr std::uint32_t kForeignerSpan = 10'000'000;  // numbers of 7 digits

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool one_of(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// The digits an identifier begins with, after any leading blanks: its numeric value.
std::string_view leading_digits(std::string_view text) {
  const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
  std::size_t end = start;
  while (end < text.size() && is_digit(text[end])) ++end;
  return text.substr(start, end - start);
}

// The digits without their leading zeros: empty when the value is zero.
std::string_view significant(std::string_view digits) {
  return digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
}

// A run of at most 9 digits as a number.
std::uint32_t to_number(std::string_view digits) {
  std::uint32_t n = 0;
  for (const char c : digits) n = n * 10 + static_cast<std::uint32_t>(c - '0');
  return n;
}

std::string zero_padded(std::uint32_t n, std::size_t width) { return rt::padl(std::to_string(n), width, '0'); }

// Accepted when the identifier was typed exactly as its normalised form, else corrected.
TaxIdVerdict offer(std::string_view typed, std::string normalised) {
  const bool as_typed = typed == normalised;
  return TaxIdVerdict{as_typed, std::move(normalised), TaxIdFault::None};
}

TaxIdVerdict refuse(TaxIdFault fault) { return TaxIdVerdict{false, std::nullopt, fault}; }

// Personal number: the leading digits, completed to 8 with zeros and followed by their
// control letter. Typed with its right letter it is accepted (leading zeros may be added);
// anything else typed after the digits is replaced by the letter and shown once more.
std::optional<TaxIdVerdict> personal_number(std::string_view typed) {
  const std::string_view digits = leading_digits(typed);
  const std::string_view value = significant(digits);
  if (value.empty()) return std::nullopt;
  if (value.size() > kPersonalDigits) return refuse(TaxIdFault::TooManyDigits);
  const std::uint32_t number = to_number(value);
  const char letter = control_letter(number);
  const std::string id = rt::alltrim(typed);
  const bool as_typed = id.size() == digits.size() + 1 && id.back() == letter;
  return TaxIdVerdict{as_typed, zero_padded(number, kPersonalDigits) + letter, TaxIdFault::None};
}

// Foreigner's number (id trimmed): letter, the digits that follow it in 7 positions with
// leading zeros, and the control letter of the personal number it stands for.
std::optional<TaxIdVerdict> foreigner_number(std::string_view id) {
  const std::size_t prefix = kForeignerLetters.find(id.front());
  if (prefix == std::string_view::npos) return std::nullopt;
  const std::uint32_t digits = to_number(leading_digits(id.substr(1, kForeignerDigits)));
  const char letter = control_letter(static_cast<std::uint32_t>(prefix) * kForeignerSpan + digits);
  return offer(id, id.front() + zero_padded(digits, kForeignerDigits) + letter);
}

// Entity number (id trimmed): letter, 7 digits and the control of those digits.
TaxIdVerdict entity_number(std::string_view id) {
  if (!one_of(kEntityLetters, id.front())) return refuse(TaxIdFault::WrongEntityLetter);
  const std::string_view body = id.substr(1, kIdLength - 2);
  if (id.size() != kIdLength || !std::all_of(body.begin(), body.end(), is_digit))
    return refuse(TaxIdFault::NotAccepted);
  // The 1st, 3rd, 5th and 7th digit count doubled with the two digits of the double added
  // (7 -> 14 -> 5); the others count as they are.
  int sum = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const int digit = body[i] - '0';
    sum += i % 2 == 0 ? (2 * digit) / 10 + (2 * digit) % 10 : digit;
  }
  const int control = 10 - sum % 10;  // 1..10
  const char typed_control = id.back();
  const bool letter = one_of(kLetterControlEntities, id.front()) || (typed_control >= 'A' && typed_control <= 'J');
  const char expected = letter ? static_cast<char>('A' + control - 1) : static_cast<char>('0' + control % 10);
  return offer(id, std::string(id.substr(0, kIdLength - 1)) + expected);
}

TaxIdVerdict check(std::string_view typed, bool entities) {
  if (rt::is_blank(typed)) return TaxIdVerdict{true, std::nullopt, TaxIdFault::None};
  if (auto verdict = personal_number(typed)) return *verdict;
  const std::string id = rt::alltrim(typed);
  if (auto verdict = foreigner_number(id)) return *verdict;
  return entities ? entity_number(id) : refuse(TaxIdFault::NotAccepted);
}

}  // namespace

char control_letter(std::uint32_t number) { return kControlLetters[number % kControlLetters.size()]; }

TaxIdVerdict check_tax_id(std::string_view typed) { return check(typed, true); }

TaxIdVerdict check_personal_id(std::string_view typed) { return check(typed, false); }

bool is_natural_person_id(std::string_view id) {
  if (!significant(leading_digits(id)).empty()) return true;
  const std::string trimmed = rt::alltrim(id);
  return !trimmed.empty() && one_of(kForeignerLetters, trimmed.front());
}

}  // namespace taxelia
