#pragma once
// The field output routine every return is written with, and the two text conversions of the
// agency's electronic records.
//
// F_IMPP writes one value in one of two modes, chosen by the print option MOPCION:
//   electronic record mode (MOPCION "5", "6", "7" or "9": magnetic media, internet files,
//   plain-paper preparation, direct output): the value becomes one fixed-width field written on
//   printer line 0 at column MCOL, and MCOL advances by the field's width, so the fields of a
//   record follow each other with nothing between them;
//   paper mode (any other option, the certificates): the value is printed at its row and column
//   of the pre-printed form.
// Both modes write through rt::printer(), which the caller has pointed at a print file or the
// port.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/value/value.h"
#include "shell/model_catalogue.h"

namespace taxelia {

// The optional part of a field. Every output routine of a model passes its fields in the same
// order (width, include, alphabetic), and which of them are given changes the meaning, not only
// their values; std::optional keeps "not given" apart from any value, and designated
// initializers keep a call readable: F_IMPP(0, 0, 0, MNOMBRE, {.width = 40, .alphabetic = true}).
struct FieldOptions {
  // Electronic record mode: the field's width. For a number it also says the value is a plain
  // count (or a rate already scaled by the caller) written as it is; without it a number is an
  // amount in euros, written in cents with the amount width of the model MMODELO (its catalogue
  // entry's; 13 for a model not catalogued), and a text keeps its own length.
  // Paper mode: a number given a width prints with "99999,999.99" at the column itself, one
  // without it with "99,999,999.99" one column further left.
  std::optional<int> width = std::nullopt;
  // Given as false without `alphabetic`, the field is left out of the electronic record
  // (nothing written, MCOL unchanged) and still printed on paper. Once `alphabetic` is given too
  // it has no effect: fields that choose their conversion are always written.
  std::optional<bool> include = std::nullopt;
  // A text of an electronic record goes through F_ALFABET (names of natural persons) when this
  // is true, through F_ALFANUM when it is false or not given.
  std::optional<bool> alphabetic = std::nullopt;
};

// Writes one value (number, text or date) as described above; row and col are the 1-based place
// on the paper form, alt_row is carried by every caller and used by neither mode. Always true.
// Throws std::invalid_argument for another kind of value or a negative width, and
// std::logic_error when MOPCION, MMODELO or MCOL (electronic record mode) does not exist.
bool F_IMPP(int row, int alt_row, int col, const rt::Value& value, const FieldOptions& options = {});

// The characters one value takes in an electronic record (the record mode of F_IMPP), given
// how the record writes its amounts.
std::string record_field(const rt::Value& value, const FieldOptions& options, const RecordAmounts& amounts);
// The same characters appended to a record being built.
void append_record_field(std::string& out, const rt::Value& value, const FieldOptions& options,
                         const RecordAmounts& amounts);

// Brings a CP850 text to the characters the agency's records accept: letters a..z upper-cased,
// blanks around it trimmed, then byte for byte (the result has the trimmed text's length):
//   kept: A..Z, 0..9, the signs : ; - . , _ & ' / and blank, and the ISO-8859-1 acute 0xB4;
//   ñ Ñ (CP850 0xA4 0xA5) become the ISO-8859-1 Ñ 0xD1, Ç ç (0x80 0x87) the Ç 0xC7;
//   the accented vowels á é í ó ú à ü (either case) become their plain vowels A E I O U A U;
//   anything else becomes a blank.
std::string F_ALFANUM(std::string_view text);

// The same for names of natural persons: only A..Z, - ' , . blank and 0xB4 are kept, ñ Ñ Ç ç
// become 0xD1 and 0xC7 and the accented vowels plain vowels as above, the CP850 acute accent
// 0xEF becomes 0xB4, and anything else, digits included, becomes a blank.
std::string F_ALFABET(std::string_view text);

}  // namespace taxelia
