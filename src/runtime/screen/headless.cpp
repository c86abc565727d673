#include "runtime/screen/headless.h"

#include "runtime/keys/keys.h"

namespace rt {

void HeadlessBackend::type(std::string_view text) {
  for (char c : text) push(static_cast<unsigned char>(c));
}

int HeadlessBackend::read_key(int timeout_ms) {
  while (!keys_.empty() && keys_.front().check) {
    const auto check = keys_.front().check;
    keys_.pop_front();
    check();
  }
  if (keys_.empty()) {
    // A poll or a bounded wait simply finds no key; only a wait for ever runs out of script.
    if (timeout_ms >= 0) return key::kNone;
    throw KeysExhausted();
  }
  const int k = keys_.front().key;
  keys_.pop_front();
  return k;
}

}  // namespace rt
