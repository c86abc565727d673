// The catalogue's rules that every reader shares: the period a declarant files a model for, and
// the order of the office's list of models.
#include "shell/model_catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace taxelia {
namespace {

// A quarterly letter beside a monthly one keeps the quarter, for every model with monthly filers.
TEST(ModelCatalogue, OneRuleDecidesTheFilingPeriod) {
  const struct {
    const char* model;
    const char* letters;
    Period period;
  } cases[] = {
      {"303", "A", Period::Quarter},  {"303", "B", Period::Month},    {"303", "C", Period::Month},
      {"303", "D", Period::Quarter},  {"303", "BD", Period::Quarter}, {"303", "CD", Period::Quarter},
      {"303", "BC", Period::Month},   {"303", "BF", Period::Month},   {"303", "EG", Period::Quarter},
      {"111", "B", Period::Month},    {"111", "AB", Period::Quarter}, {"115", "D", Period::Month},
      {"115", "CD", Period::Quarter}, {"123", "F", Period::Month},    {"349", "F", Period::Month},
      {"349", "AF", Period::Month},   {"349", "A", Period::Quarter},  {"390", "B", Period::Year},
      {"202", "A", Period::Instalment},
  };
  for (const auto& c : cases)
    EXPECT_EQ(filing_period(model_entry(c.model), c.letters), c.period) << c.model << " " << c.letters;
}

TEST(ModelCatalogue, TheOfficesListOfModelsFollowsTheEntriesPlaces) {
  std::string codes;
  for (const ModelEntry* model : catalogue().in_panel_order()) codes += model->code;
  EXPECT_EQ(codes, "111115123130131132303202180190390347349");
}

}  // namespace
}  // namespace taxelia
