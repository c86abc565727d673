#pragma once
// The returns printed on plain paper from a bridge file, one entry per model: what the bridge
// file carries before the record, the title of the printed return and the boxes it shows. The
// positions of the boxes come from the record writers' own description (page_record_layout),
// so an entry only names the boxes and says how the form calls them.
#include <string_view>
#include <vector>

#include "output/withholding_records.h"

namespace taxelia {

struct PaperBox {
  std::string_view box;    // the box's name in the page record ("TRADINBAS", "RESULTADO")
  std::string_view label;  // as printed (UTF-8), with the form's box number
};

struct PaperModel {
  std::string_view model;
  std::string_view prefix;  // before the auxiliary block, as the plain-paper batch writes it
  std::string_view title;   // UTF-8
  std::vector<PaperBox> boxes;  // in the order printed
  const PageRecordLayout& layout;
};

// The entry of a model printed on plain paper; nullptr for any other model.
const PaperModel* paper_model(std::string_view model);

}  // namespace taxelia
