#pragma once
// Reading a bridge file back into the boxes of its return.
//
// A bridge file holds one electronic record exactly as the plain-paper preparation wrote it:
// the model's prefix, the auxiliary block and the page record, back to back on one line with
// no line end. It is read with the positions the record writers themselves follow, and
// everything that does not fit them (length, prefix, tags, numbers) is a reason for not
// printing the return.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "output/record_layout.h"
#include "paper/paper_models.h"

namespace taxelia {

struct BoxValue {
  BoxKind kind;
  std::string text;        // Text and Name: CP850, blanks on the right dropped
  std::int64_t units = 0;  // Count: the number; Amount: the cents
  bool operator==(const BoxValue&) const = default;
};

struct PaperReturn {
  // Every box of the page record but its tags and fillers, by name; the declarant's name
  // (kBoxName) as one line.
  std::map<std::string, BoxValue, std::less<>> boxes;
  // The box of that name; std::out_of_range when the record has none.
  const BoxValue& at(std::string_view box) const;
};

struct BridgeReading {
  PaperReturn paper_return;
  std::vector<std::string> errors;  // why the return cannot be printed, one CP850 line each
};

// The length of a bridge file of the model: prefix, auxiliary block and page record.
std::size_t bridge_length(const PaperModel& model);

// Decodes the bytes of a bridge file of the model.
BridgeReading decode_bridge(std::string_view bytes, const PaperModel& model);

// Reads and decodes a bridge file; a missing, unreadable or wrongly sized file is a reason as
// well, and a file of the wrong size is not read at all.
BridgeReading read_bridge_file(const std::filesystem::path& file, const PaperModel& model);

// The declarant's name of a page record (kNameLength characters, CP850) as one line: a natural
// person's surnames and first name joined by a blank; an entity's name whole, the end of a
// long one ("-" and the rest) put back after a blank.
std::string read_declarant_name(std::string_view nif, std::string_view field, NameForm form);

}  // namespace taxelia
