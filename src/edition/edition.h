#pragma once
// The edition: one per fiscal year.
namespace taxelia {

// The two digits of the fiscal year this edition is made for.
inline constexpr char kEditionYear[] = "22";

}  // namespace taxelia
