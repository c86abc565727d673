#pragma once
// Fields of a dBASE III record and the conversion between their stored bytes and values.
//   C  text of 1..254 CP850 bytes, stored as is, padded with blanks
//   N  number right-aligned in its width with a fixed count of decimals ("  123.45")
//   D  date as "YYYYMMDD", eight blanks when empty
//   L  logical "T" or "F" ("?" or blank read as false)
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/value/value.h"

namespace rt {

// A field as a structure lists it.
struct FieldSpec {
  std::string name;  // up to 10 characters: letters, digits and '_'
  char type = 'C';   // 'C', 'N', 'D' or 'L'
  std::size_t length = 1;
  int decimals = 0;
  bool operator==(const FieldSpec&) const = default;
};

// A field of an open table: its definition and where its bytes are in the record (the deletion
// mark is byte 0, so the first field is at offset 1).
struct Field : FieldSpec {
  std::size_t offset = 0;
};

// Whether the stored byte of a logical reads as true ("T" or "Y", either case).
inline bool logical_mark(char c) { return c == 'T' || c == 't' || c == 'Y' || c == 'y'; }

// Empty when the field description is sound, otherwise why not ("field NUMERO: width 0").
std::string check_field(const FieldSpec& spec);

// The value of a field's bytes: text as stored (trailing blanks kept), a number (0 when
// blank), a date (empty when blank or not a date), a logical.
Value decode_field(const Field& field, std::string_view bytes);

// Writes the stored form of value into out (field.length bytes). Texts are cut or padded to
// the width. A value of another type than the field, or a number that does not fit the
// width with the field's decimals, throws TableError prefixed with `where`; out is then
// left as it was.
void encode_field(const Field& field, const Value& value, char* out, std::string_view where);

}  // namespace rt
