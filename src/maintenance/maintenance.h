#pragma once
// File maintenance, chosen from the maintenance menu: rebuilding every index (which also frees
// every declarant's reservation), deleting one declaration, the configuration of the
// workstations, the change of the current period and the preparation of its declarations.
namespace taxelia {

// Runs the maintenance operation chosen in MOPCION: "1" rebuild the indexes, "2" delete a
// declaration, "3" configuration, "4" change of period, "5" preparation of the period's
// declarations. Clears MMENSAJE at the end.
void ENTRAMAN();

}  // namespace taxelia
