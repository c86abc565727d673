/*
 * Fixed-width and trimming helpers over CP850 byte strings, where one byte is one column. Padding,
 * trimming and case change work byte by byte and each returns a new string; only trimmed() returns
 * a view into its argument, which must outlive it. Blanks mean the space byte only, not tabs or
 * other white space.
 */
#include "runtime/text/strings.h"

#include <algorithm>

namespace rt {

std::string padr(std::string_view text, std::size_t width, char fill) {
  // Longer text is cut to its first width bytes before padding, so the result is always exactly
  // width bytes.
  std::string out(text.substr(0, std::min(width, text.size())));
  out.resize(width, fill);
  return out;
}

std::string padl(std::string_view text, std::size_t width, char fill) {
  // Longer text keeps its rightmost width bytes: "12345" at width 3 gives "345".
  if (text.size() >= width) return std::string(text.substr(text.size() - width));
  std::string out(width, fill);
  text.copy(out.data() + (width - text.size()), text.size());
  return out;
}

std::string rtrim(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string ltrim(std::string_view text) {
  const auto begin = text.find_first_not_of(' ');
  return begin == std::string_view::npos ? std::string() : std::string(text.substr(begin));
}

std::string_view trimmed(std::string_view text) {
  const auto begin = text.find_first_not_of(' ');
  // A non-blank byte was found, so find_last_not_of cannot return npos and the length is at least
  // one.
  return begin == std::string_view::npos ? std::string_view() : text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
}

std::string alltrim(std::string_view text) { return std::string(trimmed(text)); }

std::string replicate(std::string_view text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) out.append(text);
  return out;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Letters a..z go through upper() first; then only the listed lower-case CP850 bytes map to their
// capitals, and every other byte stays as it is.
std::string upper_cp850(std::string_view text) {
  std::string out = upper(text);
  for (char& c : out) {
    switch (static_cast<unsigned char>(c)) {
      case 0xA4: c = static_cast<char>(0xA5); break;  // ñ Ñ
      case 0x87: c = static_cast<char>(0x80); break;  // ç Ç
      case 0xA0: c = static_cast<char>(0xB5); break;  // á Á
      case 0x82: c = static_cast<char>(0x90); break;  // é É
      case 0xA1: c = static_cast<char>(0xD6); break;  // í Í
      case 0xA2: c = static_cast<char>(0xE0); break;  // ó Ó
      case 0xA3: c = static_cast<char>(0xE9); break;  // ú Ú
      case 0x81: c = static_cast<char>(0x9A); break;  // ü Ü
      default: break;
    }
  }
  return out;
}

bool is_blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string substr(std::string_view text, std::size_t start, std::size_t count) {
  // Start is 1-based: 0 or beyond the end gives an empty string, and a count past the end is cut
  // at the end.
  if (start == 0 || start > text.size()) return {};
  return std::string(text.substr(start - 1, count));
}

}  // namespace rt
