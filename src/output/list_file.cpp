#include "output/list_file.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <stdexcept>
#include <vector>

#include "runtime/value/number.h"
#include "shell/locking.h"

namespace taxelia {
namespace {

std::string detail_name(std::size_t n) { return "detail record " + std::to_string(n); }

const Tally& tally_of(const RecordContext& c, const std::string& piece) {
  if (c.tally == nullptr) throw std::logic_error("box " + piece + " read outside a declarant record");
  return *c.tally;
}

rt::Table& open_table(const ListFileLayout& layout, const std::string& alias) {
  rt::Table* table = areas().find(alias);
  if (table == nullptr) throw std::logic_error("record file of model " + layout.model + ": no table " + alias + " open");
  return *table;
}

// The records of a file, all of the layout's length, held back to back in one buffer (no
// allocation for each) and written in an order kept apart. The first record's place is kept for
// the declarant record, which is rendered last.
class RenderedRecords {
 public:
  explicit RenderedRecords(std::size_t length) : length_(length), bytes_(length, ' '), order_{0} {}

  std::size_t size() const { return order_.size(); }
  // The buffer a new record is rendered into, at its end, before the next is added.
  std::string& add() {
    order_.push_back(order_.size());
    return bytes_;
  }
  // The records added from `first` on are written ordered by their places (one for each, in
  // the order added), records of one place in the order added.
  void order_by_place(std::size_t first, const std::vector<char>& places) {
    std::ranges::stable_sort(order_.begin() + static_cast<std::ptrdiff_t>(first), order_.end(), {},
                             [&](std::size_t n) { return places[n - first]; });
  }
  void set_first(std::string_view record) { bytes_.replace(0, length_, record); }

  void write(RecordSink& sink) const {
    for (const std::size_t n : order_) {
      sink.write(std::string_view(bytes_).substr(n * length_, length_));
      sink.end_line();
    }
  }

 private:
  std::size_t length_;
  std::string bytes_;
  std::vector<std::size_t> order_;
};

// Renders one detail record for every line of the walk its filter lets through, counting it.
void render_details(const ListFileLayout& layout, const DetailRecord& detail, const RecordContext& context,
                    Tally& tally, RenderedRecords& records) {
  rt::Table& lines = open_table(layout, detail.walk.alias);
  const std::string from = detail.walk.from(context);
  // A walk reads its lines one after another: in blocks, not a read each.
  const rt::ReadAhead ahead(lines);
  std::vector<std::unique_ptr<rt::ReadAhead>> along;
  for (const std::string& alias : detail.walk.read_along)
    along.push_back(std::make_unique<rt::ReadAhead>(open_table(layout, alias)));
  if (!lines.seek(rt::Value(from))) return;
  const std::size_t first = records.size();
  std::vector<char> places;
  for (; !lines.eof() && detail.walk.within(lines); lines.skip()) {
    if (detail.walk.filter && !detail.walk.filter(lines)) continue;
    const RecordContext written{lines, context.declarant, context.option};
    if (detail.walk.place) places.push_back(detail.walk.place(lines));
    render_pieces(layout.model, detail.pieces, written, records.add());
    tally.count(detail, written);
  }
  if (detail.walk.place) records.order_by_place(first, places);
}

}  // namespace

void Tally::count(const DetailRecord& detail, const RecordContext& line) {
  ++records_;
  // Money is kept exact to the cent however many records add to it.
  for (const Sum& s : detail.sums) {
    double& sum = sums_[s.name];
    sum = rt::round_half_away(sum + s.value(line), 2);
  }
}

double Tally::sum(std::string_view name) const {
  const auto found = sums_.find(name);
  return found == sums_.end() ? 0.0 : found->second;
}

ListFileLayout checked(ListFileLayout layout) {
  check_length(layout.model, "declarant record", layout.declarant, layout.length);
  std::set<std::string, std::less<>> sums;
  for (std::size_t n = 0; n < layout.details.size(); ++n) {
    check_length(layout.model, detail_name(n + 1), layout.details[n].pieces, layout.length);
    for (const Sum& s : layout.details[n].sums) sums.insert(s.name);
  }
  for (const Piece& p : layout.declarant)
    if (p.from_tally && p.kind == BoxKind::Amount && !sums.contains(p.name))
      throw std::logic_error("record file of model " + layout.model + ": box " + p.name +
                             " sums what no detail record adds");
  return layout;
}

Piece tally_count(std::string name, std::size_t width) {
  Piece p = computed_count(name, width, [name](const RecordContext& c) {
    return static_cast<double>(tally_of(c, name).records());
  });
  p.from_tally = true;
  return p;
}

Piece tally_amount(std::string name, std::size_t width) {
  Piece p = computed_amount(name, width, [name](const RecordContext& c) { return tally_of(c, name).sum(name); });
  p.from_tally = true;
  return p;
}

namespace {

// The whole file, the declarant record first though rendered last, from the tally of the
// detail records.
RenderedRecords render_records(const ListFileLayout& layout, const RecordContext& context) {
  Tally tally;
  RenderedRecords records(layout.length);
  for (const DetailRecord& detail : layout.details) render_details(layout, detail, context, tally, records);
  RecordContext declarant{context.declaration, context.declarant, context.option};
  declarant.tally = &tally;
  std::string first;
  render_pieces(layout.model, layout.declarant, declarant, first);
  records.set_first(first);
  return records;
}

}  // namespace

void render_list_file(const ListFileLayout& layout, const RecordContext& context, RecordSink& sink) {
  render_records(layout, context).write(sink);
}

std::string render_list_file(const ListFileLayout& layout, const RecordContext& context) {
  const RenderedRecords records = render_records(layout, context);
  StringSink sink;
  sink.reserve(records.size() * (layout.length + 2));
  records.write(sink);
  return sink.take();
}

PageRecordLayout describe_list_record(const ListFileLayout& layout, std::size_t record) {
  if (record == 0) return describe_pieces(layout.model, layout.length, layout.declarant);
  return describe_pieces(layout.model, layout.length, layout.details.at(record - 1).pieces);
}

}  // namespace taxelia
