// papelliq: prints on plain paper the return of a bridge file left by the plain-paper batch.
// Run in the working folder by the launcher, once for each line of the batch's command files.
#include <iostream>
#include <string>
#include <vector>

#include "app/model_families.h"
#include "paper/paper_command.h"
#include "shell/host_environment.h"

int main(int argc, char** argv) {
  taxelia::register_models();
  if (const auto refused = taxelia::apply_host_environment()) {
    std::cerr << "papelliq: " << *refused << "\n";
    return 1;
  }
  const std::vector<std::string> args(argv + 1, argv + argc);
  return taxelia::run_papelliq(args, std::cerr);
}
