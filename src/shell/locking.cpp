#include "shell/locking.h"

#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/system/paths.h"
#include "runtime/table/retry.h"
#include "runtime/value/variables.h"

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
bool ADDREC(double seconds) { return rt::addrec(areas(), seconds, key_pressed); }
bool FILLOCK(double seconds) { return rt::fillock(areas(), seconds, key_pressed); }

bool NETUSE(std::string_view file, bool exclusive, double seconds, std::string_view alias) {
  return rt::netuse(areas(), rt::dos_path(file), exclusive, seconds, alias, key_pressed);
}

void flush_if_asked() {
  if (rt::globals().text("MMEMDOS") == "-") areas().flush_all();
}

}  // namespace taxelia
