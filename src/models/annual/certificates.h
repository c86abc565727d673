#pragma once
// The withholding certificates of print option 4: one page per payee of the declarants whose
// payee summary is marked printed, then one per landlord of the declarants whose landlord
// summary of the period is marked printed.
namespace taxelia {

// The payees' certificates: on plain paper with the wording of the screen-template run "C ",
// or on the continuous forms of work income and prizes (1), economic activities (2) and image
// rights (3).
void IMPRCERT();
// The landlords' certificates: on plain paper with the wording of the run "CA", or on the
// continuous form (1).
void CERTARRE();

}  // namespace taxelia
