#pragma once
// The batch list tables PAPEL*, INTER* and DISCO*: one line of text a record, written out as
// a command file or kept as the list of files of the last batch.
#include <vector>

#include "edition/tables/field_kinds.h"

namespace taxelia::tables {

// Room for the longest line written: the diskette validation line of 74 characters.
inline std::vector<rt::FieldSpec> batch_list() { return {text("TEXTO", 80)}; }

}  // namespace taxelia::tables
