#pragma once
// The annual VAT summary 390 (LIQ390, borrowed into work area 6): its entry, which first adds
// up the year's 303 returns, and its electronic record.
#include "declarants/entry_cycle.h"
#include "output/record_layout.h"

namespace taxelia {

// The electronic record: the auxiliary block, page 1, pages 2 to 4 of the general regime, page
// 5 of the simplified regime, page 6, page 7 of other operations and pro-rata activities and
// page 8 of the special sectors, each optional page only when it has something to say.
const RecordLayout* record_390();

// Writes the record of the 390 current in work area MAREA for the declarant current in the
// declarant area, at MCOL on the printer.
void IP3901();

// The entry: "¿ ACUMULA ?", the eighteen screens, the save and the finishing question.
// Expects MNUMERO, MIVA, the settings of the year and the declarant record current in area 2;
// LIQ390 is opened in area 6 and LIQSOCIE given back there afterwards.
void M390();

// The declaration M390 runs once "¿ ACUMULA ?" is answered (MTRASPASA) and LIQ390 is open: the
// loading (and accumulation), the eighteen screens with the blocks that apply, the save.
DeclarationEntry declaration_390();

}  // namespace taxelia
