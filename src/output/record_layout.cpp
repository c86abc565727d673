/*
 * Declares records as data and renders them: each piece carries a name, a width, a kind and a
 * closure that appends its bytes from a RecordContext, which holds the declaration in work area
 * MAREA, the declarant and MOPCION. checked and check_length verify at build time that pieces fill
 * each page, and render_pieces verifies at render time that each piece kept its width.
 * render_record assembles the auxiliary block and the present pages into one string before handing
 * it to a sink, either the printer at MCOL or a string. describe_pieces turns the same pieces into
 * offset boxes for readers.
 */
#include "output/record_layout.h"

#include <numeric>
#include <stdexcept>

#include "output/field_output.h"
#include "runtime/printer/printer.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

// Returns a reference to the table open in the area; the logic_error names what was expected there
// and the area number.
const rt::Table& table_in(int area, std::string_view what) {
  const rt::Table* table = areas().table(area);
  if (table == nullptr)
    throw std::logic_error("electronic record: no " + std::string(what) + " open in work area " +
                           std::to_string(area));
  return *table;
}

// A value appended as a record field of the given width: a text through the general
// conversion, a count as it is, an amount in cents.
void add_text(std::string& record, const std::string& value, std::size_t width) {
  // Text and count pass the width in the first option set and differ only in the Value built, a
  // string or a number; an amount passes it in the second set.
  append_record_field(record, rt::Value(value), {.width = static_cast<int>(width)}, {});
}
void add_count(std::string& record, double value, std::size_t width) {
  append_record_field(record, rt::Value(value), {.width = static_cast<int>(width)}, {});
}
void add_amount(std::string& record, double value, std::size_t width) {
  append_record_field(record, rt::Value(value), {}, {.width = static_cast<int>(width)});
}

// A field of the declaration a piece reads in every record: its number in the table is found
// once and taken again while the field there still has the name.
class DeclarationField {
 public:
  explicit DeclarationField(std::string name) : name_(std::move(name)) {}

  double number(const rt::Table& table) const {
    const std::size_t pos = position(table);
    // A position of 0 means no field was found by number, so the lookup by name gets the missing
    // field.
    return pos != 0 ? table.number(pos) : table.number(name_);  // a missing field is refused
  }
  std::string text(const rt::Table& table) const {
    const std::size_t pos = position(table);
    return pos != 0 ? table.get(pos).text() : table.get(name_).text();
  }

 private:
  // Looks the field up again when nothing is cached, the cached number is past the table's fields,
  // or the field there now has another name, so one piece serves whichever table a record reads.
  // pos_ is mutable because the render closures hold the field as a const capture.
  std::size_t position(const rt::Table& table) const {
    if (pos_ == 0 || pos_ > table.field_count() || table.field(pos_).name != name_) pos_ = table.field_pos(name_);
    return pos_;
  }
  std::string name_;
  mutable std::size_t pos_ = 0;
};

using Writer = std::function<void(const RecordContext&, std::string&)>;

Piece piece(std::string name, std::size_t width, BoxKind kind, Writer render) {
  // Fills name, width, kind and render in member order; name_form, from_field and from_tally keep
  // their defaults.
  return {std::move(name), width, kind, std::move(render)};
}

Piece field_piece(std::string name, std::size_t width, BoxKind kind, Writer render) {
  Piece p = piece(std::move(name), width, kind, std::move(render));
  p.from_field = true;
  return p;
}

}  // namespace

// Each call returns one more than the last, starting at 1; RecordContext's default member
// initialiser calls it, so every context built gets a new serial.
std::uint64_t next_record_serial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

RecordContext current_record_context() {
  const rt::Variables& vars = rt::globals();
  const int area = static_cast<int>(vars.number("MAREA"));
  // The serial and tally come from their defaults: a new serial per call, and no tally.
  return {table_in(area, "declaration"), table_in(kDeclarantArea, "declarant"), vars.text("MOPCION")};
}

std::size_t width_of(const std::vector<Piece>& pieces) {
  // An empty run adds up to 0.
  return std::accumulate(pieces.begin(), pieces.end(), std::size_t{0},
                         [](std::size_t total, const Piece& p) { return total + p.width; });
}

void check_length(std::string_view model, std::string_view what, const std::vector<Piece>& pieces, std::size_t length) {
  const std::size_t sum = width_of(pieces);
  if (sum != length)
    throw std::logic_error("record of model " + std::string(model) + ", " + std::string(what) + ": pieces of " +
                           std::to_string(sum) + " characters for a length of " + std::to_string(length));
}

RecordLayout checked(RecordLayout layout) {
  for (std::size_t n = 0; n < layout.pages.size(); ++n)
    check_length(layout.model, "page " + std::to_string(n + 1), layout.pages[n].pieces, layout.pages[n].length);
  return layout;
}

Piece constant(std::string name, BoxKind kind, std::string text) {
  // The width is the text's own length, so a constant always renders exactly its width.
  const std::size_t width = text.size();
  return piece(std::move(name), width, kind,
               [text = std::move(text)](const RecordContext&, std::string& record) { record += text; });
}

Piece tag(std::string text) {
  // The name is copied before the text is moved into the closure.
  std::string name = text;
  return constant(std::move(name), BoxKind::Tag, std::move(text));
}

Piece filler(std::size_t width) { return constant({}, BoxKind::Filler, std::string(width, ' ')); }

Piece text_field(std::string field, std::size_t width) {
  return field_piece(field, width, BoxKind::Text,
                     [field = DeclarationField(field), width](const RecordContext& c, std::string& record) {
                       // The box is named after the field, so a reader's box name matches the
                       // declaration field it shows.
                       add_text(record, field.text(c.declaration), width);
                     });
}

