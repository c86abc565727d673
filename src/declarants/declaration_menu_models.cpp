#include "declarants/declaration_menu_models.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>

#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/menus.h"

namespace taxelia {
namespace {

// The model an obligation letter calls for.
struct LetterRule {
  char letter;
  const char* model;
};

constexpr LetterRule kWithholdings[] = {{'A', "111"}, {'B', "111"}, {'C', "115"},
                                        {'D', "115"}, {'E', "123"}, {'F', "123"}};
constexpr LetterRule kInstalments[] = {{'A', "130"}, {'B', "131"}};
constexpr LetterRule kCompanyTax[] = {{'A', "202"}};
// First VAT letters that call for the 303 (E to H only mark periods and exemptions).
constexpr std::string_view kVatReturnLetters = "ABCD";

// One run for each letter, in the order of the letters; `pass_letter` hands the letter to the
// routine in MMODEL.
void add_per_letter(std::vector<ModelRun>& runs, std::string_view letters, std::span<const LetterRule> rules,
                    bool pass_letter) {
  for (char letter : letters) {
    const auto rule =
        std::find_if(rules.begin(), rules.end(), [letter](const LetterRule& r) { return r.letter == letter; });
    if (rule != rules.end()) runs.push_back({rule->model, pass_letter ? letter : ' '});
  }
}

bool has_any(std::string_view letters, std::string_view of) {
  return letters.find_first_of(of) != std::string_view::npos;
}

// Every model the declaration menu runs, with its entry routine once connected.
std::array<ModelRoutine, 12>& entry_routines() {
  static std::array<ModelRoutine, 12> table{{{"111", nullptr}, {"115", nullptr}, {"123", nullptr}, {"190", nullptr},
                                             {"180", nullptr}, {"130", nullptr}, {"131", nullptr}, {"303", nullptr},
                                             {"390", nullptr}, {"202", nullptr}, {"347", nullptr}, {"349", nullptr}}};
  return table;
}

ModelRoutine* find_model(std::string_view model) {
  auto& table = entry_routines();
  const auto it = std::find_if(table.begin(), table.end(), [model](const ModelRoutine& m) { return m.model == model; });
  return it != table.end() ? &*it : nullptr;
}

}  // namespace

std::vector<ModelRun> models_to_run(char choice, const ObligationLetters& letters, bool year_end) {
  std::vector<ModelRun> runs;
  switch (choice) {
    case '3':
      add_per_letter(runs, letters.retencion, kWithholdings, true);
      if (year_end && has_any(letters.retencion, "AB")) runs.push_back({"190"});
      if (year_end && has_any(letters.retencion, "CD")) runs.push_back({"180"});
      break;
    case '4':
      add_per_letter(runs, letters.fracciona, kInstalments, false);
      break;
    case '5': {
      const std::string iva = rt::alltrim(letters.iva);
      if (!iva.empty() && kVatReturnLetters.find(iva.front()) != std::string_view::npos) runs.push_back({"303"});
      if (year_end && !iva.empty()) runs.push_back({"390"});
      break;
    }
    case '6':
      add_per_letter(runs, letters.sociedad, kCompanyTax, false);
      break;
    case '7':
      runs.push_back({"347"});
      break;
    case '8':
      runs.push_back({"349"});
      break;
    default:
      break;
  }
  return runs;
}

void connect_entry_routines(std::initializer_list<ModelRoutine> routines) {
  for (const ModelRoutine& connection : routines) {
    ModelRoutine* slot = find_model(connection.model);
    if (slot == nullptr)
      throw std::invalid_argument("the declaration menu runs no model " + std::string(connection.model));
    slot->routine = connection.routine;
  }
}

void run_entry_routine(const ModelRun& run) {
  if (run.letter != ' ') rt::globals().set("MMODEL", std::string(1, run.letter));
  const ModelRoutine* model = find_model(run.model);
  if (model != nullptr && model->routine != nullptr)
    model->routine();
  else
    not_available();
}

}  // namespace taxelia
