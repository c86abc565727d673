#pragma once
// Key expressions of index files, as the system writes them: field names joined with '+',
// str(field [, width [, decimals]]), upper(expression) and dtos(field). Names and functions
// are case-insensitive. A key is text of a fixed length:
//   text field        its bytes
//   numeric field     STR at the field's width and decimals (also str(field) without width)
//   date field        "YYYYMMDD" (dtos)
//   logical field     "T" or "F"
// Only text terms can be joined with '+'; a numeric, date or logical field stands alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/field.h"
#include "runtime/value/value.h"

namespace rt {

class KeyExpr {
 public:
  // Compiles text against the fields of a table; a bad expression throws TableError
  // prefixed with `where` (the index file's name).
  KeyExpr(std::string_view text, const std::vector<Field>& fields, std::string_view where);

  const std::string& text() const { return text_; }
  // The expression written out in full ("PERIODO+MODELO+STR(EMPRESA,3,0)"): two texts
  // with the same canonical form give the same keys.
  const std::string& canonical() const { return canonical_; }
  std::size_t length() const { return length_; }
  // A fingerprint of the canonical form and of the places and widths of the fields it
  // reads, to notice an index built for another structure.
  std::uint32_t signature() const { return signature_; }

  // The key of a record's bytes, written into out (length() bytes).
  void evaluate(std::string_view record, char* out) const;
  std::string evaluate(std::string_view record) const;
  bool uses_field(std::size_t field_index) const;

  // The key text a seek value stands for: a text as it is; a number or a date only when the
  // whole key is one numeric or date term (formatted as that term). Otherwise TableError.
  std::string seek_key(const Value& value) const;

 private:
  enum class Kind { Text, Number, Date, Logical };
  struct Part {
    Kind kind;
    std::size_t field;  // index in the table's fields
    std::size_t offset, field_length;
    std::size_t width;  // bytes this part adds to the key
    int decimals;       // numbers: decimals written
    bool upper;
  };
  class Parser;

  std::string text_, canonical_;
  std::vector<Part> parts_;
  std::size_t length_ = 0;
  std::uint32_t signature_ = 0;
  std::string where_;
};

}  // namespace rt
