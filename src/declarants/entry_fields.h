#pragma once
// Fields the entry screens of several families declare alike: amounts that recalculate when
// they are left, a complementary return's receipt number, earlier payment and account, an
// identity group that cannot be left unfilled, and a list's line deleted by blanking its name.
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

// PgDn and PgUp held: they only ring the bell instead of ending the read; and given back.
void hold_pages();
void release_pages();
// Holds PgDn and PgUp for the group while it is read for a line whose required field `var` is
// still blank: they only ring the bell (instead of ending the read), so that the group cannot
// be left unfilled. Checked each time the field of `var` is entered; released when the group
// ends, before the group's own routine.
void hold_pages_while_blank(FieldGroup& group, const char* var);

// What follows a confirmed deletion: the editing goes on through the screen (the model passes
// over what it need not read), or it ends there and the rest is only shown.
enum class AfterDeletion { EditingGoesOn, EditingEnds };

// The validation of a line's name, which is required: a new line's blank name rings the bell
// and is refused; blanking the name of a line already kept asks "¿ BORRAR ?" (the screen's hot
// keys set aside, so that Esc answers "No" as at every question), and "+" accepts the blank
// name so that accepting the screen deletes the line.
Condition name_or_deletion(const char* var, AfterDeletion after);
// Whether an accepted line is deleted: its name `var` is blank.
std::function<bool()> name_blanked(const char* var);

}  // namespace taxelia
