#pragma once
// What the withholding screens and their recalculations share: pictures, the column of the
// withholdings and the lines of the 111.
#include <array>

namespace taxelia {

inline constexpr const char* kCountPicture = "9,999";
inline constexpr const char* kAmountPicture = "9,999,999.99";
inline constexpr int kWithholdingCol = 65;

// Withholding proposed on the base of rents (115) and of capital income (123).
inline constexpr double kWithholdingRate = 0.19;

// The lines of the 111 in the form's order, by the prefix of their fields (count SUJ, payments
// BAS, withholdings RET): work income, economic activities, prizes and forest gains, each in
// money (DIN) and in kind (ESP), and image rights.
inline constexpr std::array<const char*, 9> kLines111 = {"TRADIN", "TRAESP", "PRODIN", "PROESP", "PREDIN",
                                                         "PREESP", "FORDIN", "FORESP", "IMADIN"};

}  // namespace taxelia
