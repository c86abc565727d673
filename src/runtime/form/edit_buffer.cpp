/*
 * Edits one field in place. The constructor turns the value's type and picture into one slot and
 * one part number per position, plus the starting text. Each key method then moves cursor_ across
 * editable slots or rewrites text_. Numbers carry more state: clear_ and overflow_ make the first
 * change blank the field through start_edit, point_ splits the integer part from the decimals, and
 * refresh puts the thousands separators back after every change. value() turns text_ back into a
 * Value of the initial type, but only once edited_ is set.
 */
#include "runtime/form/edit_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "runtime/form/picture.h"
#include "runtime/text/strings.h"
#include "runtime/value/date.h"

namespace rt {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '-' || c == '+'; }

}  // namespace

EditBuffer::EditBuffer(Value initial, std::string_view picture, bool insert_mode)
    : initial_(std::move(initial)), insert_(insert_mode) {
  const auto slot_of_letter = [](char c) {
    switch (c) {
      case '9': return Slot::Digit;
      case '#': return Slot::DigitOrSign;
      case '!': return Slot::Upper;
      default: return Slot::Literal;
    }
  };
  switch (initial_.type()) {
    case Value::Type::Text:
      text_ = transform(initial_, picture);
      for (std::size_t i = 0; i < text_.size(); ++i)
        slots_.push_back(picture.empty() ? Slot::Any : slot_of_letter(picture[i]));
      break;
    case Value::Type::Number:
      mask_ = number_mask(initial_.number(), picture);
      text_ = transform(initial_, mask_);
      // find gives npos when the mask has no point; min turns that into the width, so every
      // position then counts as integer part.
      point_ = std::min(mask_.find('.'), mask_.size());
      for (std::size_t i = 0; i < mask_.size(); ++i) {
        // A comma is a thousands separator only before the point; after it, it stays a plain
        // literal.
        const bool separator = mask_[i] == ',' && i < point_;
        slots_.push_back(is_digit_slot(mask_[i]) ? slot_of_letter(mask_[i])
                         : separator            ? Slot::Separator
                                                : Slot::Literal);
      }
      // A number starts with clear_ set, so the first change blanks it; overflow_ marks a value
      // shown as asterisks, which start_edit also blanks.
      clear_ = true;
      overflow_ = text_.find('*') != std::string::npos;
      break;
    case Value::Type::Date:
      text_ = format_date(initial_.date());
      for (const char c : date_format()) slots_.push_back(c == 'd' || c == 'm' || c == 'y' ? Slot::Digit : Slot::Literal);
      break;
    case Value::Type::Logical:
      text_ = transform(initial_, picture);
      slots_.push_back(Slot::Logical);
      break;
    case Value::Type::Nil:
    case Value::Type::Array:
      throw std::invalid_argument(std::string("a ") + type_name(initial_.type()) + " value cannot be edited");
  }
  // Parts: a number has its integer and decimal parts; elsewhere every literal ends a part.
  int part = 0;
  // Example for a date laid out dd-mm-yy: the parts are 0,0,1,1,1,2,2,2. Each literal opens the
  // next part, but rest_of_part skips it because it is not editable.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (initial_.is_number())
      part = i < point_ ? 0 : 1;
    else if (slots_[i] == Slot::Literal)
      ++part;
    part_.push_back(part);
  }
  // A field with no editable position leaves the cursor at 0.
  cursor_ = first_editable().value_or(0);
}

bool EditBuffer::editable(std::size_t i) const {
  return i < slots_.size() && slots_[i] != Slot::Literal && slots_[i] != Slot::Separator;
}

std::optional<std::size_t> EditBuffer::next_editable(std::size_t from) const {
  for (auto i = from + 1; i < slots_.size(); ++i)
    if (editable(i)) return i;
  return std::nullopt;
}

