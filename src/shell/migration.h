#pragma once
// The start of a new edition: the first start-up after an edition's kit has been laid into the
// office folder turns each table template (NAME.RES) into the table, or uses it to give an
// older table the edition's structure, and carries the previous edition's declarants,
// balances and lists over from "\TAXEL21\". Later start-ups find no template and change
// nothing.
//
// The work needs the folder alone: it holds the screen texts LIQTEXTO.DBF exclusively (every
// workstation's start-up opens them, so a workstation that is working keeps them open and
// one that starts meanwhile waits), and opens the tables it works on exclusively. It uses no
// work area; call it before the table set is opened.
#include <stdexcept>

namespace taxelia {

// The tables of the new edition could not be prepared. The message names the files concerned
// and what was left of them; the next start-up tries again.
class MigrationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The folder is in use by another workstation (working with the program, or still preparing
// the new edition after a long wait); nothing was changed.
class FolderInUse : public MigrationError {
 public:
  using MigrationError::MigrationError;
};

// Brings the tables of the working folder up to this edition when a template is waiting
// there; otherwise waits, if need be, until another workstation has finished doing so.
// Throws FolderInUse or MigrationError.
void migrate_edition();

}  // namespace taxelia
