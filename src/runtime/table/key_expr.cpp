/*
 * Compiles an index key expression into a list of parts, each reading one field's bytes at a fixed
 * offset and adding a fixed width to the key. The nested Parser walks the text once and appends
 * parts and the canonical form straight into the KeyExpr. The constructor then checks the summed
 * width and hashes the canonical form, together with each part's offset, field length and
 * decimals, into the signature. evaluate writes the parts one after another, and seek_key turns a
 * search value into key text.
 */
#include "runtime/table/key_expr.h"

#include <cctype>
#include <cstring>

#include "runtime/table/error.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"

namespace rt {

// Recursive descent over: expr := term { '+' term }
//                        term := NAME | STR '(' NAME [ ',' INT [ ',' INT ] ] ')'
//                              | UPPER '(' expr ')' | DTOS '(' NAME ')'
class KeyExpr::Parser {
 public:
  Parser(std::string_view text, const std::vector<Field>& fields, KeyExpr& out)
      : text_(text), fields_(fields), out_(out) {}

  void parse() {
    // This consumes as much as the grammar allows; anything left over, such as a second name
    // without '+', fails here naming the first leftover character.
    expression(false);
    if (!at_end()) fail("unexpected '" + std::string(1, text_[pos_]) + "'");
  }

 private:
  // A single term may be of any type; joined terms must all be texts.
  void expression(bool upper) {
    std::size_t terms = 0;
    // Marks where this expression's parts begin, so the join check covers only parts added here,
    // including those nested inside upper().
    const std::size_t first_part = out_.parts_.size();
    do {
      // Terms are joined with a bare '+': "a + b" becomes "A+B" in the canonical form.
      if (terms > 0) out_.canonical_ += '+';
      term(upper);
      ++terms;
    } while (accept('+'));
    if (terms > 1)
      for (std::size_t i = first_part; i < out_.parts_.size(); ++i)
        if (!text_part_[i]) fail("only texts can be joined with '+'");
  }

  void term(bool upper) {
    const std::string name = identifier();
    if (!accept('(')) {
      // A name without '(' is a bare field, kept in the canonical form upper-cased as identifier
      // returns it.
      add_field(field(name), upper);
      out_.canonical_ += name;
      return;
    }
    if (name == "STR") {
      const std::size_t f = field(identifier());
      const Field& fd = fields_[f];
      if (fd.type != 'N') fail("str() needs a numeric field: " + fd.name);
      // Without a width, str() takes the field's own length and decimals: str(EMPRESA) on a 3-wide
      // field with 0 decimals canonicalises as STR(EMPRESA,3,0), the same as writing those
      // numbers.
      std::size_t width = fd.length;
      int decimals = fd.decimals;
      if (accept(',')) {
        width = integer(1, 20);
        // A width given without decimals means 0 decimals, not the field's: str(X,5) is
        // STR(X,5,0).
        decimals = accept(',') ? static_cast<int>(integer(0, 15)) : 0;
      }
      expect(')');
      // str() output counts as text, so it may be joined; it adds the chosen width to the key, not
      // the field length.
      add(Part{Kind::Number, f, fd.offset, fd.length, width, decimals, upper}, true);
      out_.canonical_ += "STR(" + fd.name + "," + std::to_string(width) + "," + std::to_string(decimals) + ")";
    } else if (name == "UPPER") {
      out_.canonical_ += "UPPER(";
      const std::size_t first_part = out_.parts_.size();
      // Passing true makes every part inside upper-case its bytes at evaluation; the loop after it
      // rejects a bare number, date or logical field inside.
      expression(true);
      for (std::size_t i = first_part; i < out_.parts_.size(); ++i)
        if (!text_part_[i]) fail("upper() needs a text");
      expect(')');
      out_.canonical_ += ")";
    } else if (name == "DTOS") {
      const std::size_t f = field(identifier());
      if (fields_[f].type != 'D') fail("dtos() needs a date field: " + fields_[f].name);
      expect(')');
      // A date part reads 8 bytes from the field and adds 8 to the key.
      add(Part{Kind::Date, f, fields_[f].offset, 8, 8, 0, upper}, true);
      out_.canonical_ += "DTOS(" + fields_[f].name + ")";
    } else {
      fail("unknown function " + name + "()");
    }
  }

  // A field named alone: text, or a number, date or logical that must stand alone.
  void add_field(std::size_t f, bool upper) {
    const Field& fd = fields_[f];
    // Any type other than N, D or L is taken as text.
    const Kind kind = fd.type == 'N' ? Kind::Number : fd.type == 'D' ? Kind::Date : fd.type == 'L' ? Kind::Logical : Kind::Text;
    add(Part{kind, f, fd.offset, fd.length, fd.length, fd.decimals, upper}, kind == Kind::Text);
  }