std::optional<std::size_t> EditBuffer::previous_editable(std::size_t from) const {
  // The index drops before each test, so `from` itself is never returned; a `from` past the end
  // scans from the last position.
  for (auto i = std::min(from, slots_.size()); i-- > 0;)
    if (editable(i)) return i;
  return std::nullopt;
}

std::optional<std::size_t> EditBuffer::first_editable() const {
  return editable(0) ? std::optional<std::size_t>(0) : next_editable(0);
}

std::vector<std::size_t> EditBuffer::rest_of_part(std::size_t i) const {
  std::vector<std::size_t> positions;
  // Stops at the first position of another part, so shifting never crosses a literal or the
  // decimal point.
  for (auto j = i; j < slots_.size() && part_[j] == part_[i]; ++j)
    if (editable(j)) positions.push_back(j);
  return positions;
}

std::optional<char> EditBuffer::accept(Slot slot, char c) const {
  switch (slot) {
    case Slot::Digit:
      // In a plain Digit slot a sign is accepted only for numbers; in a date it is refused.
      if (is_digit(c) || (initial_.is_number() && is_sign(c))) return c;
      break;
    case Slot::DigitOrSign:
      if (is_digit(c) || is_sign(c) || c == ' ') return c;
      break;
    // Any character is accepted here, converted to upper case in CP850.
    case Slot::Upper: return upper_cp850(std::string_view(&c, 1)).front();
    case Slot::Any: return c;
    case Slot::Logical:
      switch (c) {
        case 'T': case 't': case 'Y': case 'y': return 'T';
        case 'F': case 'f': case 'N': case 'n': return 'F';
        default: break;
      }
      break;
    case Slot::Literal:
    case Slot::Separator: break;
  }
  return std::nullopt;
}

EditBuffer::Typed EditBuffer::type(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Control bytes and DEL are refused before anything else.
  if (byte < 32 || byte == 127) return {false, false};
  // The point is handled before the cursor's slot is checked, so it works from any position of a
  // number.
  if (initial_.is_number() && c == '.') return {to_decimals(), false};
  if (!editable(cursor_)) return {false, false};
  const auto typed = accept(slots_[cursor_], c);
  if (!typed) return {false, false};

  // This must run before the write, so a number still to be cleared, or showing asterisks, is
  // blanked first and then takes the typed character.
  start_edit();
  if (insert_) {
    const auto rest = rest_of_part(cursor_);
    // Shifting would drop the part's last character, so the key is refused unless that position is
    // blank. Example: with the part "12 " and the cursor on its first position, typing 3 gives
    // "312".
    if (text_[rest.back()] != ' ') return {false, false, true};  // no room to shift into
    for (auto k = rest.size() - 1; k > 0; --k) text_[rest[k]] = text_[rest[k - 1]];
  }
  text_[cursor_] = *typed;
  edited_ = true;
  refresh();
  if (const auto next = next_editable(cursor_)) {
    cursor_ = *next;
    typed_out_ = false;
    return {true, false};
  }
  // No editable position follows, so the cursor stays on the last one and typed_out_ records that
  // it was filled.
  typed_out_ = true;
  return {true, true};
}

void EditBuffer::left() {
  // Any cursor move cancels clear_, so typing after moving edits the number instead of blanking
  // it.
  clear_ = typed_out_ = false;
  if (const auto i = previous_editable(cursor_)) cursor_ = *i;
}

void EditBuffer::right() {
  clear_ = typed_out_ = false;
  if (const auto i = next_editable(cursor_)) cursor_ = *i;
}

void EditBuffer::home() {
  clear_ = typed_out_ = false;
  cursor_ = first_editable().value_or(0);
}

void EditBuffer::end() {
  clear_ = typed_out_ = false;
  std::optional<std::size_t> last;
  for (std::size_t i = 0; i < text_.size(); ++i)
    if (editable(i) && text_[i] != ' ') last = i;
  if (!last) {
    home();
    return;
  }
  // The cursor goes one position past the last non-blank editable position, or stays on it when
  // that is the field's last.
  cursor_ = next_editable(*last).value_or(*last);
}

