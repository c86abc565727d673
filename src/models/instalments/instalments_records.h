#pragma once
// The electronic records of the instalment returns: 130 and 131, the auxiliary block and one
// page record; 202, the auxiliary block and two page records of 700 characters.
#include "output/record_layout.h"

namespace taxelia {

const RecordLayout* record_130();
const RecordLayout* record_131();
const RecordLayout* record_202();

// Record writers of the field output engine's record mode, with the expectations of every
// periodic return's writer (see write_model_record): the declaration current in the work area
// numbered MAREA, the declarant current in the declarant area, MOPCION, MPERIODO and MMEMEJER.
void I130();
void I131();
void I202();

}  // namespace taxelia
