#pragma once
// Which returns each choice of the declaration menu runs for a declarant, decided by its
// obligation letters and the catalogue's rules, and running a model's entry routine.
#include <string>
#include <vector>

#include "shell/model_catalogue.h"

namespace taxelia {

// One entry routine to run: the model, and the letter passed to it in MMODEL (blank when the
// routine takes no letter).
struct ModelRun {
  std::string model{};
  char letter = ' ';
  friend bool operator==(const ModelRun&, const ModelRun&) = default;
};

// The entry routines a choice of the declaration menu ("3" to "8") runs, in order: first the
// models called once for each of the declarant's letters, in the order of its letters, then
// the others in the catalogue's order. The annual returns are offered at the year's end: in
// the fourth quarter or in December.
std::vector<ModelRun> models_to_run(char choice, const ObligationLetters& letters, bool year_end);

// Runs a model's entry routine with MMODEL set to the letter (unless blank), its borrowed
// tables open in their work areas, and gives those areas back afterwards; a model without an
// entry routine yet says that it is not available.
void run_entry_routine(const ModelRun& run);

}  // namespace taxelia
