#pragma once
// Dates as xBase keeps them: a Julian day number (0 is the empty date), shown in the current
// date format ("dd-mm-yy" unless a routine sets another), two-digit years read with the epoch.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct Date {
  std::int32_t julian = 0;  // astronomical Julian day number; 0 = empty date
  bool empty() const { return julian == 0; }
  friend auto operator<=>(const Date&, const Date&) = default;
};

struct Ymd {
  int year, month, day;
};

Date make_date(int year, int month, int day);  // no validation; see valid_date
bool valid_date(int year, int month, int day);
Ymd ymd(Date date);
Date today();

// Current date format: letters d, m, y (two or four y) and separators; default "dd-mm-yy".
void set_date_format(std::string_view format);
const std::string& date_format();
// Epoch of two-digit years: yy >= epoch%100 belongs to the epoch's century (1990: 90..99 are
// 1990s, 00..89 are 2000..2089).
void set_date_epoch(int epoch);

std::string format_date(Date date);  // blanks with the separators for an empty date
// Reads a date typed in the current format; nullopt for an impossible date. Blank digits
// give the empty date.
std::optional<Date> parse_date(std::string_view text);

std::string dtos(Date date);  // "YYYYMMDD" or eight blanks
Date stod(std::string_view yyyymmdd);  // empty date when not a valid date

}  // namespace rt
