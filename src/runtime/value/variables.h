#pragma once
// The store of named memory variables: the system's globals (MOPCION, MNUMERO, the settings
// MMEM*, the working copies M + field name, the lists A_*). Names are upper case; a name may
// carry list indexes, "A_ACTI[MNUM]" or "A_X[2]", resolved (1-based) when it is used.
//
// A plain upper-case name is found without allocating; a routine that reads one variable many
// times can hold on to its slot, which stays valid until the variable is erased or the store
// cleared.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/text/name_table.h"
#include "runtime/text/text_hash.h"
#include "runtime/value/value.h"

namespace rt {

class Variables {
 public:
  Variables() = default;
  Variables(const Variables& other) : vars_(other.vars_) { reindex(); }
  Variables& operator=(const Variables& other);
  Variables(Variables&&) noexcept = default;
  Variables& operator=(Variables&&) noexcept = default;
  ~Variables() = default;

  bool exists(std::string_view name) const;
  // The variable's value; a missing variable or an index out of range is a programming
  // error and throws std::logic_error naming it.
  const Value& get(std::string_view name) const;
  Value& ref(std::string_view name);
  // Creates a plain variable with its type and first value (or gives an existing one a new
  // type and value).
  void declare(std::string_view name, Value initial);
  // Assigns a value of the variable's type (a variable or element holding NIL takes any).
  // A name never declared, or a value of another type, is a programming error and throws
  // std::logic_error naming the variable: a mistyped name never becomes a new variable.
  void set(std::string_view name, Value value);
  // The variable itself, for a routine that reads or changes it many times; std::logic_error
  // when it does not exist.
  Value& slot(std::string_view name) { return ref(name); }
  void erase(std::string_view name);
  // Erases every plain variable whose name is not among `names` (sorted).
  void keep_only(const std::vector<std::string>& names);
  void clear();

  const std::string& text(std::string_view name) const { return get(name).text(); }
  double number(std::string_view name) const { return get(name).number(); }
  Date date(std::string_view name) const { return get(name).date(); }
  bool logical(std::string_view name) const { return get(name).logical(); }

  // Names of the plain variables beginning with prefix, in ascending order.
  std::vector<std::string> names_with_prefix(std::string_view prefix) const;

 private:
  Value* find(std::string_view name);
  void reindex();
  std::unordered_map<std::string, Value, TextHash, std::equal_to<>> vars_;
  // The variables of names short enough to be packed, found without hashing text; the map's
  // values stay where they are while the map grows.
  NameTable<Value*> index_;
};

// The one store of the running program.
Variables& globals();

// The variables a routine declares for its own use while it runs: each variable declared
// while the scope is open that did not exist when it opened is erased when it closes.
// Variables that existed before keep whatever value the routine left in them.
class VariableScope {
 public:
  explicit VariableScope(Variables& vars = globals()) : vars_(vars), before_(vars.names_with_prefix("")) {}
  ~VariableScope() { vars_.keep_only(before_); }
  VariableScope(const VariableScope&) = delete;
  VariableScope& operator=(const VariableScope&) = delete;

 private:
  Variables& vars_;
  std::vector<std::string> before_;
};

}  // namespace rt
