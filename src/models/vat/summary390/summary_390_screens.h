#pragma once
// The eighteen screens of the annual summary, by block, with their recalculations. They work on
// the working copies M + field name of LIQ390 and on lists the screens edit (activities and
// simplified-regime rows).
#include <vector>

#include "declarants/entry_cycle.h"

namespace taxelia::summary390 {

// Which blocks apply, from the first four VAT letters of MIVA.
bool general_block_applies();     // one of A, B, C
bool simplified_block_applies();  // D
bool sector_block_applies();      // one of A, B, C, D

// Screen 1: the six activities and the cover data (group of entities, related entity, earlier
// return). The activities are unpacked into the screen's lists, from MACTI1..MACTI6 or, on a
// first accumulation, from the declarant's register; packing writes them back.
EntryScreen activities_screen();
void unpack_activities(bool from_declarant);
void pack_activities();
// The identifiers of the dominant and the related entity right-aligned with leading zeros.
void zero_pad_tax_ids();

// Screens 2 to 9: accrued, surcharges, deductible, other deductions. Clearing sets every amount
// of these screens to 0 (for a declarant without a general-regime letter).
std::vector<EntryScreen> general_screens();
void clear_general_amounts();

// Screens 10 and 11: module activities and income-assessed activities, edited in the lists of
// models/vat/simplified/simplified_lists.h.
std::vector<EntryScreen> simplified_screens();
void clear_simplified_rows();

// Screens 12 to 15 (result and territories, year totals, volume, other operations) and 16 to 18
// (the three special sectors).
std::vector<EntryScreen> result_screens();
std::vector<EntryScreen> sector_screens();

// The globals the screens keep their totals in, created with their first value.
void declare_working_totals();

}  // namespace taxelia::summary390
