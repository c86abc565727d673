#include <array>

#include "models/vat/summary_390.h"
#include "models/vat/vat.h"
#include "models/vat/vat_303_records.h"

namespace taxelia {

std::span<const ModelEntry> vat_models() {
  static const std::array<ModelEntry, 2> entries{{
      // Quarterly for the VAT letters A and D, monthly for B and C (the first letter decides).
      {.code = "303",
       .caption = "I.V.A. (303: I.V.A.)",
       .table = "LIQIVA",
       .area = 5,
       .monthly = LetterRule{LetterField::Iva, "BC", Match::AnyLetter},
       .menu_choice = '5',
       .obligation = {LetterField::Iva, "ABCD", Match::FirstLetter},
       .panel = LetterRule{LetterField::Iva, "ABCD", Match::EachLetter},
       .outputs = {.internet = true},
       .amounts = {.width = 17},
       .entry = M303,
       .declaration = declaration_303,
       .record = record_303},
      // Every declarant with VAT letters, exempt ones (G, H) too, at the year's end.
      {.code = "390",
       .caption = "I.V.A. (390: RESUMEN ANUAL)",
       .table = "LIQ390",
       .area = 6,
       .period = Period::Year,
       .annual = true,
       .borrows = {{{6, "LIQ390", "LIQ390"}}},
       .menu_choice = '5',
       .obligation = {LetterField::Iva, "ABCDEFGH", Match::AnyLetter, true},
       .panel = LetterRule{LetterField::Iva, "ABCDEFGH", Match::AnyLetter, true},
       .outputs = {.internet = true},
       .amounts = {.width = 17},
       .entry = M390,
       .declaration = declaration_390,
       .record = record_390},
  }};
  return entries;
}

}  // namespace taxelia
