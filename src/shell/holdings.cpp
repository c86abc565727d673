#include "shell/holdings.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace taxelia {
namespace {

struct Holding {
  std::string name;
  std::function<void()> release;
};

std::vector<Holding>& holdings() {
  static std::vector<Holding> list;
  return list;
}

}  // namespace

void hold(std::string_view name, std::function<void()> release) {
  let_go(name);
  holdings().push_back(Holding{std::string(name), std::move(release)});
}

void let_go(std::string_view name) {
  std::erase_if(holdings(), [&](const Holding& h) { return h.name == name; });
}

void release_holdings() {
  while (!holdings().empty()) {
    const Holding holding = std::move(holdings().back());
    holdings().pop_back();
    try {
      holding.release();
    } catch (const std::exception&) {
      // The program is ending: what cannot be given back now is freed by "Restaurar Indices".
    }
  }
}

}  // namespace taxelia
