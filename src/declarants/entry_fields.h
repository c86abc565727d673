#pragma once
// Fields the entry screens of several families declare alike: amounts that recalculate when
// they are left, and a complementary return's receipt number, earlier payment and account.
#include <functional>

#include "declarants/entry_cycle.h"

namespace taxelia {

// The picture of the earlier payment and of the amounts of the quarterly screens.
inline constexpr const char* kScreenAmountPicture = "9,999,999.99";

// A validation that releases the calculator key with its field, so that the key does not reach
// a field without a calculator that follows, then runs a recalculation (none when empty); the
// field is left when the recalculation says so.
Condition recalculating(std::function<bool()> routine = {});
// A validation that only releases the calculator key.
Condition release_calculator();

// The number of the earlier return that a complementary one replaces (MNUMEROING).
EntryField earlier_receipt(int row, int col);
// What the earlier return paid (MINGCOMPLE): an amount with the calculator, and its validation.
EntryField earlier_payment(int row, int col, Condition valid);
// The account to debit (MBANCO), with its help (UTF-8).
EntryField payment_account(int row, int col, const char* help_text = "En blanco : Efectivo/NRC Internet");

}  // namespace taxelia
