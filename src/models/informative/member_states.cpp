/*
 * F_PAISES shows the member-state codes in a framed window when called with any action but 2, and
 * closes the window when called with 2. Opening always returns true; closing returns what
 * F_CIERCUAD gives.
 */
#include "models/informative/member_states.h"

#include <array>

#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

// The seven lines fill rows 14 to 20, four codes to a line.
constexpr std::array<const char*, 7> kCountryLines{
    "DE : Alemania    EE : Estonia        MT : Malta          PT : Portugal",
    "AT : Austria     FI : Finlandia      IE : Irlanda        CZ : R. Checa",
    "BE : Bélgica     FR : Francia        IT : Italia         SK : R. Eslovaca",
    "BG : Bulgaria    EL : Grecia         LV : Letonia        RO : Rumanía",
    "CY : Chipre      GB : Gran Bretaña   LT : Lituania       SE : Suecia",
    "DK : Dinamarca   NL : Holanda        LU : Luxemburgo     HR : Croacia",
    "SI : Eslovenia   HU : Hungría        PL : Polonia        XI : Irlan.Norte",
};

}  // namespace

bool F_PAISES(int action) {
  // Action 2 only closes the window, without drawing anything.
  if (action == 2) return F_CIERCUAD();
  F_ABRECUAD(11, 1, 21, 78, " CLAVES DE PAISES COMUNITARIOS ");
  rt::Screen& screen = rt::console().screen();
  screen.clear_region(19, 2, 19, 77);  // the lines run over the window's foot
  for (std::size_t i = 0; i < kCountryLines.size(); ++i)
    screen.write(14 + static_cast<int>(i), 4, rt::cp(kCountryLines[i]));
  return true;
}

}  // namespace taxelia
