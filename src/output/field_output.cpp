#include "output/field_output.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "runtime/form/picture.h"
#include "runtime/printer/printer.h"
#include "runtime/text/strings.h"
#include "runtime/value/date.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/model_catalogue.h"

namespace taxelia {
namespace {

// Print options that write electronic records: magnetic media, internet files, plain-paper
// preparation and direct output.
constexpr std::string_view kRecordOptions = "5679";

constexpr std::string_view kAmountPicture = "99,999,999.99";  // a form's amount in euros
constexpr std::string_view kCountPicture = "99999,999.99";    // a form's number given a width

constexpr std::size_t kDateWidth = 8;

// How the model being written (MMODELO) writes its amounts; an uncatalogued one as most do.
RecordAmounts amounts_of_current_model() {
  const ModelEntry* model = find_model(rt::globals().text("MMODELO"));
  return model != nullptr ? model->amounts : RecordAmounts{};
}

bool electronic_record_mode() {
  const std::string& option = rt::globals().text("MOPCION");
  return option.size() == 1 && kRecordOptions.find(option.front()) != std::string_view::npos;
}

// ---- numbers ----

// A number as a record field: rounded half away from zero to whole units of 10^-decimals (an
// amount with decimals 2 is written in cents) and zero-filled to the width. A negative value
// takes an "N" in front of its digits; with `sign_place` the place of the "N" stays blank when
// the value is not negative. A value whose digits do not fit is written as asterisks over the
// whole field. The digits come from the exact decimal rounding, never from value * 100, which
// turns 1.15 into 114.99999999999999.
void append_number_field(std::string& out, double value, std::size_t width, int decimals, bool sign_place) {
  const std::size_t prefix = sign_place ? 1 : 0;
  if (value == 0 && width > prefix) {  // most boxes of a return: no digits to work out
    out.append(prefix, ' ').append(width - prefix, '0');
    return;
  }
  std::string text = rt::fixed(value, decimals);  // [-]whole[.fraction]; "-" only when not zero
  std::erase(text, '.');
  std::string_view significant = text;
  const bool negative = significant.starts_with('-');
  if (negative) significant.remove_prefix(1);
  while (significant.size() > 1 && significant.front() == '0') significant.remove_prefix(1);
  const std::size_t places = negative || sign_place ? 1 : 0;
  const bool is_number = std::ranges::all_of(significant, [](char c) { return c >= '0' && c <= '9'; });
  if (!is_number || places + significant.size() > width) {
    out.append(width, '*');
    return;
  }
  if (places != 0) out.push_back(negative ? 'N' : ' ');
  out.append(width - places - significant.size(), '0').append(significant);
}

void append_record_number(std::string& out, double value, const std::optional<int>& given_width,
                          const RecordAmounts& amounts) {
  const bool amount = !given_width;  // without a width the value is euros, written in cents
  const int width = given_width.value_or(amounts.width);
  append_number_field(out, value, static_cast<std::size_t>(width), amount ? 2 : 0,
                      amounts.sign_place && width == amounts.width);
}

// ---- texts ----

// What a conversion keeps besides the letters A..Z, and whether it turns the CP850 acute
// accent into the ISO-8859-1 one.
struct Charset {
  std::string_view kept;
  bool acute_sign;
};

constexpr char convert_byte(char c, const Charset& charset) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  switch (static_cast<unsigned char>(c)) {
    case 0xA4:  // ñ
    case 0xA5:  // Ñ
      return '\xD1';
    case 0x80:  // Ç
    case 0x87:  // ç
      return '\xC7';
    case 0xEF:  // the acute accent sign
      if (charset.acute_sign) return '\xB4';
      break;
    // An accented vowel is filed as its plain vowel, so that the agency matches the name.
    case 0xA0:  // á
    case 0xB5:  // Á
    case 0x85:  // à
    case 0xB7:  // À
      return 'A';
    case 0x82:  // é
    case 0x90:  // É
      return 'E';
    case 0xA1:  // í
    case 0xD6:  // Í
      return 'I';
    case 0xA2:  // ó
    case 0xE0:  // Ó
      return 'O';
    case 0xA3:  // ú
    case 0xE9:  // Ú
    case 0x81:  // ü
    case 0x9A:  // Ü
      return 'U';
    default: break;
  }
  const bool letter = c >= 'A' && c <= 'Z';
  return letter || charset.kept.find(c) != std::string_view::npos ? c : ' ';
}

// What a conversion makes of each of the 256 bytes, worked out once.
using ByteMap = std::array<char, 256>;
constexpr ByteMap byte_map(const Charset& charset) {
  ByteMap map{};
  for (std::size_t byte = 0; byte < map.size(); ++byte) map[byte] = convert_byte(static_cast<char>(byte), charset);
  return map;
}
constexpr ByteMap kGeneralText = byte_map({"0123456789:;-. ,_&'/\xB4", false});
constexpr ByteMap kPersonName = byte_map({"- '\xB4,.", true});

std::string convert(std::string_view text, const ByteMap& map) {
  const std::string_view kept = rt::trimmed(text);
  std::string out(kept.size(), ' ');
  for (std::size_t i = 0; i < kept.size(); ++i) out[i] = map[static_cast<unsigned char>(kept[i])];
  return out;
}

std::string record_text(const std::string& text, const FieldOptions& options) {
  const std::size_t width = options.width ? static_cast<std::size_t>(*options.width) : text.size();
  const std::string converted = options.alphabetic.value_or(false) ? F_ALFABET(text) : F_ALFANUM(text);
  return rt::padr(rt::trimmed(converted), width);
}

// ---- the two modes ----

void write_record_field(const rt::Value& value, const FieldOptions& options) {
  if (options.include == false && !options.alphabetic) return;
  const std::string field = record_field(value, options, amounts_of_current_model());
  rt::Variables& vars = rt::globals();
  const int column = static_cast<int>(vars.number("MCOL"));
  rt::printer().move_to(0, column);
  rt::printer().write(field);
  vars.set("MCOL", column + static_cast<int>(field.size()));
}

void print_on_form(int row, int col, const rt::Value& value, const FieldOptions& options) {
  if (value.empty()) return;
  int column = col - 1;
  std::string text;
  if (value.is_number()) {
    if (!options.width) --column;  // the amount picture is one wider than the form's box
    text = rt::transform(value, options.width ? kCountPicture : kAmountPicture);
  } else {
    text = value.is_text() ? value.text() : rt::format_date(value.date());
  }
  rt::printer().move_to(row - 1, column);
  rt::printer().write(text);
}

}  // namespace

