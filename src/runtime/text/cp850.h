#pragma once
// Code page 850: the character set of every text inside the program (screens, tables,
// settings). One byte is one screen column and one byte of a table field. Source literals
// are UTF-8 and pass through cp() once; the terminal gets UTF-8 back through to_utf8().
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// The Unicode code point shown for a CP850 byte (bytes below 0x80 are ASCII).
char32_t cp850_to_unicode(std::uint8_t byte);

// The CP850 byte for a code point, or '?' when the code page has no such character.
std::uint8_t unicode_to_cp850(char32_t cp);

// UTF-8 text to CP850 bytes. Malformed UTF-8 sequences become '?'.
std::string cp(std::string_view utf8);

// CP850 bytes to UTF-8.
std::string to_utf8(std::string_view cp850);

// Encodes one code point as UTF-8 and appends it.
void append_utf8(std::string& out, char32_t cp);

}  // namespace rt
