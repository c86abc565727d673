#pragma once
// The batch preparation family: for each declaration of a print batch, the member of its model
// writes the declaration's electronic record into a file of its own and keeps the list of the
// batch's files in the model's list table (work area 10, opened exclusively).
//
//   internet batch (MINTERNET "+"): the file \AEAT\<model>\<model><period>.<nnn> holds the
//   record in the same envelope as the direct output of a single declaration (a list model's
//   record file stands alone, named by the year); the list table INTER<model> names the files,
//   so that a later batch can delete them (M_COPIA "+").
//   plain paper: the bridge file <model><period>.<nnn> of the working folder holds the record
//   after the model's short prefix, for the printing command; the list table PAPEL<model>
//   becomes the command file PAPEL<model>.BAT when the batch's last declaration is written.
//
// The batch globals: MCANTIDEC (0 the first declaration, MCANTIDAD - 1 the last, -1 a single
// declaration written on its own, which keeps no list), MCANTIDAD, M_COPIA, M_COPIA_P ("S"/"N",
// the office copy), MNUMERO, MPERIODO; the declaration current in work area MAREA and the
// declarant in work area 2.
#include <string_view>

#include "shell/model_catalogue.h"

namespace taxelia {

// The entry of a model whose declarations can be produced as files; nullptr for a model that is
// not catalogued or whose record has not been written yet.
const ModelEntry* produced_model(std::string_view model);

// Writes the current declaration of a batch of `model`: Written when its file was written and
// its line added to the list; NotWritten, with the declarant and the reason on the message row,
// when the file could not be written (the list does not name it); ListInUse when the batch's
// list table is held by another workstation (said on the message row), which ends the batch.
// std::logic_error for a model that writes no files, or without plain paper in a plain-paper batch.
enum class BatchMember { Written, NotWritten, ListInUse };
BatchMember F_PAPEL(std::string_view model);

// Completes a list the batch left open (fewer declarations were written than were counted):
// a plain-paper list becomes its command file, and the list is closed. Nothing when none is open.
void finish_batch_list();

// True for a name of the form the batches write: the model, four characters of period (digits,
// capital letters or blanks), "." and three digits ("130221T.005"). Only such names are ever
// deleted when a list table is emptied.
bool is_batch_file_name(std::string_view name, std::string_view model);

}  // namespace taxelia
