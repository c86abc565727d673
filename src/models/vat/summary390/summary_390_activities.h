#pragma once
// The activities of the annual VAT summary: six packed fields ACTI1..ACTI6 of 59 characters
// (ACTI1 the main activity), and how the agency's records write an activity's type and
// tax-activity epigraph.
//
//   1-25  description, upper case        37-39  CNAE code, blank when there is none
//   26    type code, one of "1234567890-" 40-49  total amount of operations, whole euros
//   27-32 epigraph, as typed              50-59  operations with right to deduct, whole euros
//   33    pro-rata type "G", "E" or blank
//   34-36 pro-rata percentage, 0..100
#include <string>
#include <string_view>

namespace taxelia {

inline constexpr int kSummaryActivities = 6;
inline constexpr std::size_t kActivityLength = 59;

struct Activity {
  std::string description{};
  std::string type{};       // one character
  std::string epigraph{};   // six characters as typed
  std::string prorata{};    // "G", "E" or blank
  double percentage = 0;
  std::string cnae{};       // three characters, blank when none
  double operations = 0;
  double deductible = 0;
  bool operator==(const Activity&) const = default;
};

// The activity of a packed field (a text shorter than 59 reads as padded with blanks).
Activity unpack_activity(std::string_view packed);
// The 59 characters of an activity: percentage and amounts right-aligned, amounts in whole euros.
std::string pack_activity(const Activity& activity);

// Whether an activity's CNAE code is given (blank and ".00" mean none).
bool has_cnae(std::string_view cnae);

// The key an activity's type code is written as: "1".."5" "A01".."A05", "6".."9" "B01".."B04",
// "0" "B05", "-" "B" and two blanks, anything else three blanks.
std::string activity_key(std::string_view type);
// The epigraph in four characters: its first three followed by the fifth when the fourth is a
// point, else by the fourth; four blanks when the first three are blank.
std::string activity_epigraph(std::string_view epigraph);

// The declarant's activity class (1 business, 2 professional, 3 letting, 4 agriculture) as the
// summary's type code (3, 5, 1, 6); anything else stays as it is.
std::string type_of_declarant_class(std::string_view activity_class);

}  // namespace taxelia
