/*
 * Each setter first resets the colour with an empty spec and applies its own spec only when
 * MMEMCOLOR exists and holds "+".
 */
#include "shell/colors.h"

#include "runtime/screen/console.h"
#include "runtime/value/variables.h"

namespace taxelia {
namespace {

void use(const char* spec) {
  const bool color = rt::globals().exists("MMEMCOLOR") && rt::globals().text("MMEMCOLOR") == "+";
  rt::console().screen().set_color("");
  if (color) rt::console().screen().set_color(spec);
}

}  // namespace

void set_normal_colors() { use(kNormalColors); }
void set_title_colors() { use(kTitleColors); }
void set_contact_colors() { use(kContactColors); }

}  // namespace taxelia
