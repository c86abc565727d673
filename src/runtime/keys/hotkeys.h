#pragma once
// Hot keys: routines bound to keys while a field is read. A binding stays until a routine
// removes it. The handler receives the name of the variable being read.
#include <functional>
#include <map>
#include <string_view>

namespace rt {

using HotKeyHandler = std::function<void(std::string_view var_name)>;

class HotKeys {
 public:
  void bind(int key, HotKeyHandler handler) { table_[key] = std::move(handler); }
  void unbind(int key) { table_.erase(key); }
  bool bound(int key) const { return table_.count(key) != 0; }
  // The handler of a key, copied so that the handler may rebind keys while it runs.
  HotKeyHandler handler(int key) const;
  void clear() { table_.clear(); }

 private:
  std::map<int, HotKeyHandler> table_;
};

HotKeys& hot_keys();

}  // namespace rt
