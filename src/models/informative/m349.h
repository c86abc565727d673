#pragma once
// The intra-community operators' return: its declaration (the operators as a list), its
// record file and cover record, its control listing and its diskette.
#include <span>
#include <string>
#include <vector>

#include "declarants/entry_cycle.h"
#include "output/list_file.h"

namespace taxelia {

// The declaration the entry runs for the declarant current in area 2: quarterly, or monthly
// for a declarant whose VAT letters say so.
DeclarationEntry declaration_349();
void M349();

// The control listing of the declarant's operators (the lines' table open as OPERA).
void VISUA349();

// The record file: the declarant record, then the operation records of keys A, I, E, S and T
// and the rectification records of the same keys, each key through all the operators.
const ListFileLayout* record_file_349();
// Before the file is written: MPERIODO the period the declarant current in area 2 files by, its
// month when its VAT letters make it a monthly filer.
void set_filing_period_349();
// The cover record that goes with the diskette (151 characters; its file ends it with CR LF) for a declarant
// (MPERIODO and MFECHA set).
std::string cover_record_349(const rt::Table& declarant);

// The interior sheets of the declarant MNUMERO (operations, rectifications), and the counting
// line of a batch.
std::vector<int> sheets_349();
std::string sheet_counts_349(int declarations, std::span<const int> sheets);

// Print option 5: the diskette of a finished declaration.
void F_DISCODEC();

}  // namespace taxelia
