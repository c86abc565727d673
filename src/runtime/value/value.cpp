/*
 * Accessors of the typed Value variant, which check the held type before reading it so that a
 * mismatch fails with a readable message, plus the xBase notion of an empty value for each type.
 * type_name() supplies the names used both in that message and elsewhere.
 */
#include "runtime/value/value.h"

#include <stdexcept>

#include "runtime/text/strings.h"

namespace rt {
namespace {

// Every accessor below calls this before std::get, so a wrong type surfaces as a std::logic_error
// naming both types rather than std::bad_variant_access.
[[noreturn]] void wrong_type(Value::Type want, Value::Type got) {
  throw std::logic_error(std::string("value is ") + type_name(got) + ", not " + type_name(want));
}

}  // namespace

const char* type_name(Value::Type type) {
  switch (type) {
    case Value::Type::Nil: return "NIL";
    case Value::Type::Text: return "text";
    case Value::Type::Number: return "number";
    case Value::Type::Date: return "date";
    case Value::Type::Logical: return "logical";
    case Value::Type::Array: return "list";
  }
  // Reached only for a Type value outside the listed enumerators.
  return "?";
}

const std::string& Value::text() const {
  if (!is_text()) wrong_type(Type::Text, type());
  return std::get<std::string>(v_);
}
double Value::number() const {
  if (!is_number()) wrong_type(Type::Number, type());
  return std::get<double>(v_);
}
Date Value::date() const {
  if (!is_date()) wrong_type(Type::Date, type());
  return std::get<Date>(v_);
}
bool Value::logical() const {
  if (!is_logical()) wrong_type(Type::Logical, type());
  return std::get<bool>(v_);
}
const List& Value::list() const {
  if (!is_list()) wrong_type(Type::Array, type());
  return std::get<List>(v_);
}
// The non-const overload lets a caller change the list in place.
List& Value::list() {
  if (!is_list()) wrong_type(Type::Array, type());
  return std::get<List>(v_);
}

// Empty means blank text, zero, the empty date, false or a list without elements; NIL is always
// empty.
bool Value::empty() const {
  switch (type()) {
    case Type::Nil: return true;
    case Type::Text: return is_blank(text());
    case Type::Number: return number() == 0;
    case Type::Date: return date().empty();
    case Type::Logical: return !logical();
    case Type::Array: return list().empty();
  }
  return true;
}

}  // namespace rt
