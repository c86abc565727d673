/*
 * Holds the program's one set of work areas and hands it, with key_pressed as the test that ends a
 * wait, to the runtime's retrying lock, append and open routines. lock_or_leave retries the
 * current record itself, every half second, until it is locked or Esc is pressed.
 */
#include "shell/locking.h"

#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/system/paths.h"
#include "runtime/table/retry.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

// A key pressed while waiting for a lock is taken and ends the wait.
bool key_pressed() { return rt::console().inkey(0) != rt::key::kNone; }

}  // namespace

rt::WorkAreas& areas() {
  static rt::WorkAreas instance;
  return instance;
}

bool RECLOCK(double seconds) { return rt::reclock(areas(), seconds, key_pressed); }
bool ADDREC(double seconds, std::string_view record) { return rt::addrec(areas(), seconds, key_pressed, record); }
bool FILLOCK(double seconds) { return rt::fillock(areas(), seconds, key_pressed); }

bool lock_or_leave(std::string_view waiting) {
  rt::Table& table = areas().current();
  if (table.lock_record()) return true;
  rt::Screen& screen = rt::console().screen();
  // The message row is saved before the notice, so it comes back whether the lock was won or given
  // up.
  const rt::SavedRegion before = screen.save(kMessageRow, 0, kMessageRow, rt::Screen::kCols - 1);
  show_message(waiting);
  constexpr int kRetryMs = 500;
  bool locked = false;
  while (!(locked = table.lock_record()) && rt::console().inkey(kRetryMs) != rt::key::kEsc) {
  }
  screen.restore(before);
  return locked;
}

std::string declarant_in_use(int number) {
  // The number is padded to three digits: 7 shows as "007".
  return rt::cp("Empresa " + rt::padl(std::to_string(number), 3, '0') +
                " en uso en otro puesto: esperando . . .  [Esc] Dejarla fuera");
}

bool NETUSE(std::string_view file, bool exclusive, double seconds, std::string_view alias) {
  return rt::netuse(areas(), rt::dos_path(file), exclusive, seconds, alias, key_pressed);
}

void flush_if_asked() {
  // text throws when MMEMDOS was never declared or does not hold text.
  if (rt::globals().text("MMEMDOS") == "-") areas().flush_all();
}

}  // namespace taxelia
