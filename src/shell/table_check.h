#pragma once
// The check of the office's tables made at start-up, before anything is written to them.
namespace taxelia {

// Every table of the edition that the working folder holds is looked at before the program
// writes anything: it must be whole (its header counts no more records than the file holds),
// it and its index files must be writable, and LIQTEXTO must hold every screen line of the
// edition. The first fault found throws rt::TableError naming the file and what is wrong; a
// table another workstation holds exclusively (a batch in progress) is passed over.
void check_office_tables();

}  // namespace taxelia
