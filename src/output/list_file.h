#pragma once
// The record files of the list models: one declarant record, then one detail record for each
// line of the declarant that a walk meets, every record of the same fixed length and ended by
// CR LF; the file holds nothing else.
//
// A detail record is declared as pieces over the line's table (the walked table takes the
// declaration's place in the record context); a walk seeks a key in that table's index order
// and goes on while its lines belong to the declarant, writing those its filter lets through.
// The declarant record comes first in the file but is rendered last: its counts and sums are
// taken from the detail records actually written, never from a second walk that could
// disagree with them.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "output/record_layout.h"

namespace taxelia {

inline constexpr std::size_t kListRecordLength = 500;

// What one detail record adds to a figure of the declarant record.
struct Sum {
  std::string name;
  std::function<double(const RecordContext&)> value;
};

// The lines of a declarant in a table, in the order of its current index.
struct Walk {
  std::string alias;  // the table walked, open under this alias
  // The key sought first (the declarant's number as the index keys it).
  std::function<std::string(const RecordContext&)> from;
  // Whether the line the walk stands on still belongs to the walk; the first that does not ends it.
  std::function<bool(const rt::Table& line)> within;
  // Whether a line of the walk is written; empty: every line.
  std::function<bool(const rt::Table& line)> filter{};
  // The place of a line's record among the walk's records, when the file orders them otherwise
  // than the index (the 190's by income key, then as the index has them): the walk reads every
  // line once and writes the records by place, lines of one place in index order. Empty: the
  // index's order.
  std::function<char(const rt::Table& line)> place{};
  // Other tables the records read in step with the lines, one record after the next (the 190's
  // payees): read in blocks while the walk lasts, as the walked table is.
  std::vector<std::string> read_along{};
};

struct DetailRecord {
  Walk walk;
  std::vector<Piece> pieces;
  std::vector<Sum> sums{};
};

struct ListFileLayout {
  std::string model;
  std::size_t length = kListRecordLength;
  std::vector<Piece> declarant;        // read through the context's tally
  std::vector<DetailRecord> details;  // written in this order, each walk after the one before
};

// The figures of the detail records written so far: how many, and the sums they declared.
class Tally {
 public:
  void count(const DetailRecord& detail, const RecordContext& line);
  std::size_t records() const { return records_; }
  // The sum of that name; 0 when no record added to it.
  double sum(std::string_view name) const;

 private:
  std::size_t records_ = 0;
  std::map<std::string, double, std::less<>> sums_;
};

// Checks that every record's pieces fill the file's record length and that every sum the
// declarant record reads is one the detail records add to; a layout that does not is a
// mistake in its model's tables (std::logic_error naming the model and record). Returns it.
ListFileLayout checked(ListFileLayout layout);

// Declarant-record pieces read from the tally: the number of detail records written, and a sum.
Piece tally_count(std::string name, std::size_t width);
Piece tally_amount(std::string name, std::size_t width);

// The whole file for the declarant of the context (its `declaration` is what the declarant
// record reads besides the declarant and the tally): rendered in full before anything goes to
// the sink, so that a failure leaves nothing half-written.
void render_list_file(const ListFileLayout& layout, const RecordContext& context, RecordSink& sink);
std::string render_list_file(const ListFileLayout& layout, const RecordContext& context);

// Where each piece of the declarant record (0) and of each detail record (1..) lies, for a reader.
PageRecordLayout describe_list_record(const ListFileLayout& layout, std::size_t record);

}  // namespace taxelia
