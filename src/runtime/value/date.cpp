/*
 * Calendar dates held as Julian day numbers, with conversion to and from year, month and day,
 * display and entry in a shared date format, and the "YYYYMMDD" form. The format and the
 * two-digit-year epoch are process-wide state read by format_date() and parse_date(), so a change
 * through set_date_format() or set_date_epoch() affects every later call. A Julian number of 0 is
 * the empty date, which formats as blanks and is what blank input reads back as.
 */
#include "runtime/value/date.h"

#include <cstdio>
#include <ctime>

namespace rt {
namespace {

std::string g_format = "dd-mm-yy";
int g_epoch = 1990;

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Month must be 1..12; any other value indexes outside the table.
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

}  // namespace

Date make_date(int year, int month, int day) {
  // Fliegel and Van Flandern's conversion of a Gregorian date to a Julian day number.
  const int a = (14 - month) / 12;
  const int y = year + 4800 - a;
  const int m = month + 12 * a - 3;
  // Traced for year 2000, month 1, day 1: a=1, y=6799, m=10, giving 2451545.
  return Date{day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045};
}

bool valid_date(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month);
}

Ymd ymd(Date date) {
  // Inverse of make_date(): 2451545 gives back year 2000, month 1, day 1.
  const int a = date.julian + 32044;
  const int b = (4 * a + 3) / 146097;
  const int c = a - 146097 * b / 4;
  const int d = (4 * c + 3) / 1461;
  const int e = c - 1461 * d / 4;
  const int m = (5 * e + 2) / 153;
  return Ymd{100 * b + d - 4800 + m / 10, m + 3 - 12 * (m / 10), e - (153 * m + 2) / 5 + 1};
}

Date today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Local time, not UTC, so the day follows the machine's time zone.
  localtime_r(&now, &local);
  return make_date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void set_date_format(std::string_view format) { g_format = std::string(format); }
const std::string& date_format() { return g_format; }
void set_date_epoch(int epoch) { g_epoch = epoch; }

std::string format_date(Date date) {
  std::string out = g_format;
  const bool blank = date.empty();
  const Ymd d = blank ? Ymd{0, 0, 0} : ymd(date);
  // Each letter's field runs from its first to its last occurrence in the format; a width of 2
  // prints the value mod 100, any other width mod 10000, so 7 in "dd" prints "07".
  const auto fill = [&](char letter, int value) {
    const auto first = out.find(letter);
    if (first == std::string::npos) return;
    auto last = out.find_last_of(letter);
    const auto width = last - first + 1;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", static_cast<int>(width), value % (width == 2 ? 100 : 10000));
    // An empty date blanks the digit positions but leaves the separators.
    for (std::size_t i = 0; i < width; ++i) out[first + i] = blank ? ' ' : buf[i];
  };
  fill('d', d.day);
  fill('m', d.month);
  fill('y', d.year);
  return out;
}

// Digits are read at the positions of the format's letters, not by splitting on separators; blanks
// inside a field are skipped and a position past the text's end counts as a blank.
std::optional<Date> parse_date(std::string_view text) {
  int parts[3] = {0, 0, 0};
  const char letters[3] = {'d', 'm', 'y'};
  bool any_digit = false;
  int year_width = 0;
  for (int k = 0; k < 3; ++k) {
    const auto first = g_format.find(letters[k]);
    const auto last = g_format.find_last_of(letters[k]);
    if (first == std::string::npos) return std::nullopt;
    int value = 0;
    for (auto i = first; i <= last; ++i) {
      const char c = i < text.size() ? text[i] : ' ';
      if (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        any_digit = true;
      } else if (c != ' ') {
        return std::nullopt;
      }
    }
    parts[k] = value;
    if (k == 2) year_width = static_cast<int>(last - first + 1);
  }
  // Only when every field is blank; a blank day or month beside digits reads as 0 and fails
  // valid_date.
  if (!any_digit) return Date{};
  int year = parts[2];
  if (year_width <= 2) {
    // Epoch 1990: "95" becomes 1995, "89" becomes 1989, which is below the epoch and so becomes
    // 2089.
    const int century = g_epoch / 100 * 100;
    year += century;
    if (year < g_epoch) year += 100;
  }
  if (!valid_date(year, parts[1], parts[0])) return std::nullopt;
  return make_date(year, parts[1], parts[0]);
}

std::string dtos(Date date) {
  if (date.empty()) return std::string(8, ' ');
  const Ymd d = ymd(date);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year % 10000, d.month % 100, d.day % 100);
  return buf;
}

Date stod(std::string_view s) {
  // Only the first eight bytes are read, so anything after them is ignored; a non-digit among them
  // gives the empty date.
  if (s.size() < 8) return Date{};
  int v[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  std::size_t pos = 0;
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < widths[k]; ++i, ++pos) {
      if (s[pos] < '0' || s[pos] > '9') return Date{};
      v[k] = v[k] * 10 + (s[pos] - '0');
    }
  }
  return valid_date(v[0], v[1], v[2]) ? make_date(v[0], v[1], v[2]) : Date{};
}

}  // namespace rt
