#pragma once
// Spanish tax identifiers as they are typed into 9-character fields:
//   personal tax number   up to 8 digits and a control letter           12345678Z
//   foreigner's number    "X", "Y" or "Z", 7 digits and a control letter  X1234567L
//   entity's tax number   a letter, 7 digits and a control digit/letter  B12345674
// These checks only decide: whether the identifier is acceptable as typed, the normalised
// identifier to show the operator (a missing or wrong control completed, leading zeros added)
// and why it was refused when nothing can be offered. The field validations that write the
// result back and ring the bell are in tax_id.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace taxelia {

// Why an identifier was refused as typed without a corrected one to offer.
enum class TaxIdFault {
  None,               // accepted, or refused with a correction in `value`
  NotAccepted,        // not of a kind the field takes, or not well formed
  WrongEntityLetter,  // an entity number must begin with one of "ABCDEFGHJKLMNPQSRUVW"
  TooManyDigits,      // a personal number above 8 digits cannot be completed in 8
};

struct TaxIdVerdict {
  bool accepted = false;             // the field may be left
  std::optional<std::string> value;  // the identifier to write back into the field, if any
  TaxIdFault fault = TaxIdFault::None;

  bool operator==(const TaxIdVerdict&) const = default;
};

// The control letter of a personal number: the remainder of dividing it by 23 picks it.
char control_letter(std::uint32_t number);

// Any of the three kinds (declarants, payees, third parties). A blank identifier is accepted.
TaxIdVerdict check_tax_id(std::string_view typed);
// Personal and foreigner's numbers only (representatives, spouses): anything else is refused
// unchanged. A blank identifier is accepted.
TaxIdVerdict check_personal_id(std::string_view typed);

// Whether an identifier belongs to a natural person: a personal number (its leading digits
// read as a number are above zero) or a foreigner's number (it begins with "X", "Y" or "Z").
bool is_natural_person_id(std::string_view id);

}  // namespace taxelia
