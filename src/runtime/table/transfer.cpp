/*
 * Carries records from one table into another, into a new table file, or into fixed-width text.
 * Each of the three walks its source with Table::scan, so only visible records are seen, in the
 * source's current order. append_from matches fields by name once, then builds every target record
 * in a buffer of spaces and hands it whole to append_record, with convert bridging fields whose
 * types differ. copy_table fills a temporary file and renames it over the target only after every
 * record has been written.
 */
#include "runtime/table/transfer.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "runtime/table/error.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"

namespace rt {
namespace {

// The value of a source field as the target field's type; nothing when there is no
// sensible conversion (the target field then stays empty).
std::optional<Value> convert(const Field& from, std::string_view bytes, const Field& to) {
  const Value value = decode_field(from, bytes);
  if (from.type == to.type) return value;
  // A number goes to text by its stored digits trimmed, not by its decoded value, so a stored "
  // 12.50" becomes "12.50".
  if (to.type == 'C') {
    if (from.type == 'N') return alltrim(bytes);
    if (from.type == 'D') return dtos(value.date());
    if (from.type == 'L') return std::string(value.logical() ? "T" : "F");
  }
  if (from.type == 'C') {
    const std::string text = alltrim(bytes);
    if (to.type == 'N') return val(text);
    if (to.type == 'D') return rt::stod(text);  // qualified: std::stod would win for a std::string
    // An empty text gives false; otherwise only the first character is judged by logical_mark.
    if (to.type == 'L') return !text.empty() && logical_mark(text[0]);
  }
  return std::nullopt;
}

}  // namespace

std::uint32_t append_from(Table& target, const std::filesystem::path& source_path) {
  Table source(source_path, Access::Shared);
  struct Pair {
    const Field* from;
    const Field* to;
  };
  std::vector<Pair> pairs;
  for (const Field& to : target.fields())
    if (const std::size_t pos = source.field_pos(to.name); pos != 0) pairs.push_back({&source.field(pos), &to});

  std::uint32_t appended = 0;
  std::string record(target.record_length(), ' ');
  source.scan([&](std::uint32_t recno, std::string_view from_record) {
    if (is_deleted(from_record)) return;
    // The buffer is reset for every record, so a field with no pair or no conversion stays as
    // spaces instead of keeping the previous record's bytes.
    record.assign(target.record_length(), ' ');
    for (const Pair& p : pairs)
      if (auto value = convert(*p.from, from_record.substr(p.from->offset, p.from->length), *p.to))
        encode_field(*p.to, *value, record.data() + p.to->offset,
                     target.name() + " (record " + std::to_string(recno) + " of " + source.name() + ")");
    // The records appended before a refusal remain in the target.
    if (!target.append_record(record)) throw TableError(target.name() + ": locked by another workstation");
    ++appended;
  });
  return appended;
}

void copy_table(Table& table, const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  temporary += ".$$$";
  std::error_code ec;
  std::filesystem::remove(temporary, ec);
  std::vector<FieldSpec> specs(table.fields().begin(), table.fields().end());
  Table::create(temporary, specs);
  {
    // The copy is opened exclusively and closed at the end of this block, before the rename.
    Table copy(temporary, Access::Exclusive);
    table.scan([&](std::uint32_t, std::string_view record) { copy.append_record(record); });
  }
  std::filesystem::rename(temporary, path, ec);
  // When the rename fails, the temporary file is removed and TableError names the target.
  if (ec) {
    std::filesystem::remove(temporary, ec);
    throw TableError(path.filename().string() + ": cannot write the file");
  }
}

std::string sdf_text(Table& table) {
  std::string text;
  table.scan([&](std::uint32_t, std::string_view record) {
    // substr(1) drops the deletion mark, so a record " AB 12" gives the line "AB 12".
    text.append(record.substr(1));
    text.append("\r\n");
  });
  text.push_back('\x1A');
  return text;
}

}  // namespace rt
