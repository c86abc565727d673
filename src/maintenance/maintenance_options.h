#pragma once
// The operations of the maintenance menu, each run from ENTRAMAN on the restored menu
// background; the table set is as it was when each returns.
namespace taxelia {

// "[1] Restaurar Indices": every index file rebuilt from its table and every declarant's
// working mark cleared, under a lock of the whole declarant table. When that lock cannot be
// had the operator is told and nothing is changed.
void restore_indexes();

// "[2] Eliminar una Declaración": one declaration of a declarant marked deleted.
void delete_declaration();

// "[3] Configuraciones": working date, page length, disk writes, sound, confirmation of
// entries, cursor shape and colours; applied at once and saved in the settings file.
void edit_configuration();

// "[4] Cambio de Período": the current quarter, month and company-tax instalment period, saved
// in the settings file.
void change_period();

// "[5] Preparar Datos Período": the current period's declarations of a range of declarants,
// created with what carries over from the period before; the declarants another workstation
// held are listed at the end, to be prepared by running the range again.
void prepare_period_data();

}  // namespace taxelia