void append_record_field(std::string& out, const rt::Value& value, const FieldOptions& options,
                         const RecordAmounts& amounts) {
  if (value.is_number()) {
    append_record_number(out, value.number(), options.width, amounts);
  } else if (value.is_text()) {
    out += record_text(value.text(), options);
  } else {
    // The field is 8 wide whatever the date format says, so MCOL stays on the record's layout.
    out += rt::padr(rt::format_date(value.date()), kDateWidth);
  }
}

std::string record_field(const rt::Value& value, const FieldOptions& options, const RecordAmounts& amounts) {
  std::string field;
  append_record_field(field, value, options, amounts);
  return field;
}

bool F_IMPP(int row, [[maybe_unused]] int alt_row, int col, const rt::Value& value, const FieldOptions& options) {
  if (!value.is_number() && !value.is_text() && !value.is_date())
    throw std::invalid_argument(std::string("F_IMPP: cannot write a ") + rt::type_name(value.type()) + " value");
  if (options.width && *options.width < 0)
    throw std::invalid_argument("F_IMPP: negative field width " + std::to_string(*options.width));
  if (electronic_record_mode()) {
    write_record_field(value, options);
  } else {
    print_on_form(row, col, value, options);
  }
  return true;
}

std::string F_ALFANUM(std::string_view text) { return convert(text, kGeneralText); }

std::string F_ALFABET(std::string_view text) { return convert(text, kPersonName); }

}  // namespace taxelia
