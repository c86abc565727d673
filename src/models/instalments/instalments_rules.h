#pragma once
// The rules the instalment screens and records share, so that the screen shows what the record
// files: the reductions of earlier quarters, the percentage of a 131 activity and the type
// letter of a 130 or 131.
#include <string_view>

namespace taxelia {

// What is left of an instalment D after the negative results of earlier quarters still to
// deduct and the housing-loan deduction, taken in that order: each takes what D (or what the
// one before left of it) allows. A D of zero or below deducts nothing and stays as it is.
struct EarlierReductions {
  double earlier_losses = 0;  // what the negative results of earlier quarters take
  double housing = 0;         // what the housing-loan deduction takes
  double result = 0;          // D after both, never below zero when D was above it
};
EarlierReductions apply_earlier_reductions(double d, double earlier_losses, double housing);

// A 131 activity's percentage of its net yield: 2 with no employees, 3 with one, 4 with more.
int activity_percentage(double employees);
// Whether a 131 activity line has no heading (its first three characters are blank).
bool heading_blank(std::string_view heading);

// The declaration type letter of a 130 or 131, given its result R (after an earlier payment):
// "N" when R is zero, or negative in the fourth quarter; in an internet file (print option "6")
// "U" (an account given) or "I" for R above zero and "B" for R below; a blank in any other
// output.
char instalment_type_letter(double result, std::string_view account, std::string_view option,
                            std::string_view quarter);

}  // namespace taxelia
