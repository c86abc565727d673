#pragma once
// The electronic records of the withholding returns 111, 115 and 123: the auxiliary block and
// one page record, in the record engine's tables.
#include "output/record_layout.h"

namespace taxelia {

const RecordLayout* record_111();
const RecordLayout* record_115();
const RecordLayout* record_123();

// Record writers of the field output engine's record mode: the auxiliary block and the page
// record of the model, back to back on printer line 0 from column MCOL (which ends past the
// last character). They expect the declaration current in the work area numbered MAREA, the
// declarant current in the declarant area, MOPCION, MPERIODO and MMEMEJER; std::logic_error
// when a table or a global is missing.
void I111();
void I115();
void I123();

}  // namespace taxelia
