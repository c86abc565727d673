/*
 * Checks country codes against a packed string of two-character codes and draws the window listing
 * them. is_member_state scans the string pair by pair. F_PAISES opens a framed window and writes
 * the seven lines of codes and names, or closes the window again.
 */
#include "models/informative/operators_member_states.h"

#include <array>

#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

// The accepted codes, two characters each, in the order of the validation list.
constexpr std::string_view kMemberStates = "DEATBECYDKSIEEFIFRELGBNLHUITIELVLTLUMTPLPTCZSKSEBGROHRXI";

// The rows of the window, written from row 14 downwards. Each row holds four columns of code and
// name.
constexpr std::array<std::string_view, 7> kWindowLines{
    "DE : Alemania    EE : Estonia        MT : Malta          PT : Portugal",
    "AT : Austria     FI : Finlandia      IE : Irlanda        CZ : R. Checa",
    "BE : Bélgica     FR : Francia        IT : Italia         SK : R. Eslovaca",
    "BG : Bulgaria    EL : Grecia         LV : Letonia        RO : Rumanía",
    "CY : Chipre      GB : Gran Bretaña   LT : Lituania       SE : Suecia",
    "DK : Dinamarca   NL : Holanda        LU : Luxemburgo     HR : Croacia",
    "SI : Eslovenia   HU : Hungría        PL : Polonia        XI : Irlan.Norte"};

}  // namespace

// Anything not exactly two characters is refused, including an empty code.
bool is_member_state(std::string_view code) {
  if (code.size() != 2) return false;
  // Stepping by 2 compares whole pairs only. A code made of the last letter of one pair and the
  // first letter of the next never matches.
  for (std::size_t at = 0; at < kMemberStates.size(); at += 2)
    if (kMemberStates.substr(at, 2) == code) return true;
  return false;
}

// Every action other than 2 opens the window, not only 1.
bool F_PAISES(int action) {
  // Closing returns whatever F_CIERCUAD returns.
  if (action == 2) return F_CIERCUAD();
  F_ABRECUAD(11, 1, 21, 78, rt::cp(" CLAVES DE PAISES COMUNITARIOS "));
  rt::Screen& screen = rt::console().screen();
  screen.clear_region(19, 2, 19, 77);  // the window's lower frame gives its row to the last codes
  int row = 14;
  // Rows 14 to 20 are written, each line passed through rt::cp as the title is.
  for (std::string_view line : kWindowLines) screen.write(row++, 4, rt::cp(line));
  return true;
}

}  // namespace taxelia
