/*
 * Builds the catalogue entries of the two annual withholding summaries, 190 and 180. Each entry
 * ties a model's code, caption, table and area to its entry screen, declaration, record file and
 * print hooks. The 190's functions come from the payees namespace and the 180's are named
 * unqualified. Only the 190 sets a period, and only the 190 keeps its state in the declarant
 * record.
 */
#include <array>

#include "models/annual/annual.h"
#include "models/annual/certificates.h"
#include "models/annual/landlords.h"
#include "models/annual/payees.h"

namespace taxelia {

std::span<const ModelEntry> annual_models() {
  // A function-local static, built on the first call only, so the span returned below keeps
  // pointing at live storage after the call returns.
  static const std::array<ModelEntry, 2> entries{{
      // Its state is kept in the declarant record; the payees hold its lines.
      {.code = "190",
       .caption = "RETENCIONES I.R.P.F. (190: RESUMEN ANUAL)",
       .table = "LIQEMPRE",
       .area = 2,
       .period = Period::Year,
       .annual = true,
       .borrows = {{{4, "LIQPERCE", "PERCE"}, {6, "LIQRETRI", "RETRI"}}},
       .state_in_declarant = true,
       .menu_choice = '3',
       .obligation = {LetterField::Retencion, "AB", Match::AnyLetter, true},
       .panel = LetterRule{LetterField::Retencion, "AB", Match::AnyLetter, true},
       .panel_order = 10,
       .outputs = {.internet = true, .import_file = true, .before_list_file = payees::I190C},
       .entry = payees::M190,
       .declaration = payees::declaration_190,
       .record_file = payees::record_file_190,
       .hooks = {.certificates = IMPRCERT,
                 .sheets = payees::interior_sheets_190,
                 .sheet_counts = payees::sheet_counts_190}},
      // Annual, but filed with the key of the quarter it is filed in.
      {.code = "180",
       .caption = "RETENCIONES ARRENDAMIENTO (180: RESUMEN ANUAL)",
       .table = "LIQRETEN",
       .area = 3,
       .annual = true,
       .borrows = {{{6, "LIQARREN", "ARREN"}}},
       .menu_choice = '3',
       .obligation = {LetterField::Retencion, "CD", Match::AnyLetter, true},
       .panel = LetterRule{LetterField::Retencion, "CD", Match::AnyLetter, true},
       .panel_order = 9,
       .outputs = {.internet = true, .import_file = true, .before_list_file = I180C},
       .entry = M180,
       .declaration = declaration_180,
       .record_file = record_file_180,
       .hooks = {.certificates = CERTARRE, .sheets = sheets_180, .sheet_counts = sheet_counts_180}},
  }};
  // The 180's borrowed table, area 6 with LIQARREN under alias ARREN, is the same one CERTARRE
  // opens before printing the landlords' certificates.
  return entries;
}

}  // namespace taxelia
