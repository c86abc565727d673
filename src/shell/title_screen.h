#pragma once

namespace taxelia {

// Draws the title screen: block letters, caption, contact box and distributor line.
void F_LIQTITUL();
// Lets the operator edit the distributor line MMEMDISTRI and saves the settings.
bool F_DISTRIBU();
// Draws the menu frames: the shaded title band (rows 2..4), the message box (rows 22..24)
// and the outer frame (rows 2..24).
void draw_menu_frames();

}  // namespace taxelia
