/*
 * Checks field definitions and turns a field's bytes into a Value and back. check_field answers
 * with an empty string when a definition is acceptable and with a message naming the field
 * otherwise, so creating or opening a table can add the file name and throw. decode_field reads
 * numbers, dates, logicals and text from a record's bytes; encode_field writes a Value into
 * exactly field.length bytes, throwing TableError with the place and field when the type or width
 * does not fit.
 */
#include "runtime/table/field.h"

#include <cmath>
#include <cstring>

#include "runtime/table/error.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"

namespace rt {
namespace {

bool valid_name(std::string_view name) {
  // At most 10 characters, so the name leaves its 11-byte slot NUL-terminated.
  if (name.empty() || name.size() > 10) return false;
  if (!((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) return false;
  for (const char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

// Never returns, so mismatch() and the checks below never fall through with a wrong value.
[[noreturn]] void refuse(std::string_view where, const Field& field, const std::string& why) {
  throw TableError(std::string(where) + ": field " + field.name + ": " + why);
}

}  // namespace

std::string check_field(const FieldSpec& spec) {
  const std::string what = "field " + spec.name + ": ";
  if (!valid_name(spec.name)) return what + "invalid name";
  switch (spec.type) {
    case 'C':
      if (spec.length < 1 || spec.length > 254) return what + "text width must be 1..254";
      if (spec.decimals != 0) return what + "text field with decimals";
      return {};
    case 'N':
      if (spec.length < 1 || spec.length > 20) return what + "numeric width must be 1..20";
      // Any decimals need the point and a digit before it: width 5 holds 3 decimals ("0.000"),
      // width 4 does not. Zero decimals fit any width.
      if (spec.decimals < 0 || (spec.decimals > 0 && static_cast<std::size_t>(spec.decimals) + 2 > spec.length))
        return what + "decimals do not fit the width";
      return {};
    case 'D':
      return spec.length == 8 && spec.decimals == 0 ? std::string() : what + "a date is 8 wide";
    case 'L':
      return spec.length == 1 && spec.decimals == 0 ? std::string() : what + "a logical is 1 wide";
    default:
      return what + "type " + std::string(1, spec.type) + " is not handled (only C, N, D, L)";
  }
}

Value decode_field(const Field& field, std::string_view bytes) {
  switch (field.type) {
    case 'N': return val(bytes);
    case 'D': return rt::stod(bytes);
    // An empty field reads false.
    case 'L': return !bytes.empty() && logical_mark(bytes[0]);
    // Text keeps its padding blanks.
    default: return std::string(bytes);
  }
}

void encode_field(const Field& field, const Value& value, char* out, std::string_view where) {
  const auto mismatch = [&] {
    refuse(where, field, std::string("a ") + type_name(value.type()) + " cannot be stored in a " +
                             std::string(1, field.type) + " field");
  };
  std::string stored;
  switch (field.type) {
    case 'C':
      if (!value.is_text()) mismatch();
      stored = padr(value.text(), field.length);
      break;
    case 'N': {
      if (!value.is_number()) mismatch();
      const double number = value.number();
      if (!std::isfinite(number)) refuse(where, field, "not a number");
      // Too long a number is refused, not cut: 12345.6 with 2 decimals is "12345.60", 8
      // characters, too wide for 7.
      stored = fixed(number, field.decimals);
      if (stored.size() > field.length)
        refuse(where, field, stored + " does not fit a width of " + std::to_string(field.length));
      // Numbers are aligned right, blanks on the left.
      stored = padl(stored, field.length);
      break;
    }
    case 'D':
      if (!value.is_date()) mismatch();
      stored = dtos(value.date());
      break;
    case 'L':
      if (!value.is_logical()) mismatch();
      stored.assign(1, value.logical() ? 'T' : 'F');
      break;
    default:
      mismatch();
  }
  // Exactly field.length bytes at out, the field's place in the caller's record.
  std::memcpy(out, stored.data(), field.length);
}

}  // namespace rt
