#pragma once
// The annual withholding summary of payees: its payees (PERCE, one record each, number 0 the
// declarant's header record) and their income lines (RETRI, at most three a payee), the totals
// by income key, and what the summary step, the record file and the control listing share.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"

namespace taxelia {

struct DeclarationEntry;
struct ListFileLayout;

namespace payees {

inline constexpr std::string_view kKeys = "ABCDEFGHIJKLM";
inline constexpr std::size_t kKeyCount = kKeys.size();
inline constexpr int kLinesPerPayee = 3;
inline constexpr int kLinesPerSheet = 4;  // income lines on an interior sheet of the paper form

// What an income key asks and what its records carry, by key and subkey.
bool asks_subkey(char key);                        // A B E F G H I K L M
int highest_subkey(char key);                      // 0 for a key without subkey
bool carries_personal_data(char key, int subkey);  // A, C, B 1 and 3: blocks P and F
bool can_hold_sick_leave(char key, int subkey);    // A, B 1
bool carries_expenses(char key, int subkey);       // as personal data, and E 1 and 2
bool asks_family_data(char key);                   // A B C E M

// The index key of a payee, and of the declarant's first record.
std::string payee_key(int declarant, int payee);
std::string declarant_key(int declarant);

// Which income line of each payee carries the payee's sick-leave (ILT) amounts, which are
// declared once: its first key-A line, else its first key-B line of subkey 1. Payee number ->
// record number of the line in the lines' table; a payee without such a line is not there.
using SickLeaveLines = std::map<int, std::uint32_t>;
SickLeaveLines sick_leave_lines(rt::Table& lines, int declarant);

// The payee's sick-leave amounts (the payee record current).
struct SickLeave {
  double money = 0, withheld = 0, kind = 0, on_account = 0, passed_on = 0;
};
SickLeave sick_leave_of(const rt::Table& payee);

// The summary's figures by key: income lines, payments (money + kind) and withholdings
// (withholdings + payments on account), each payee's sick leave counted once on the line that
// carries it.
struct KeyTotals {
  std::array<int, kKeyCount> lines{};
  std::array<double, kKeyCount> payments{};
  std::array<double, kKeyCount> withholdings{};
  int total_lines() const;
  double total_payments() const;
  double total_withholdings() const;
};
KeyTotals key_totals(rt::Table& payees, rt::Table& lines, int declarant);

// The interior sheets of the paper form that a number of income lines fill.
int sheets_of(int lines);

// The declarant's withholding returns 111 of the year in the declaration table's order, with
// the sums of their bases and withholdings (forest gains included).
struct FiledReturn {
  std::string period;  // the period key without its year ("1T", "01")
  double bases = 0;
  double withholdings = 0;
};
std::vector<FiledReturn> filed_returns(rt::Table& declarations, int declarant);

// The summary step after the payees' list: totals by key, sheets, the reconciliation with the
// 111s, the replaced return's receipt and the offer of the control listing.
void summary_step();

// The entry of the summary, its record file, its totals before the file, its control listing
// and the batch's sheet counting.
DeclarationEntry declaration_190();
void M190();
void I190C();
const ListFileLayout* record_file_190();
void VISUA190();
std::vector<int> interior_sheets_190();
std::string sheet_counts_190(int declarations, std::span<const int> sheets);

}  // namespace payees
}  // namespace taxelia
