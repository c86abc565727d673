#include "paper/paper_models.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "output/batch_members.h"

namespace taxelia {
namespace {

const PageRecordLayout& layout_of(std::string_view model) {
  const PageRecordLayout* layout = page_record_layout(model);
  if (layout == nullptr) throw std::logic_error("no page record is written for model " + std::string(model));
  return *layout;
}

// What the batch writes before the record in the model's bridge file.
std::string_view paper_prefix_of(std::string_view model) {
  const BatchMember* member = find_batch_member(model);
  if (member == nullptr || !member->paper_prefix)
    throw std::logic_error("model " + std::string(model) + " is not prepared for plain paper");
  return *member->paper_prefix;
}

// A model's own boxes between the declaration type and the boxes every withholding return ends
// with: the complementary return and the account.
std::vector<PaperBox> boxes(std::vector<PaperBox> own) {
  std::vector<PaperBox> all{{kBoxTypeLetter, "Tipo de declaración"}};
  all.insert(all.end(), own.begin(), own.end());
  all.insert(all.end(), {{kBoxComplementary, "Declaración complementaria"},
                         {"NUMEROING", "Nº de justificante de la declaración anterior"},
                         {kBoxAccount, "Domiciliación: cuenta (IBAN)"}});
  return all;
}

const std::array<PaperModel, 2>& models() {
  static const std::array<PaperModel, 2> table = {
      PaperModel{"115", paper_prefix_of("115"), "RETENCIONES IRPF (115: ARRENDAMIENTOS DE INMUEBLES)",
                 boxes({{"TRADINSUJ", "[01] Número de perceptores"},
                        {"TRADINBAS", "[02] Base de las retenciones e ingresos a cuenta"},
                        {"TRADINRET", "[03] Retenciones e ingresos a cuenta"},
                        {"INGCOMPLE", "[04] A deducir: ingresado por declaración anterior"},
                        {kBoxResult, "[05] Resultado a ingresar"}}),
                 layout_of("115")},
      PaperModel{"123", paper_prefix_of("123"), "RETENCIONES IRPF (123: CAPITAL MOBILIARIO)",
                 boxes({{"TRADINSUJ", "[01] Número de perceptores"},
                        {"TRADINBAS", "[02] Base de las retenciones e ingresos a cuenta"},
                        {"TRADINRET", "[03] Retenciones e ingresos a cuenta"},
                        {"TRAESPBAS", "[04] Ingresos de ejercicios anteriores"},
                        {"TRAESPRET", "[05] Regularización"},
                        {kBoxTotal, "[06] Total retenciones e ingresos a cuenta"},
                        {"INGCOMPLE", "[07] A deducir: ingresado por declaración anterior"},
                        {kBoxResult, "[08] Resultado a ingresar"}}),
                 layout_of("123")},
  };
  return table;
}

}  // namespace

const PaperModel* paper_model(std::string_view model) {
  const auto& table = models();
  const auto found = std::ranges::find(table, model, &PaperModel::model);
  return found == table.end() ? nullptr : &*found;
}

}  // namespace taxelia