Piece count_field(std::string field, std::size_t width) {
  return field_piece(field, width, BoxKind::Count,
                     [field = DeclarationField(field), width](const RecordContext& c, std::string& record) {
                       add_count(record, field.number(c.declaration), width);
                     });
}

Piece amount_field(std::string field, std::size_t width) {
  return field_piece(field, width, BoxKind::Amount,
                     [field = DeclarationField(field), width](const RecordContext& c, std::string& record) {
                       add_amount(record, field.number(c.declaration), width);
                     });
}

Piece computed_text(std::string name, std::size_t width, std::function<std::string(const RecordContext&)> value) {
  return piece(std::move(name), width, BoxKind::Text,
               [width, value = std::move(value)](const RecordContext& c, std::string& record) {
                 add_text(record, value(c), width);
               });
}

Piece computed_amount(std::string name, std::size_t width, std::function<double(const RecordContext&)> value) {
  return piece(std::move(name), width, BoxKind::Amount,
               [width, value = std::move(value)](const RecordContext& c, std::string& record) {
                 add_amount(record, value(c), width);
               });
}

Piece computed_count(std::string name, std::size_t width, std::function<double(const RecordContext&)> value) {
  return piece(std::move(name), width, BoxKind::Count,
               [width, value = std::move(value)](const RecordContext& c, std::string& record) {
                 add_count(record, value(c), width);
               });
}

// Bytes are appended unconverted; only render_pieces' width check guards their length.
Piece raw_text(std::string name, std::size_t width, std::function<std::string(const RecordContext&)> value) {
  return piece(std::move(name), width, BoxKind::Text,
               [value = std::move(value)](const RecordContext& c, std::string& record) { record += value(c); });
}

Piece declarant_nif(std::size_t width) {
  return computed_text(std::string(kBoxNif), width, [](const RecordContext& c) { return c.declarant.get("NIF").text(); });
}

Piece declarant_name(NameForm form) {
  // Built as a raw text of kNameLength, then retyped as Name with its form recorded, so
  // describe_pieces can report the form.
  Piece name = raw_text(std::string(kBoxName), kNameLength, [form](const RecordContext& c) {
    return declarant_name_field(c.declarant.get("NIF").text(), c.declarant.get("NOMBRE").text(), form);
  });
  name.kind = BoxKind::Name;
  name.name_form = form;
  return name;
}

Piece exercise_year() {
  // A MMEMEJER of "22" gives "2022".
  return computed_text(std::string(kBoxYear), 4, [](const RecordContext&) { return "20" + rt::globals().text("MMEMEJER"); });
}

Piece period_of_year() {
  // A MPERIODO of "221T" gives "1T".
  return computed_text(std::string(kBoxPeriod), 2,
                       [](const RecordContext&) { return rt::substr(rt::globals().text("MPERIODO"), 3, 2); });
}

void PrinterSink::write(std::string_view bytes) {
  rt::Variables& vars = rt::globals();
  const int column = static_cast<int>(vars.number("MCOL"));
  // Writes on the printer's current line at MCOL and advances MCOL by the bytes written, so
  // consecutive writes continue one after another on that line.
  rt::printer().move_to(rt::printer().line(), column);
  rt::printer().write(bytes);
  vars.set("MCOL", column + static_cast<int>(bytes.size()));
}

void PrinterSink::end_line() {
  // The next record starts at column 0 of the following line, with MCOL reset to match.
  rt::printer().move_to(rt::printer().line() + 1, 0);
  rt::globals().set("MCOL", 0);
}

void render_pieces(std::string_view model, const std::vector<Piece>& pieces, const RecordContext& context,
                   std::string& bytes) {
  for (const Piece& p : pieces) {
    // The growth of bytes across each piece is measured; on a mismatch the exception is thrown
    // with the piece's bytes already appended, so the caller's string is left partly built.
    const std::size_t before = bytes.size();
    p.render(context, bytes);
    if (bytes.size() - before != p.width)
      throw std::logic_error("record of model " + std::string(model) + ": box " + p.name + " rendered " +
                             std::to_string(bytes.size() - before) + " characters for " + std::to_string(p.width));
  }
}

void render_record(const RecordLayout& layout, const RecordContext& context, RecordSink& sink) {
  // Rendered whole before anything is written, so that a failure leaves nothing half-written.
  std::string bytes = aux_block(layout.aux_version);
  // The reservation counts every page, including those whose condition will skip them.
  std::size_t longest = bytes.size();
  for (const Page& page : layout.pages) longest += page.length;
  bytes.reserve(longest);
  for (const Page& page : layout.pages)
    if (!page.present || page.present(context)) render_pieces(layout.model, page.pieces, context, bytes);
  sink.write(bytes);
}

std::string render_record(const RecordLayout& layout, const RecordContext& context) {
  StringSink sink;
  render_record(layout, context, sink);
  return sink.bytes();
}

PageRecordLayout describe_pieces(std::string_view model, std::size_t length, const std::vector<Piece>& pieces) {
  // The name form defaults to 30/30 and takes the form of the last Name piece. Offsets are running
  // sums from 0, so widths 9, 1 and 80 give offsets 0, 9 and 10; length is passed through without
  // being checked against the sum.
  PageRecordLayout out{std::string(model), length, NameForm::Split30x30, {}};
  std::size_t offset = 0;
  for (const Piece& p : pieces) {
    if (p.kind == BoxKind::Name) out.name_form = p.name_form;
    out.boxes.push_back({offset, p.width, p.kind, p.name});
    offset += p.width;
  }
  return out;
}

PageRecordLayout describe_page(const RecordLayout& layout, std::size_t page) {
  // at throws std::out_of_range for a page number past the last page.
  const Page& described = layout.pages.at(page);
  return describe_pieces(layout.model, described.length, described.pieces);
}

}  // namespace taxelia
