#pragma once
// The xBase string helpers the application is written with. All texts are CP850 bytes.
#include <string>
#include <string_view>

namespace rt {

std::string padr(std::string_view text, std::size_t width, char fill = ' ');   // cut or pad right
std::string padl(std::string_view text, std::size_t width, char fill = ' ');   // cut left or pad left
std::string rtrim(std::string_view text);
std::string ltrim(std::string_view text);
std::string alltrim(std::string_view text);
// The text without its leading and trailing blanks, as a view into it.
std::string_view trimmed(std::string_view text);
std::string replicate(std::string_view text, std::size_t times);
// Upper case of the letters a..z only, as the xBase UPPER of the agency's files.
std::string upper(std::string_view text);
// Upper case including the CP850 accented letters used in Spanish (ñ, ç, á, é, í, ó, ú, ü).
std::string upper_cp850(std::string_view text);
bool is_blank(std::string_view text);
// 1-based SUBSTR as xBase defines it; out-of-range parts are empty.
std::string substr(std::string_view text, std::size_t start, std::size_t count = std::string::npos);

}  // namespace rt
