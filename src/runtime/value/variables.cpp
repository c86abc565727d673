/*
 * Maps upper-case names to values in a hash map, with a NameTable of pointers into it for names
 * short enough to pack. find tries that table, then the map for long plain names, and otherwise
 * normalises the name and walks its bracketed indexes through nested lists. Since the table holds
 * addresses of map entries, every removal or map copy rebuilds it with reindex.
 */
#include "runtime/value/variables.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/text/strings.h"
#include "runtime/value/number.h"

namespace rt {
namespace {

// Splits "A_ACTI[MNUM][2]" into the base name and its index texts.
std::string split(std::string_view name, std::vector<std::string>& indexes) {
  // Without a '[' open is npos, so the whole name becomes the base and the loop is skipped;
  // "a_x[2][ 3 ]" gives base "A_X" and indexes "2" and "3".
  const auto open = name.find('[');
  std::string base = upper(alltrim(name.substr(0, open)));
  for (auto pos = open; pos != std::string_view::npos;) {
    const auto close = name.find(']', pos);
    if (close == std::string_view::npos) throw std::logic_error("unclosed index in variable name " + std::string(name));
    indexes.push_back(alltrim(name.substr(pos + 1, close - pos - 1)));
    pos = name.find('[', close);
  }
  return base;
}

// A name as the program writes it: upper case, no blanks, no index.
bool plain(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

}  // namespace

Value* Variables::find(std::string_view name) {
  if (Value* indexed = index_.find(name)) return indexed;
  if (plain(name)) {
    // declare indexes every new name it can pack, so a short plain name missing from the index is
    // not declared.
    if (name.size() <= NameTable<Value*>::kLongestName) return nullptr;  // it would be indexed
    const auto it = vars_.find(name);
    return it == vars_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> indexes;
  const std::string base = split(name, indexes);
  auto it = vars_.find(base);
  if (it == vars_.end()) return nullptr;
  Value* v = &it->second;
  for (const auto& index_text : indexes) {
    double index = 0;
    // An index text starting with a digit is a literal read by val; anything else is looked up as
    // a variable, which must hold a number.
    if (!index_text.empty() && (index_text[0] >= '0' && index_text[0] <= '9')) {
      index = val(index_text);
    } else {
      Value* iv = find(index_text);
      if (iv == nullptr) throw std::logic_error("undefined index variable " + index_text + " in " + std::string(name));
      index = iv->number();
    }
    if (!v->is_list()) throw std::logic_error("variable " + base + " is not a list");
    auto& list = v->list();
    // The index is truncated toward zero and counted from 1: 2.9 selects list[1], and 0 or more
    // than the list's size throws.
    const auto i = static_cast<long>(index);
    if (i < 1 || i > static_cast<long>(list.size()))
      throw std::logic_error("index " + std::to_string(i) + " out of range in " + std::string(name));
    v = &list[static_cast<std::size_t>(i - 1)];
  }
  return v;
}

bool Variables::exists(std::string_view name) const {
  // exists gives false only for a missing variable; a bad or out-of-range index in the name still
  // throws from find.
  return const_cast<Variables*>(this)->find(name) != nullptr;
}

const Value& Variables::get(std::string_view name) const { return const_cast<Variables*>(this)->ref(name); }

Value& Variables::ref(std::string_view name) {
  Value* v = find(name);
  if (v == nullptr) throw std::logic_error("undefined variable " + std::string(name));
  return *v;
}

void Variables::declare(std::string_view name, Value initial) {
  if (name.find('[') != std::string_view::npos)
    throw std::logic_error("a list element cannot be declared: " + std::string(name));
  const auto [it, added] = vars_.insert_or_assign(upper(alltrim(name)), std::move(initial));
  if (added) (void)index_.insert(it->first, &it->second);
}

void Variables::set(std::string_view name, Value value) {
  Value* v = find(name);
  if (v == nullptr) throw std::logic_error("variable " + std::string(name) + " was never declared");
  // A slot holding NIL takes any type and then keeps it: a variable declared as 0 refuses text,
  // and assigning NIL to it throws too.
  if (!v->is_nil() && v->type() != value.type())
    throw std::logic_error("variable " + std::string(name) + " holds " + type_name(v->type()) + ", not " +
                           type_name(value.type()));
  *v = std::move(value);
}

void Variables::erase(std::string_view name) {
  auto it = vars_.find(upper(alltrim(name)));
  if (it == vars_.end()) return;
  vars_.erase(it);
  // Removing one entry leaves its address in the index, so the whole index is rebuilt.
  reindex();
}

void Variables::keep_only(const std::vector<std::string>& names) {
  const auto before = vars_.size();
  // binary_search needs `names` sorted, as names_with_prefix returns them.
  std::erase_if(vars_, [&names](const auto& entry) { return !std::ranges::binary_search(names, entry.first); });
  if (vars_.size() != before) reindex();
}

void Variables::clear() {
  vars_.clear();
  index_.clear();
}

Variables& Variables::operator=(const Variables& other) {
  if (this != &other) {
    vars_ = other.vars_;
    reindex();
  }
  return *this;
}

void Variables::reindex() {
  index_.clear();
  for (auto& [name, value] : vars_) (void)index_.insert(name, &value);
}

std::vector<std::string> Variables::names_with_prefix(std::string_view prefix) const {
  std::vector<std::string> names;
  const std::string p = upper(prefix);
  for (const auto& [name, value] : vars_)
    if (name.starts_with(p)) names.push_back(name);
  std::ranges::sort(names);
  return names;
}

Variables& globals() {
  static Variables store;
  return store;
}

}  // namespace rt
