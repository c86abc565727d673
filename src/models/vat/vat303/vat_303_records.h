#pragma once
// The electronic record of the VAT return 303 and the routine that writes it on the printer.
#include "output/record_layout.h"

namespace taxelia {

const RecordLayout* record_303();

// Writes the record of the declaration current in work area MAREA at MCOL (the caller has
// written the envelope's opening and writes its closing). For a declarant with the letter G in
// the year's last period the year's 390 must exist: std::runtime_error
// "¡ FALTA EL RESUMEN ANUAL 390 !" otherwise, before anything is written.
void I303();

}  // namespace taxelia
