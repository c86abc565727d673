/*
 * Builds the fixed parts of page records: the auxiliary block, the declarant's name in exactly
 * kNameLength characters, the direct-debit account field and the type letter. split_declarant_name
 * decides the name's fields from the form and whether the identifier is a natural person's, and
 * declarant_name_field then converts each field on its own, so the split can be checked separately
 * from the conversion.
 */
#include "output/record_pieces.h"

#include "output/field_output.h"
#include "runtime/text/strings.h"
#include "shell/tax_id_rules.h"

namespace taxelia {
namespace {

// The developer's tax identifier the auxiliary block carries.
constexpr std::string_view kDeveloperId = "B10101010";

}  // namespace

std::string aux_block(std::string_view version) {
  // 5 + 70 + 8 + 9 + 213 + 6 = 311, kAuxBlockLength, when the version pads to 8.
  return "<AUX>" + std::string(70, ' ') + rt::padr(version, 8) + std::string(kDeveloperId) +
         std::string(213, ' ') + "</AUX>";
}

DeclarantName split_declarant_name(std::string_view nif, std::string_view name, NameForm form) {
  const auto [first_width, second_width] = name_widths(form);
  constexpr std::size_t kWholeName = 60;  // an entity's name not split

  DeclarantName out{{}, is_natural_person_id(nif)};
  if (form == NameForm::Whole) {
    out.fields = {{rt::alltrim(name), kNameLength}};
  } else if (out.natural_person) {
    // The last blank splits surnames from first name: "GARCIA LOPEZ ANA" becomes "GARCIA LOPEZ"
    // and "ANA".
    const std::string trimmed = rt::rtrim(name);
    const std::size_t blank = trimmed.rfind(' ');
    const bool one_word = blank == std::string::npos;
    out.fields = {{one_word ? std::string() : trimmed.substr(0, blank), first_width},
                  {one_word ? trimmed : trimmed.substr(blank + 1), second_width}};
  } else {
    const std::string trimmed = rt::alltrim(name);
    // For 30/30, a 40-character entity name whose 31st character (index 30) is a blank is split;
    // any other entity name goes whole into a field of 60.
    if (trimmed.size() > first_width && trimmed[first_width] == ' ') {
      out.fields = {{trimmed.substr(0, first_width), first_width},
                    {"-" + rt::substr(trimmed, first_width + 2, second_width - 1), second_width}};
    } else {
      out.fields = {{trimmed, kWholeName}};
    }
  }
  std::size_t used = 0;
  for (const NameField& f : out.fields) used += f.width;
  // 30/30 fields and an unsplit entity name reach 60, so a 20-blank field is added; 60/20 and
  // whole forms already reach 80.
  if (used < kNameLength) out.fields.push_back({std::string(), kNameLength - used});
  return out;
}

NameWidths name_widths(NameForm form) {
  switch (form) {
    case NameForm::Split30x30: return {30, 30};
    case NameForm::Split60x20: return {60, 20};
    case NameForm::Whole: break;
  }
  // Whole leaves the switch and gets {kNameLength, 0}.
  return {kNameLength, 0};
}

std::string declarant_name_field(std::string_view nif, std::string_view name, NameForm form) {
  const DeclarantName split = split_declarant_name(nif, name, form);
  std::string field;
  for (const NameField& f : split.fields)
    field += record_field(rt::Value(f.text), {.width = static_cast<int>(f.width), .alphabetic = split.natural_person},
                          {});
  return field;
}

std::string bank_account_field(double result, std::string_view account) {
  if (result > 0 && !rt::is_blank(account)) return rt::padr("ES" + std::string(account), kBankAccountLength);
  return std::string(kBankAccountLength, ' ');
}

char declaration_type_letter(double amount, std::string_view account, std::string_view option) {
  // An amount of 10 under option "6" with a blank account gives 'I'; under any other option it
  // gives a blank.
  if (amount <= 0) return 'N';
  if (option != "6") return ' ';
  return rt::is_blank(account) ? 'I' : 'U';
}

}  // namespace taxelia
