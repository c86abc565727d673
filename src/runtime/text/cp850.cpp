/*
 * Converts between CP850 bytes and Unicode. Bytes below 0x80 are ASCII and map to themselves.
 * kHigh holds the code point of each byte 0x80..0xFF at index byte - 0x80; cp850_to_unicode reads
 * it forwards and unicode_to_cp850 searches it backwards. cp turns UTF-8 text into CP850 one code
 * point at a time, and to_utf8 does the reverse through append_utf8.
 */
#include "runtime/text/cp850.h"

#include <array>

namespace rt {
namespace {

constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Decodes one UTF-8 sequence at text[i]; advances i. Returns U+FFFD when malformed.
char32_t next_code_point(std::string_view text, std::size_t& i) {
  // The caller must keep i < text.size(); the lead byte is consumed even when it is malformed.
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    // A missing or bad continuation byte is not consumed, so the next call decodes it on its own:
    // "\xC3A" gives U+FFFD and then 'A'.
    if (i >= text.size()) return 0xFFFD;
    const auto cont = static_cast<unsigned char>(text[i]);
    if ((cont & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (cont & 0x3F);
    ++i;
  }
  return cp;
}

}  // namespace

char32_t cp850_to_unicode(std::uint8_t byte) {
  // Byte 0xA0, for instance, reads kHigh[0x20].
  return byte < 0x80 ? char32_t{byte} : kHigh[byte - 0x80];
}

std::uint8_t unicode_to_cp850(char32_t cp) {
  if (cp < 0x80) return static_cast<std::uint8_t>(cp);
  // A linear search over all 128 entries; a code point absent from kHigh gives '?'.
  for (std::size_t k = 0; k < kHigh.size(); ++k)
    if (kHigh[k] == cp) return static_cast<std::uint8_t>(0x80 + k);
  return '?';
}

std::string cp(std::string_view utf8) {
  std::string out;
  // Each code point consumes at least one input byte and yields exactly one output byte, so the
  // output is never longer than the input.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) out.push_back(static_cast<char>(unicode_to_cp850(next_code_point(utf8, i))));
  return out;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // Three bytes carry 16 bits: U+20AC gives 0xE2 0x82 0xAC.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string to_utf8(std::string_view cp850) {
  std::string out;
  out.reserve(cp850.size() * 2);
  for (std::size_t i = 0; i < cp850.size(); ++i) {
    std::size_t ascii_end = i;
    while (ascii_end < cp850.size() && static_cast<std::uint8_t>(cp850[ascii_end]) < 0x80) ++ascii_end;
    out.append(cp850.substr(i, ascii_end - i));  // the same bytes in either code
    i = ascii_end;
    // The byte at i, if any, is 0x80 or above and is encoded here; the loop's ++i then steps past
    // it.
    if (i < cp850.size()) append_utf8(out, cp850_to_unicode(static_cast<std::uint8_t>(cp850[i])));
  }
  return out;
}

}  // namespace rt
