/*
 * Looks up key handlers in one process-wide table, returning an empty handler for an unbound key.
 */
#include "runtime/keys/hotkeys.h"

namespace rt {

HotKeyHandler HotKeys::handler(int key) const {
  const auto it = table_.find(key);
  return it == table_.end() ? HotKeyHandler() : it->second;
}

HotKeys& hot_keys() {
  static HotKeys instance;
  return instance;
}

}  // namespace rt
