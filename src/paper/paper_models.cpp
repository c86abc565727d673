/*
 * Builds a plain-paper model's entry from the catalogue on first request and caches it; std::map
 * keeps element addresses stable, so every returned pointer stays valid.
 */
#include "paper/paper_models.h"

#include <map>
#include <string>

#include "shell/model_catalogue.h"

namespace taxelia {

const PaperModel* paper_model(std::string_view code) {
  static std::map<std::string, PaperModel, std::less<>> models;
  if (const auto known = models.find(code); known != models.end()) return &known->second;
  const ModelEntry* entry = find_model(code);
  // Models without paper output, a record or a paper form get nullptr and are not cached, so each
  // later call looks them up again.
  if (entry == nullptr || !entry->outputs.paper || entry->record == nullptr || entry->paper_form == nullptr)
    return nullptr;
  PaperModel model{entry->code,  entry->outputs.paper_prefix,  entry->title, entry->monthly_title,
                   entry->paper_form()->boxes, describe_page(*entry->record())};
  return &models.emplace(std::string(code), std::move(model)).first->second;
}

}  // namespace taxelia
