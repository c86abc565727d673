#include <array>

#include "models/vat/summary390/summary_390.h"
#include "models/vat/vat.h"
#include "models/vat/vat303/vat_303_after_summary.h"
#include "models/vat/vat303/vat_303_records.h"

namespace taxelia {
namespace {

// What the direct output adds for the 303: the draft that the self-employed can print from the
// agency's site with the same file.
constexpr std::array<std::string_view, 5> kDraftNote{
    "Si se trata de empresarios no sociedades anónimas ni",
    "limitadas y desea imprimir el llamado \"Borrador\" que",
    "permite pagar por banco o presentar en Aeat, si es a",
    "compensar o devolver, podrá importar el fichero desde",
    "la opción \"Sin certificado\", \"Borrador del modelo 303\"."};

}  // namespace

std::span<const ModelEntry> vat_models() {
  static const std::array<ModelEntry, 2> entries{{
      // Quarterly for the VAT letters A and D, monthly for B and C without either of them.
      {.code = "303",
       .caption = "I.V.A. (303: I.V.A.)",
       .table = "LIQIVA",
       .area = 5,
       .monthly = MonthlyRule{LetterField::Iva, "BC", "AD"},
       // The year's 390, which the last period's return of an exempt declarant carries: a
       // batch seeks each declarant's summary in its index instead of reading the table.
       .borrows = {{{6, "LIQ390", "LIQ390"}}},
       .menu_choice = '5',
       .obligation = {LetterField::Iva, "ABCD", Match::FirstLetter},
       .prepared = true,
       .panel = LetterRule{LetterField::Iva, "ABCD", Match::EachLetter},
       .panel_order = 7,
       // The last period's return of a declarant exempt from the 390 waits for the year's 390.
       .outputs = {.internet = true, .internet_note = kDraftNote, .not_ready = vat303_not_ready},
       .amounts = {.width = 17},
       .entry = M303,
       .declaration = declaration_303,
       .record = record_303,
       .hooks = {.carry_over = carry_vat_period, .year_carry = carry_vat_compensation}},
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
       .panel_order = 11,
       .outputs = {.internet = true},
       .amounts = {.width = 17},
       .entry = M390,
       .declaration = declaration_390,
       .record = record_390},
  }};
  return entries;
}

}  // namespace taxelia
