#pragma once
// The tables the start of a new edition brings up to date, one after the other, and what it
// does with each one's template.

namespace taxelia::migration {

// Whether the working folder holds the template (NAME.RES) of some data table.
bool templates_waiting();

// Treats every data table in turn (LIQEMPRE, LIQRETEN, LIQFRACC, LIQIVA, LIQSOCIE, LIQPERCE,
// LIQRETRI, LIQ390, LIQARREN, LIQTERCE, LIQOPERA), consuming its template:
//   - no table yet: the template becomes the table, filled with what the previous edition
//     carries over; its index files are erased;
//   - a table of an older structure: it is replaced by the template holding all its records
//     (LIQ390: set aside as LIQ390.DB1 unread; LIQTERCE: its old file also kept as
//     LIQTERCE.DB1); its index files are erased;
//   - a table of the current structure: the template is erased.
// The caller holds the folder alone. Throws MigrationError or the table engine's error; a
// table whose step fails is left as it was, with its template, for the next start.
void bring_tables_up_to_date();

}  // namespace taxelia::migration
