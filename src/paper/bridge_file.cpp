/*
 * Turns a bridge file into a PaperReturn: read_bridge_file refuses a missing, unreadable or
 * wrongly sized file, and decode_bridge has a Decoder walk the model's page-record boxes. Each
 * mismatch becomes a CP850 reason in BridgeReading::errors instead of an exception, and decoding
 * goes on past most of them, so one reading can list several faults together. Texts are converted
 * from ISO-8859-1 and trimmed, numbers are read with their "N" sign, and the declarant's name is
 * joined into one line last.
 */
#include "paper/bridge_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "shell/tax_id_rules.h"

namespace taxelia {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kAuxOpen = "<AUX>";
constexpr std::string_view kAuxClose = "</AUX>";

// The record's texts are ISO-8859-1 (its Ñ, Ç and acute accent); the printed page is CP850 as
// everything else the office prints.
std::string latin1_to_cp850(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Below 0x80 both code pages agree; above it a Latin-1 byte equals its Unicode code point, so
    // it can go straight to the Unicode-to-CP850 table.
    out += byte < 0x80 ? c : static_cast<char>(rt::unicode_to_cp850(byte));
  }
  return out;
}

std::string quoted(std::string_view text) { return "\"" + latin1_to_cp850(text) + "\""; }

// A count or an amount as written: digits, or "N" and digits for a negative value.
std::optional<std::int64_t> record_number(std::string_view field) {
  // "N" alone or any non-digit gives nullopt, so the caller reports the box; "N0012" gives -12.
  const bool negative = field.starts_with('N');
  if (negative) field.remove_prefix(1);
  if (field.empty() || !std::ranges::all_of(field, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::int64_t n = 0;
  for (const char c : field) n = n * 10 + (c - '0');
  return negative ? -n : n;
}

// How a reason names a box: its printed label when the model shows it, else its name.
std::string box_title(const PaperModel& model, std::string_view box) {
  const auto shown = std::ranges::find(model.boxes, box, &PaperBox::box);
  return shown == model.boxes.end() ? rt::cp("Casilla ") + std::string(box) : rt::cp(shown->label);
}

class Decoder {
 public:
  Decoder(std::string_view bytes, const PaperModel& model) : bytes_(bytes), model_(model) {}

  BridgeReading run() {
    // The length is checked first and the run stops there, because every later substr offset
    // assumes a whole record.
    const std::size_t expected = bridge_length(model_);
    if (bytes_.size() != expected) {
      reading_.errors.push_back(length_reason(bytes_.size(), expected));
      return reading_;
    }
    // A wrong prefix is recorded but decoding goes on, so tags and numbers are still checked and
    // reported with it.
    if (!bytes_.starts_with(model_.prefix))
      fail(rt::cp("El fichero puente no empieza por ") + quoted(model_.prefix) + ".");
    const std::size_t aux = model_.prefix.size();
    expect_tag(aux, kAuxOpen);
    // The closing tag fills the block's last characters: with the 311-character block and the
    // 6-character "</AUX>", it starts at aux + 305.
    expect_tag(aux + kAuxBlockLength - kAuxClose.size(), kAuxClose);
    const std::size_t page = aux + kAuxBlockLength;
    std::string raw_name;
    for (const RecordBox& box : model_.layout.boxes) {
      const std::string_view field = bytes_.substr(page + box.offset, box.width);
      switch (box.kind) {
        case BoxKind::Tag: expect_tag(page + box.offset, box.name); break;
        case BoxKind::Filler: break;
        case BoxKind::Text: put(box.name, {BoxKind::Text, rt::rtrim(latin1_to_cp850(field))}); break;
        // The name is held raw until the loop ends, because splitting it back depends on the NIF
        // box, which may come after it in the record.
        case BoxKind::Name: raw_name = latin1_to_cp850(field); break;
        case BoxKind::Count:
        case BoxKind::Amount: put_number(box, page + box.offset, field); break;
      }
    }
    const auto nif = reading_.paper_return.boxes.find(kBoxNif);
    put(std::string(kBoxName),
        {BoxKind::Name, read_declarant_name(nif == reading_.paper_return.boxes.end() ? "" : nif->second.text,
                                            raw_name, model_.layout.name_form)});
    return reading_;
  }

  // Static so that read_bridge_file gives the same reason when it refuses a file by its size,
  // before reading it.
  static std::string length_reason(std::uintmax_t size, std::size_t expected) {
    return rt::cp("El fichero puente tiene " + std::to_string(size) + " caracteres y debe tener " +
                  std::to_string(expected) + ".");
  }

 private:
  void fail(std::string reason) { reading_.errors.push_back(std::move(reason)); }
  void put(const std::string& name, BoxValue value) { reading_.paper_return.boxes[name] = std::move(value); }

  void expect_tag(std::size_t at, std::string_view tag) {
    if (bytes_.substr(at, tag.size()) != tag)
      fail(rt::cp("Falta la etiqueta ") + quoted(tag) + rt::cp(" en la posición " + std::to_string(at + 1) + "."));
  }

  void put_number(const RecordBox& box, std::size_t at, std::string_view field) {
    const auto number = record_number(field);
    if (!number) {
      fail(box_title(model_, box.name) + rt::cp(" (posición " + std::to_string(at + 1) + "): ") + quoted(field) +
           rt::cp(" no es un número."));
      return;
    }
    put(box.name, {box.kind, {}, *number});
  }

  std::string_view bytes_;
  const PaperModel& model_;
  BridgeReading reading_;
};

}  // namespace

const BoxValue& PaperReturn::at(std::string_view box) const {
  const auto found = boxes.find(box);
  if (found == boxes.end()) throw std::out_of_range("the return has no box " + std::string(box));
  return found->second;
}

std::size_t bridge_length(const PaperModel& model) {
  return model.prefix.size() + kAuxBlockLength + model.layout.length;
}

BridgeReading decode_bridge(std::string_view bytes, const PaperModel& model) { return Decoder(bytes, model).run(); }

BridgeReading read_bridge_file(const fs::path& file, const PaperModel& model) {
  const std::string name = file.filename().string();
  const auto refused = [](std::string reason) {
    BridgeReading reading;
    reading.errors.push_back(std::move(reason));
    return reading;
  };
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return refused(rt::cp("No existe el fichero puente " + name + "."));
  const std::uintmax_t size = fs::file_size(file, ec);
  // When file_size fails the size check is skipped, and the set ec refuses the file as unreadable
  // just below.
  if (!ec && size != bridge_length(model)) return refused(Decoder::length_reason(size, bridge_length(model)));
  std::ifstream in(file, std::ios::binary);
  if (ec || !in.is_open()) return refused(rt::cp("No se puede leer el fichero puente " + name + "."));
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  return decode_bridge(bytes, model);
}

std::string read_declarant_name(std::string_view nif, std::string_view field, NameForm form) {
  const auto [first_width, second_width] = name_widths(form);
  const std::string first = rt::rtrim(rt::substr(field, 1, first_width));
  const std::string second = rt::rtrim(rt::substr(field, first_width + 1, second_width));
  if (form == NameForm::Whole) return first;
  // Natural persons were written as surnames and then first name, so they are joined in that
  // order; a name with no blank went wholly into the second part and comes back alone.
  if (is_natural_person_id(nif)) {
    if (first.empty()) return second;
    return second.empty() ? first : first + " " + second;
  }
  // A long entity name had its end moved to the second part behind a "-"; for example, a second
  // part "-RURAL" gives the first part, a blank and "RURAL".
  if (second.starts_with('-')) return first + " " + second.substr(1);
  constexpr std::size_t kWholeName = 60;
  // Otherwise the entity name lies in the first 60 characters, across both parts in the 30/30
  // form, so it is read whole rather than joined.
  return rt::rtrim(rt::substr(field, 1, kWholeName));
}

}  // namespace taxelia
