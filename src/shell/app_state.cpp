/*
 * Keeps one saved copy of the whole screen: each capture overwrites it, and each restore puts that
 * copy back.
 */
#include "shell/app_state.h"

#include "runtime/screen/console.h"

namespace taxelia {
namespace {

rt::SavedRegion& menu_background() {
  static rt::SavedRegion saved;
  return saved;
}

}  // namespace

void capture_menu_background() { menu_background() = rt::console().screen().save_all(); }

void restore_menu_background() { rt::console().screen().restore(menu_background()); }

}  // namespace taxelia
