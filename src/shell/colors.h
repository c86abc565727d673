#pragma once
// The colour strings of the office screens, used only when the setting MMEMCOLOR is "+".
namespace taxelia {

inline constexpr const char* kNormalColors = "N/W,GR+/B+,,,W/B";
inline constexpr const char* kTitleColors = "B/W,GR+/B+,,,W/B";
inline constexpr const char* kContactColors = "R/W,GR+/B+,,,W/R";

// Selects the colour of normal screens, titles and the title screen's contact box.
void set_normal_colors();
void set_title_colors();
void set_contact_colors();

}  // namespace taxelia
