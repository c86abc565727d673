#pragma once
// Which returns each choice of the declaration menu runs for a declarant, decided by its
// obligation letters, and the entry routine of each model.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace taxelia {

// The declarant's obligation letters (MRETENCION, MFRACCIONA, MIVA, MSOCIEDAD).
struct ObligationLetters {
  std::string retencion{};
  std::string fracciona{};
  std::string iva{};
  std::string sociedad{};
};

// One entry routine to run: the model, and the letter passed to it in MMODEL (blank when the
// routine takes no letter).
struct ModelRun {
  std::string model{};
  char letter = ' ';
  friend bool operator==(const ModelRun&, const ModelRun&) = default;
};

// The entry routines a choice of the declaration menu ("3" to "8") runs, in order. The annual
// returns 190, 180 and 390 are offered at the year's end: in the fourth quarter or in December.
std::vector<ModelRun> models_to_run(char choice, const ObligationLetters& letters, bool year_end);

// The entry routine of a model (M111, M303 ...).
using EntryRoutine = void (*)();
struct ModelRoutine {
  std::string_view model;
  EntryRoutine routine;
};

// Connects the models' entry routines to the declaration menu: the program passes the table of
// the models it has, one entry each ({"111", M111}, ...). A null routine disconnects a model.
// std::invalid_argument for a model the menu does not run.
void connect_entry_routines(std::initializer_list<ModelRoutine> routines);

// Runs a model's entry routine with MMODEL set to the letter (unless blank); a model whose
// routine is not connected says that it is not available yet.
void run_entry_routine(const ModelRun& run);

}  // namespace taxelia
