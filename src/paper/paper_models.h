#pragma once
// The returns printed on plain paper from a bridge file, as the catalogue describes them: what
// the bridge file carries before the record, the titles of the printed return and the boxes it
// shows, at the positions the record writer itself follows.
#include <string_view>
#include <vector>

#include "output/record_layout.h"

namespace taxelia {

struct PaperModel {
  std::string_view model;
  std::string_view prefix;         // before the auxiliary block, as the plain-paper batch writes it
  std::string_view title;          // UTF-8
  std::string_view monthly_title;  // UTF-8; the title when the return is a month's
  std::vector<PaperBox> boxes;     // in the order printed
  PageRecordLayout layout;
};

// The entry of a model printed on plain paper; nullptr for any other model.
const PaperModel* paper_model(std::string_view model);

}  // namespace taxelia
