#pragma once
// The hash for maps keyed by text that are searched with a std::string_view, so that finding a
// name builds no string: std::unordered_map<std::string, T, TextHash, std::equal_to<>>.
#include <cstddef>
#include <functional>
#include <string_view>

namespace rt {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

}  // namespace rt
