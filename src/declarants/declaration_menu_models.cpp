/*
 * Builds the ordered list of entry routines that a declaration-menu choice runs for a declarant,
 * and runs one of them. models_to_run scans the catalogue twice. The first scan covers the models
 * called once per letter, and the second covers the rest, whose calls come from calls_of.
 * run_entry_routine sets MMODEL, then wraps the model's entry routine between opening its borrowed
 * tables and F_CIERRA.
 */
#include "declarants/declaration_menu_models.h"

#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/menus.h"
#include "shell/table_set.h"

namespace taxelia {

std::vector<ModelRun> models_to_run(char choice, const ObligationLetters& letters, bool year_end) {
  std::vector<const ModelEntry*> per_letter;
  std::vector<ModelRun> runs;
  for (const ModelEntry& model : catalogue().entries())
    if (model.menu_choice == choice && model.obligation.match == Match::EachLetter) per_letter.push_back(&model);
  // The per-letter models of a choice read one letter field; its letters give the order.
  if (!per_letter.empty()) {
    // Letters drive the outer loop and models the inner one. Take trimmed letters "AB", model X
    // accepting A and B, and model Y accepting B: the runs are X/A, X/B, Y/B. A blank inside the
    // letters adds nothing, and a year-end model is skipped unless year_end.
    for (char letter : rt::alltrim(letters_of(letters, per_letter.front()->obligation.field)))
      for (const ModelEntry* model : per_letter)
        if (letter != ' ' && model->obligation.letters.find(letter) != std::string_view::npos &&
            (year_end || !model->obligation.year_end))
          runs.push_back({std::string(model->code), model->passes_letter ? letter : ' '});
  }
  for (const ModelEntry& model : catalogue().entries()) {
    if (model.menu_choice != choice || model.obligation.match == Match::EachLetter) continue;
    // Each character calls_of returns becomes one run of this model with that character as its
    // letter.
    for (char call : calls_of(model.obligation, letters, year_end)) runs.push_back({std::string(model.code), call});
  }
  return runs;
}

void run_entry_routine(const ModelRun& run) {
  // A blank letter leaves MMODEL as it was.
  if (run.letter != ' ') rt::globals().set("MMODEL", std::string(1, run.letter));
  const ModelEntry* model = find_model(run.model);
  if (model == nullptr || model->entry == nullptr) {
    not_available();
    return;
  }
  // A model counts as borrowing tables only when its first borrow names a non-zero area.
  const bool borrows = model->borrows[0].area != 0;
  if (borrows) open_borrowed(model->borrows);
  model->entry();
  if (borrows) F_CIERRA();
}

}  // namespace taxelia
