#include "output/list_file.h"

#include <algorithm>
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

rt::Table& walked_table(const ListFileLayout& layout, const Walk& walk) {
  rt::Table* table = areas().find(walk.alias);
  if (table == nullptr) throw std::logic_error("record file of model " + layout.model + ": no table " + walk.alias + " open");
  return *table;
}

// Renders one detail record for every line of the walk its filter lets through, counting it.
void render_details(const ListFileLayout& layout, const DetailRecord& detail, const RecordContext& context,
                    Tally& tally, std::vector<std::string>& records) {
  rt::Table& lines = walked_table(layout, detail.walk);
  const std::string from = detail.walk.from(context);
  // A walk reads its lines one after another: in blocks, not a read each.
  const rt::ReadAhead ahead(lines);
  if (!lines.seek(rt::Value(from))) return;
  std::vector<std::pair<char, std::string>> placed;
  for (; !lines.eof() && detail.walk.within(lines); lines.skip()) {
    if (detail.walk.filter && !detail.walk.filter(lines)) continue;
    const RecordContext written{lines, context.declarant, context.option};
    std::string& record = detail.walk.place ? placed.emplace_back(detail.walk.place(lines), std::string()).second
                                            : records.emplace_back();
    render_pieces(layout.model, detail.pieces, written, record);
    tally.count(detail, written);
  }
  std::ranges::stable_sort(placed, {}, &std::pair<char, std::string>::first);
  for (auto& [place, record] : placed) records.push_back(std::move(record));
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

void render_list_file(const ListFileLayout& layout, const RecordContext& context, RecordSink& sink) {
  Tally tally;
  std::vector<std::string> records(1);
  for (const DetailRecord& detail : layout.details) render_details(layout, detail, context, tally, records);
  RecordContext declarant{context.declaration, context.declarant, context.option};
  declarant.tally = &tally;
  render_pieces(layout.model, layout.declarant, declarant, records.front());
  for (const std::string& record : records) {
    sink.write(record);
    sink.end_line();
  }
}

std::string render_list_file(const ListFileLayout& layout, const RecordContext& context) {
  StringSink sink;
  render_list_file(layout, context, sink);
  return sink.bytes();
}

PageRecordLayout describe_list_record(const ListFileLayout& layout, std::size_t record) {
  if (record == 0) return describe_pieces(layout.model, layout.length, layout.declarant);
  return describe_pieces(layout.model, layout.length, layout.details.at(record - 1).pieces);
}

}  // namespace taxelia