  void add(Part part, bool is_text) {
    // length_ sums every part's width; evaluate writes exactly this many bytes.
    out_.length_ += part.width;
    out_.parts_.push_back(part);
    text_part_.push_back(is_text);
  }

  std::size_t field(const std::string& name) const {
    // The name arrives upper-cased from identifier and is compared exactly with the stored field
    // names.
    for (std::size_t i = 0; i < fields_.size(); ++i)
      if (fields_[i].name == name) return i;
    fail("no field " + name);
  }

  std::string identifier() {
    skip_blanks();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) ++pos_;
    if (start == pos_) fail("a field name was expected");
    return upper(text_.substr(start, pos_ - start));
  }

  std::size_t integer(std::size_t low, std::size_t high) {
    skip_blanks();
    std::size_t value = 0;
    const std::size_t start = pos_;
    // Reading stops once value passes high, so a long run of digits cannot overflow: "123" against
    // 20 stops at 123 and then fails.
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])) && value <= high)
      value = value * 10 + static_cast<std::size_t>(text_[pos_++] - '0');
    if (start == pos_ || value < low || value > high) fail("a number from " + std::to_string(low) + " to " + std::to_string(high) + " was expected");
    return value;
  }

  bool accept(char c) {
    skip_blanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!accept(c)) fail(std::string("'") + c + "' was expected");
  }
  void skip_blanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool at_end() {
    skip_blanks();
    return pos_ == text_.size();
  }
  [[noreturn]] void fail(const std::string& why) const {
    throw TableError(out_.where_ + ": key \"" + std::string(text_) + "\": " + why);
  }

  std::string_view text_;
  const std::vector<Field>& fields_;
  KeyExpr& out_;
  std::vector<bool> text_part_;  // per part: whether it gives text (str, dtos, a text field)
  std::size_t pos_ = 0;
};

KeyExpr::KeyExpr(std::string_view text, const std::vector<Field>& fields, std::string_view where)
    : text_(text), where_(where) {
  Parser(text, fields, *this).parse();
  // The 240 limit applies to the summed widths of all parts.
  if (length_ > 240) throw TableError(where_ + ": key \"" + text_ + "\" is longer than 240");
  std::uint32_t h = 2166136261u;  // FNV-1a
  const auto mix = [&h](std::uint64_t v) {
    // Each value is fed as 8 bytes from low to high, so a character adds seven zero bytes as well.
    for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ static_cast<std::uint32_t>(v & 0xFF)) * 16777619u;
  };
  for (const char c : canonical_) mix(static_cast<unsigned char>(c));
  for (const auto& p : parts_) {
    mix(p.offset);
    mix(p.field_length);
    // Decimals come from the field, not the part; a width or decimals given to str() reach the
    // hash through the canonical form.
    mix(static_cast<std::uint64_t>(fields[p.field].decimals));
  }
  signature_ = h;
}

void KeyExpr::evaluate(std::string_view record, char* out) const {
  for (const auto& p : parts_) {
    // record must hold the whole record laid out as the fields describe.
    const std::string_view bytes = record.substr(p.offset, p.field_length);
    switch (p.kind) {
      case Kind::Text:
      case Kind::Date:
        std::memcpy(out, bytes.data(), p.width);
        break;
      case Kind::Number:
        // The number is written right into the key at the part's width and decimals.
        str_into(val(bytes), static_cast<int>(p.width), p.decimals, out);
        break;
      case Kind::Logical:
        *out = logical_mark(bytes[0]) ? 'T' : 'F';
        break;
    }
    // Only ASCII a to z are raised; other bytes stay as they are.
    if (p.upper)
      for (char* c = out; c != out + p.width; ++c)
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    out += p.width;
  }
}

std::string KeyExpr::evaluate(std::string_view record) const {
  // The key starts as length_ spaces and is then overwritten part by part.
  std::string key(length_, ' ');
  evaluate(record, key.data());
  return key;
}

bool KeyExpr::uses_field(std::size_t field_index) const {
  for (const auto& p : parts_)
    if (p.field == field_index) return true;
  return false;
}

std::string KeyExpr::seek_key(const Value& value) const {
  // A text is returned unchanged, not padded or upper-cased.
  if (value.is_text()) return value.text();
  // A key of several parts counts as text, so it accepts only text values.
  const Kind lone = parts_.size() == 1 ? parts_[0].kind : Kind::Text;
  if (value.is_number() && lone == Kind::Number)
    return str(value.number(), static_cast<int>(parts_[0].width), parts_[0].decimals);
  if (value.is_date() && lone == Kind::Date) return dtos(value.date());
  throw TableError(where_ + ": a " + type_name(value.type()) + " cannot be sought in key \"" + text_ + "\"");
}

}  // namespace rt
