#pragma once
// The fields of the cover-data screen, read group after group over the working copies of
// cover_data_record.h.
namespace taxelia {

// Defines and shows (display pass) or reads (editing pass) every group of the screen: the tax
// office (row 5); the identity (row 7), whose identifier and name are mandatory; the address
// (rows 9 and 11); the activities (rows 13..14) and the representatives (rows 17..19) as
// repeated lines, ended by "." or a blank first field; the account (row 21).
void cover_data_groups();

}  // namespace taxelia
