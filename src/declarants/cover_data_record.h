#pragma once
// The declarant's record of LIQEMPRE and the working copies the cover-data screen edits:
//   M + field name       DELEG, ADMIN, CODIGADM, NOMBRE, JURIDICA, LETRAS, the address fields,
//                        TELEFONO, CNAE, REPRECAR, IBAN
//   MDECLANIF            NIF
//   MBANCO1..MBANCO4     BANCO in its four parts: entity, office, control digits, account
//   A_REPRENIF[n], A_REPRENOM[n], A_REPREPOD[n], A_REPRENOT[n]   representative n = 1..3,
//                        fields 20..31 by position
//   A_ACTI[n], A_ACTICLA[n], A_ACTIEPI[n]                        activity n = 1..2,
//                        fields 32..37 by position
#include "runtime/table/table.h"

namespace taxelia {

inline constexpr int kActivities = 2;
inline constexpr int kRepresentatives = 3;

// Copies the current record (the empty record past the last one for a new declarant) into the
// working copies. Tax identifiers come right-aligned and filled with leading zeros to 9
// characters ("1234567L" -> "01234567L"); a blank one stays blank.
void load_cover_data(const rt::Table& declarants);

// Writes the working copies into the current record, which the caller has locked, in one write.
void store_cover_data(rt::Table& declarants);

}  // namespace taxelia
