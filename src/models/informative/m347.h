#pragma once
// The 347 within its family: its declaration (the third parties as a list), its record file,
// its summary and control listing, and the batch's count of its interior sheets.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "declarants/entry_cycle.h"
#include "output/list_file.h"

namespace taxelia {

// What a third party without a tax identifier holds in NIF, and the province of one abroad,
// followed in CODIGPOS by its country's code.
inline constexpr std::string_view kWithoutNif = "SIN NIF";
inline constexpr std::string_view kForeignProvince = "99";

DeclarationEntry declaration_347();
void M347();
const ListFileLayout* record_file_347();

// The summary by key on leaving the list of third parties (the header record current in TERCE,
// MREGIS and MNUMEROING set): its figures and sheets, the replaced return's receipt number and
// the control listing.
void summary_347();
// The control listing VISUA347.TXT of the declarant MNUMERO (its record current in area 2,
// TERCE open), to the printer or the viewer.
void VISUA347();
// The sheets of a run as the summary and the listing show them: how many, then the first and
// the last ("  2:  1 a 2").
std::string sheet_range(int sheets, int first);

// The batch's count of interior sheets for the declarant MNUMERO: those of keys A to G, then
// those of the rentals annex; and the message-row text of the counts.
std::vector<int> sheets_347();
std::string sheet_counts_347(int declarations, std::span<const int> sheets);

}  // namespace taxelia