void EditBuffer::refused() {
  typed_out_ = editable(cursor_) && !next_editable(cursor_);
}

void EditBuffer::del() {
  clear_ = typed_out_ = false;
  if (!editable(cursor_)) return;
  start_edit();
  const auto rest = rest_of_part(cursor_);
  // The rest of the part closes up to the left, and its last position becomes blank.
  for (std::size_t k = 0; k + 1 < rest.size(); ++k) text_[rest[k]] = text_[rest[k + 1]];
  text_[rest.back()] = ' ';
  edited_ = true;
  refresh();
}

void EditBuffer::backspace() {
  // Once the last position has been typed, the cursor still sits on it, so Backspace deletes it in
  // place instead of first moving left.
  if (!typed_out_) {
    clear_ = false;
    const auto i = previous_editable(cursor_);
    if (!i) return;
    cursor_ = *i;
  }
  del();
}

std::optional<Value> EditBuffer::value() const {
  if (!edited_) return initial_;
  switch (initial_.type()) {
    case Value::Type::Text: {
      const std::string& original = initial_.text();
      // A field narrower than the original text keeps the text's tail beyond the field unchanged.
      return Value(original.size() > text_.size() ? text_ + original.substr(text_.size()) : text_);
    }
    case Value::Type::Number: return Value(number_value());
    case Value::Type::Date:
      if (const auto date = parse_date(text_)) return Value(*date);
      return std::nullopt;
    case Value::Type::Logical: return Value(text_ == "T");
    case Value::Type::Nil:
    case Value::Type::Array: break;
  }
  return initial_;
}

bool EditBuffer::changed() const {
  if (!edited_) return false;
  const auto now = value();
  // An impossible date (nullopt) counts as a change.
  return !now || !(*now == initial_);
}

void EditBuffer::start_edit() {
  if (clear_ || overflow_) blank_number();
  clear_ = overflow_ = false;
}

// The point key: the integer part typed so far is laid out right-aligned and the cursor goes
// to the first decimal. Refused when the mask has no decimals.
bool EditBuffer::to_decimals() {
  const auto first_decimal = next_editable(point_);
  // This is refused when the point is at the width (the mask has no decimals) or no editable
  // position follows it.
  if (point_ >= text_.size() || !first_decimal) return false;
  start_edit();
  const NumberParts parts = number_parts();
  // If layout_number gives nothing, text_ keeps the digits where they were typed.
  if (const auto laid = layout_number(mask_, parts.negative, parts.whole, parts.fraction)) text_ = *laid;
  cursor_ = *first_decimal;
  typed_out_ = false;
  edited_ = true;
  return true;
}

void EditBuffer::blank_number() {
  for (std::size_t i = 0; i < text_.size(); ++i)
    if (slots_[i] != Slot::Literal) text_[i] = ' ';
}

// The sign and digits of the number in the field: integer digits in order, blanks skipped;
// decimals by position, a blank reading as 0.
EditBuffer::NumberParts EditBuffer::number_parts() const {
  NumberParts parts;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (slots_[i] == Slot::Literal) continue;
    const char c = text_[i];
    if (c == '-') parts.negative = true;
    if (i < point_) {
      if (is_digit(c)) parts.whole.push_back(c);
    } else {
      // Decimals count by position, so the decimals "5 " read as "50".
      parts.fraction.push_back(is_digit(c) ? c : '0');
    }
  }
  return parts;
}

double EditBuffer::number_value() const {
  const NumberParts parts = number_parts();
  std::string digits = parts.whole.empty() ? "0" : parts.whole;
  if (!parts.fraction.empty()) digits += "." + parts.fraction;
  const double magnitude = std::strtod(digits.c_str(), nullptr);
  // A lone "-" or a zero amount gives 0, never -0.
  return parts.negative && magnitude != 0 ? -magnitude : magnitude;
}

void EditBuffer::refresh() {
  if (initial_.is_number()) show_separators(text_, mask_);
}

}  // namespace rt
