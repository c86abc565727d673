#pragma once
// The window of the member states' country codes, shown while a country code is typed for a
// third party or an intra-community operator.
namespace taxelia {

// 1 opens the window (a field's pre-condition), 2 closes it and gives back the screen under it
// (inside the field's validation). True either way.
bool F_PAISES(int action);

}  // namespace taxelia
