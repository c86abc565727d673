/*
 * Gives the catalogue entries of the two informative returns, 347 and 349, from one static array
 * built on the first call and handed out as a span. Both entries read LIQIVA in area 5 and borrow
 * a table into area 6. 347 is annual, while 349 goes monthly for declarants with the VAT letter F.
 * Only 349 has a diskette output run by F_DISCODEC, a period-start hook and a step run before its
 * list file.
 */
#include <array>

#include "models/informative/informative.h"
#include "models/informative/m347.h"
#include "models/informative/m349.h"
#include "models/informative/operators_period_start.h"

namespace taxelia {

std::span<const ModelEntry> informative_models() {
  static const std::array<ModelEntry, 2> entries{{
      {.code = "347",
       .caption = "OPERACIONES CON TERCEROS (347: DECLARACION ANUAL)",
       .table = "LIQIVA",
       .area = 5,
       .period = Period::Year,
       .annual = true,
       .borrows = {{{6, "LIQTERCE", "TERCE"}}},
       .menu_choice = '7',
       .panel_order = 12,
       .outputs = {.internet = true, .import_file = true},
       .amounts = {.width = 16, .sign_place = true},
       .entry = M347,
       .declaration = declaration_347,
       .record_file = record_file_347,
       .hooks = {.sheets = sheets_347, .sheet_counts = sheet_counts_347}},
      // Monthly for declarants with the VAT letter F.
      {.code = "349",
       .caption = "OPERACIONES INTRACOMUNITARIAS (349: DECLARACION)",
       .table = "LIQIVA",
       .area = 5,
       .monthly = MonthlyRule{LetterField::Iva, "F"},
       .borrows = {{{6, "LIQOPERA", "OPERA"}}},
       .menu_choice = '8',
       .panel_order = 13,
       .outputs = {.internet = true, .diskette = true, .before_list_file = set_filing_period_349},
       .entry = M349,
       .declaration = declaration_349,
       .record_file = record_file_349,
       .hooks = {.diskette = F_DISCODEC,
                 .period_start = clear_operators_for_period,
                 .sheets = sheets_349,
                 .sheet_counts = sheet_counts_349}},
  }};
  // The span views a function-local static, so it stays valid for the rest of the program.
  return entries;
}

}  // namespace taxelia
