/*
 * Runs the cover-data option. ENTRACAR wraps DATOS1 with deleted declarants visible and handles a
 * new declarant. DATOS1 loads the record into working copies, then reads the screen. On acceptance
 * it numbers a new declarant before save_cover_data locks, writes and unlocks the record.
 */
#include "declarants/cover_data.h"

#include <cstdint>
#include <string>

#include "declarants/cover_data_fields.h"
#include "declarants/cover_data_numbering.h"
#include "declarants/cover_data_record.h"
#include "declarants/cover_data_screen.h"
#include "runtime/screen/console.h"
#include "runtime/table/table.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/pickers.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

// 999 (kNewDeclarant) marks a declarant not yet created; a successful number_new_declarant
// replaces it with the real number.
bool new_declarant() { return vars().number("MNUMERO") == kNewDeclarant; }

std::uint32_t declarant_record() { return static_cast<std::uint32_t>(vars().number("MREGISLIS")); }

rt::Table& select_declarants() {
  areas().select("EMPRESAS");
  return areas().current();
}

// Deleted declarants are visible while it lives, hidden again afterwards.
class DeletedShown {
 public:
  DeletedShown() { rt::set_deleted_visible(true); }
  ~DeletedShown() { rt::set_deleted_visible(false); }
  DeletedShown(const DeletedShown&) = delete;
  DeletedShown& operator=(const DeletedShown&) = delete;
};

void save_cover_data() {
  rt::Table& declarants = select_declarants();
  declarants.go_to(declarant_record());
  // The record is locked before store_cover_data writes it and unlocked right after, as
  // store_cover_data expects.
  RECLOCK(0);
  store_cover_data(declarants);
  declarants.unlock();
  // Row 1 is blanked across 78 columns before the declarant line is redrawn, so no leftover text
  // such as "Nueva Alta" remains.
  rt::console().screen().write(1, 1, std::string(78, ' '));
  show_declarant_line();
  flush_if_asked();
}

}  // namespace

bool ENTRACAR() {
  const DeletedShown deleted;
  rt::Table& declarants = select_declarants();
  if (!new_declarant()) {
    vars().set("MMENSAJE", "");
    return DATOS1();
  }
  rt::console().screen().write(1, 1, "Nueva Alta");
  const bool saved = DATOS1();
  // Still 999 after DATOS1 means no number was given, so MNUMERO becomes 0 to tell the caller
  // nothing was created.
  if (new_declarant())
    vars().set("MNUMERO", 0);
  else
    declarants.go_to(declarant_record());
  return saved;
}

bool DATOS1() {
  vars().set("MOPCION", " ");
  const bool is_new = new_declarant();
  vars().set("MPASA", is_new ? "-" : "+");
  rt::Table& declarants = select_declarants();
  declarants.go_to(is_new ? 0 : declarant_record());  // a new declarant: the empty record
  load_cover_data(declarants);
  // The name is kept before the screen edits MNOMBRE, so an abandoned edit can put back the name
  // on file.
  const rt::Value stored_name = declarants.get("NOMBRE");
  show_screen_template("1 ");

  if (!read_declarant_screen(cover_data_groups) || (new_declarant() && !number_new_declarant())) {
    vars().set("MNOMBRE", stored_name);  // the declarant line keeps the name on file
    return false;
  }
  save_cover_data();
  return true;
}

}  // namespace taxelia
