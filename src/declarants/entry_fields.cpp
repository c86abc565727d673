/*
 * Builds field definitions and validations shared by the entry screens, all as closures over the
 * names of global variables. Validations wrap one another: recalculating first releases the
 * calculator key through F_NADA and then runs an optional routine. hold_pages_while_blank chains
 * onto a field's existing when-condition and a group's after-routine instead of replacing them.
 * PgDn and PgUp are bound to F_SETMENU while the required field is blank and unbound when the
 * group ends.
 */
#include "declarants/entry_fields.h"

#include <string>

#include "runtime/form/getlist.h"
#include "runtime/keys/hotkeys.h"
#include "runtime/keys/keys.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/prompts.h"
#include "shell/screen_helpers.h"

namespace taxelia {

Condition recalculating(std::function<bool()> routine) {
  return [routine = std::move(routine)] {
    F_NADA("[+]");
    // An empty routine counts as success, so without a recalculation the field can always be left.
    return !routine || routine();
  };
}

Condition release_calculator() { return recalculating(); }

EntryField earlier_receipt(int row, int col) {
  return {row, col, "MNUMEROING", std::string(13, '#'), help("Nº Justificante Anterior")};
}

EntryField earlier_payment(int row, int col, Condition valid) {
  return {row, col, "MINGCOMPLE", kScreenAmountPicture, calculator(" . Ingreso anterior"), std::move(valid)};
}

EntryField payment_account(int row, int col, const char* help_text) {
  return {row, col, "MBANCO", std::string(22, '#'), help(help_text)};
}

namespace {

rt::Variables& vars() { return rt::globals(); }
bool blank(const char* var) { return rt::is_blank(vars().text(var)); }

constexpr int kPageKeys[] = {rt::key::kPgDn, rt::key::kPgUp};

}  // namespace

void hold_pages() {
  for (int k : kPageKeys) bind_key(k, F_SETMENU);
}

void release_pages() {
  for (int k : kPageKeys) unbind_key(k);
}

void hold_pages_while_blank(FieldGroup& group, const char* var) {
  for (EntryField& field : group.fields) {
    // Every field of the group whose variable is var gets the check; the release at the end is
    // added to the group in any case.
    if (field.var != var) continue;
    // The earlier when-condition moves into the new closure and still decides whether the field is
    // entered, after the pages are held.
    field.when = [var, when = std::move(field.when)] {
      if (blank(var)) hold_pages();
      return !when || when();
    };
  }
  // The release runs before the group's own after-routine, which still runs afterwards when there
  // is one.
  group.after = [after = std::move(group.after)] {
    release_pages();
    if (after) after();
  };
}

Condition name_or_deletion(const char* var, AfterDeletion after) {
  return [var, after] {
    if (!blank(var)) return true;
    // An MREGIS of zero is taken as a line not yet kept, so a blank name there is refused with the
    // bell.
    if (vars().number("MREGIS") == 0) {
      alert();
      return false;
    }
    // The hot keys are copied, cleared for the question and put back afterwards, whatever the
    // answer.
    const rt::HotKeys screen_keys = rt::hot_keys();
    rt::hot_keys().clear();
    const bool deleting = ask_answer(rt::cp("¿ BORRAR ?  [ ]  [+] Sí / [-] No"), "MBORRA", "+-", 17, "#") == "+";
    rt::hot_keys() = screen_keys;
    clear_message();
    // With EditingEnds, a confirmed deletion also abandons the read with MPASA "+", so the rest of
    // the screen is only shown.
    if (deleting && after == AfterDeletion::EditingEnds) {
      vars().set("MPASA", "+");
      rt::getlist().abandon();
    }
    return deleting;
  };
}

std::function<bool()> name_blanked(const char* var) {
  return [var] { return blank(var); };
}

}  // namespace taxelia
