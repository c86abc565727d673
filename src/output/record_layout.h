#pragma once
// The record engine: an electronic record declared as data and rendered byte for byte.
//
// A record is the auxiliary block (with its layout version) followed by its pages, each page a
// run of pieces that fill its length exactly; a page may be present only under a condition. A
// piece has a name, a width, a kind and a computation of its value from the declaration being
// written; its width is its own, whatever model is being written. The same tables describe the
// record to a reader (the plain-paper printing), so reading cannot drift from writing.
//
// Records are rendered into a sink: the printer line at MCOL (the field output engine's record
// mode), or a byte string. Files of many records (500-character lines) end each record through
// the sink's end_line.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "output/record_pieces.h"
#include "runtime/table/table.h"
#include "runtime/value/value.h"

namespace taxelia {

class Tally;  // output/list_file.h

// A number no other record context has had, for figures computed once per record.
std::uint64_t next_record_serial();

// What a record is computed from: the declaration and the declarant records, and the print
// option (MOPCION) it is written for. The serial tells one record being written from the next,
// so that a figure several boxes show is computed once.
struct RecordContext {
  const rt::Table& declaration;
  const rt::Table& declarant;
  std::string option;
  std::uint64_t serial = next_record_serial();
  // The detail records written under a declarant record, which it reads; none for other records.
  const Tally* tally = nullptr;
};

// The context of the running program: the declaration current in work area MAREA, the
// declarant current in the declarant area, MOPCION. std::logic_error when a table is missing.
RecordContext current_record_context();

// ---- how a record looks to a reader ----

enum class BoxKind {
  Tag,     // fixed text: the tag itself is the box's name
  Filler,  // blanks
  Text,    // a text as the record conversions leave it (ISO-8859-1), padded with blanks
  Name,    // the declarant's name, kNameLength characters in the name form of the piece
  Count,   // a whole number, zero-filled; "N" and the digits when negative
  Amount,  // an amount in cents, zero-filled; "N" and the digits when negative
};

struct RecordBox {
  std::size_t offset;  // from the page's first character, counting from 0
  std::size_t width;
  BoxKind kind;
  std::string name;  // the declaration's field ("TRADINBAS"), the tag, or one of the names below
};

// The boxes that do not hold one field of the declaration.
inline constexpr std::string_view kBoxTypeLetter = "TIPO";
inline constexpr std::string_view kBoxNif = "NIF";
inline constexpr std::string_view kBoxName = "NOMBRE";
inline constexpr std::string_view kBoxYear = "EJERCICIO";  // "20" and the two-digit year
inline constexpr std::string_view kBoxPeriod = "PERIODO";  // the quarter "1T".."4T" or month "01".."12"
inline constexpr std::string_view kBoxTotal = "TOTAL";
inline constexpr std::string_view kBoxResult = "RESULTADO";
inline constexpr std::string_view kBoxComplementary = "COMPLEMENTARIA";  // "X" or blank
inline constexpr std::string_view kBoxAccount = "CUENTA";

struct PageRecordLayout {
  std::string model;
  std::size_t length;
  NameForm name_form;
  std::vector<RecordBox> boxes;  // in order, covering the page without gaps
};

// ---- how a record is declared ----

struct Piece {
  std::string name;  // the box's name (see RecordBox)
  std::size_t width;
  BoxKind kind;
  // Appends the piece's bytes, exactly `width` of them, to the record being rendered.
  std::function<void(const RecordContext&, std::string& record)> render;
  // Only for the declarant's name: the form it is split in.
  NameForm name_form = NameForm::Split30x30;
  // The piece writes the declaration's field of its name.
  bool from_field = false;
  // The piece writes the sum of its name that the detail records under it added up.
  bool from_tally = false;
};

struct Page {
  std::size_t length;
  std::vector<Piece> pieces;
  std::function<bool(const RecordContext&)> present{};  // empty: always written
};

struct RecordLayout {
  std::string model;
  std::string aux_version;  // the layout version the auxiliary block carries
  std::vector<Page> pages;
};

// Checks that each page's pieces fill its length; a layout that does not is a mistake in its
// model's tables (std::logic_error naming the model and page), which would shift every field
// after it in the agency's reading. Returns the layout.
RecordLayout checked(RecordLayout layout);

// The characters a run of pieces takes.
std::size_t width_of(const std::vector<Piece>& pieces);
// std::logic_error naming the model and the record or page unless the pieces fill `length`.
void check_length(std::string_view model, std::string_view what, const std::vector<Piece>& pieces, std::size_t length);

// ---- pieces ----

Piece tag(std::string text);
Piece filler(std::size_t width);
// The same characters in every record under a box name (a literal, a box of zeros).
Piece constant(std::string name, BoxKind kind, std::string text);
// A text, count or amount field of the declaration, by its name.
Piece text_field(std::string field, std::size_t width);
Piece count_field(std::string field, std::size_t width);
Piece amount_field(std::string field, std::size_t width);
// A computed value written as a text, a count or an amount under a box name.
Piece computed_text(std::string name, std::size_t width, std::function<std::string(const RecordContext&)> value);
Piece computed_amount(std::string name, std::size_t width, std::function<double(const RecordContext&)> value);
Piece computed_count(std::string name, std::size_t width, std::function<double(const RecordContext&)> value);
// Characters computed already converted and of the piece's width, written as they are.
Piece raw_text(std::string name, std::size_t width, std::function<std::string(const RecordContext&)> value);
// The declarant's tax identifier, its name in the given form, "20" + the year, and characters
// 3-4 of MPERIODO (the quarter or month).
Piece declarant_nif(std::size_t width);
Piece declarant_name(NameForm form);
Piece exercise_year();
Piece period_of_year();

// ---- rendering ----

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void write(std::string_view bytes) = 0;
  // Ends one record of a file of records.
  virtual void end_line() = 0;
};

// Writes on printer line 0 from column MCOL and advances MCOL; end_line goes to the next line.
class PrinterSink final : public RecordSink {
 public:
  void write(std::string_view bytes) override;
  void end_line() override;
};

class StringSink final : public RecordSink {
 public:
  void write(std::string_view bytes) override { bytes_ += bytes; }
  void end_line() override { bytes_ += "\r\n"; }
  void reserve(std::size_t bytes) { bytes_.reserve(bytes); }
  const std::string& bytes() const { return bytes_; }
  // The bytes written, taken out of the sink.
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// The auxiliary block and every present page.
void render_record(const RecordLayout& layout, const RecordContext& context, RecordSink& sink);
std::string render_record(const RecordLayout& layout, const RecordContext& context);

// Appends every piece's bytes to `bytes`; std::logic_error naming the model and the box when a
// piece renders other than its width.
void render_pieces(std::string_view model, const std::vector<Piece>& pieces, const RecordContext& context,
                   std::string& bytes);

// Where each box of a run of pieces lies, for a reader.
PageRecordLayout describe_pieces(std::string_view model, std::size_t length, const std::vector<Piece>& pieces);
// Where each box of a page lies, for a reader.
PageRecordLayout describe_page(const RecordLayout& layout, std::size_t page = 0);

// ---- the printed return ----

struct PaperBox {
  std::string_view box;    // the box's name in the page record ("TRADINBAS", "RESULTADO")
  std::string_view label;  // as printed (UTF-8), with the form's box number
};

// The boxes of a model's return printed on plain paper, in the order printed.
struct PaperForm {
  std::vector<PaperBox> boxes;
};

}  // namespace taxelia
