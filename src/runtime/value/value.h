#pragma once
// A value of the xBase world: nothing (NIL), text, number, date, logical or list.
#include <string>
#include <variant>
#include <vector>

#include "runtime/value/date.h"

namespace rt {

class Value;
using List = std::vector<Value>;

class Value {
 public:
  enum class Type { Nil, Text, Number, Date, Logical, Array };

  Value() = default;
  Value(std::string text) : v_(std::move(text)) {}
  Value(const char* text) : v_(std::string(text)) {}
  Value(double number) : v_(number) {}
  Value(int number) : v_(static_cast<double>(number)) {}
  Value(Date date) : v_(date) {}
  Value(bool logical) : v_(logical) {}
  Value(List list) : v_(std::move(list)) {}

  Type type() const { return static_cast<Type>(v_.index()); }
  bool is_nil() const { return type() == Type::Nil; }
  bool is_text() const { return type() == Type::Text; }
  bool is_number() const { return type() == Type::Number; }
  bool is_date() const { return type() == Type::Date; }
  bool is_logical() const { return type() == Type::Logical; }
  bool is_list() const { return type() == Type::Array; }

  // Typed access; asking for the wrong type is a programming error and throws.
  const std::string& text() const;
  double number() const;
  Date date() const;
  bool logical() const;
  const List& list() const;
  List& list();

  // The xBase "empty" test: blank text, 0, empty date, false, empty list, NIL.
  bool empty() const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, std::string, double, Date, bool, List> v_;
};

const char* type_name(Value::Type type);

}  // namespace rt
