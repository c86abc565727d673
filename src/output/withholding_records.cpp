#include "output/withholding_records.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>

#include "output/field_output.h"
#include "runtime/printer/printer.h"
#include "runtime/table/table.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/tax_id_rules.h"

namespace taxelia {
namespace {

// Layout version of the withholding records and the developer's tax identifier, both carried
// by the auxiliary block.
constexpr std::string_view kLayoutVersion = "1.1";
constexpr std::string_view kDeveloperId = "B10101010";

constexpr int kDeclarantArea = 2;

// ---- the page records as data ----

// Where a piece of a page record takes its characters from.
enum class Source {
  Tag,         // the piece's text, as it is
  Blanks,
  TypeLetter,  // the declaration type letter
  Nif,         // the declarant's tax identifier
  Name,        // the declarant's name in the form of the record
  Year,        // "20" and the year setting MMEMEJER
  Period,      // characters 3-4 of MPERIODO: the quarter or the month
  Count,       // a count field of the declaration, written unscaled
  Amount,      // an amount field of the declaration
  Text,        // a text field of the declaration
  Total,       // the sum of the withholdings
  Result,      // the total minus the earlier return's payment
  Complement,  // "X" when the return complements an earlier one
  Account,     // the bank account for direct debit
};

struct Piece {
  Source source;
  std::size_t width;
  std::string text{};  // the tag, or the name of the declaration's field
};

// The amount that decides the type letter: the result, or (123) the total before what an
// earlier return paid is subtracted.
enum class LetterBasis { Result, Total };

struct PageLayout {
  std::string_view model;
  std::size_t length;
  NameForm name_form;
  LetterBasis letter_basis;
  std::vector<Piece> pieces;
};

constexpr std::size_t kAmountWidth = 17;
constexpr std::string_view kComplement = "INGCOMPLE";  // what an earlier return paid
constexpr std::string_view kAccount = "BANCO";

Piece tag(std::string text) { return {Source::Tag, text.size(), std::move(text)}; }
Piece blanks(std::size_t width) { return {Source::Blanks, width}; }
Piece count(std::string field, std::size_t width) { return {Source::Count, width, std::move(field)}; }
Piece amount(std::string field) { return {Source::Amount, kAmountWidth, std::move(field)}; }

// Positions 1-108 of every page: tag, type letter, declarant, year and period.
std::vector<Piece> heading(std::string_view model) {
  return {tag("<T" + std::string(model) + "01000>"),
          blanks(1),
          {Source::TypeLetter, 1},
          {Source::Nif, 9},
          {Source::Name, kNameLength},
          {Source::Year, 4},
          {Source::Period, 2}};
}

// The end of every page: the result, the mark and receipt number of the return it complements,
// the account, the filler up to the page's length and the closing tag.
std::vector<Piece> closing(std::string_view model, std::size_t blanks_before_account, std::size_t filler) {
  std::vector<Piece> pieces{{Source::Result, kAmountWidth},
                            {Source::Complement, 1},
                            {Source::Text, 13, "NUMEROING"}};
  if (blanks_before_account > 0) pieces.push_back(blanks(blanks_before_account));
  pieces.push_back({Source::Account, kBankAccountLength});
  pieces.push_back(blanks(filler));
  pieces.push_back(tag("</T" + std::string(model) + "01000>"));
  return pieces;
}

void append(std::vector<Piece>& to, std::vector<Piece> pieces) {
  to.insert(to.end(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
}

// A layout whose pieces do not fill its length exactly is a mistake in this file; it would
// shift every field after it in the agency's reading.
PageLayout checked(PageLayout page) {
  const std::size_t sum = std::accumulate(page.pieces.begin(), page.pieces.end(), std::size_t{0},
                                          [](std::size_t n, const Piece& p) { return n + p.width; });
  if (sum != page.length)
    throw std::logic_error("page record of model " + std::string(page.model) + ": pieces of " +
                           std::to_string(sum) + " characters for a record of " + std::to_string(page.length));
  return page;
}

// 111: the nine lines of the form, each a count of 8, the payments and the withholdings.
const PageLayout& layout_111() {
  static const PageLayout page = [] {
    PageLayout p{"111", 1000, NameForm::Split30x30, LetterBasis::Result, heading("111")};
    constexpr std::array<std::string_view, 9> kLines = {"TRADIN", "TRAESP", "PRODIN", "PROESP", "PREDIN",
                                                        "PREESP", "FORDIN", "FORESP", "IMADIN"};
    for (std::string_view line : kLines) {
      const std::string prefix(line);
      append(p.pieces, {count(prefix + "SUJ", 8), amount(prefix + "BAS"), amount(prefix + "RET")});
    }
    append(p.pieces, {{Source::Total, kAmountWidth}, amount(std::string(kComplement))});
    append(p.pieces, closing("111", 1, 402));
    return checked(std::move(p));
  }();
  return page;
}

const PageLayout& layout_115() {
  static const PageLayout page = [] {
    PageLayout p{"115", 500, NameForm::Split30x30, LetterBasis::Result, heading("115")};
    append(p.pieces, {count("TRADINSUJ", 15), amount("TRADINBAS"), amount("TRADINRET"),
                      amount(std::string(kComplement))});
    append(p.pieces, closing("115", 0, 249));
    return checked(std::move(p));
  }();
  return page;
}

// 123: TRAESPBAS and TRAESPRET carry the income of earlier years and the regularisation.
const PageLayout& layout_123() {
  static const PageLayout page = [] {
    PageLayout p{"123", 500, NameForm::Split60x20, LetterBasis::Total, heading("123")};
    append(p.pieces, {count("TRADINSUJ", 15), amount("TRADINBAS"), amount("TRADINRET"), amount("TRAESPBAS"),
                      amount("TRAESPRET"), {Source::Total, kAmountWidth}, amount(std::string(kComplement))});
    append(p.pieces, closing("123", 0, 198));
    return checked(std::move(p));
  }();
  return page;
}

// ---- writing ----

// The figures a page computes from the declaration. The withholdings are its amount fields
// ending in RET (the nine lines of 111, TRADINRET of 115, TRADINRET and the regularisation
// TRAESPRET of 123); sums are rounded to the cent, so that a result of zero is zero.
struct Figures {
  double total = 0;
  double complement = 0;
  double result = 0;
  std::string account;
  char letter = ' ';
};

Figures figures_of(const PageLayout& page, const rt::Table& declaration) {
  Figures f;
  for (const Piece& p : page.pieces)
    if (p.source == Source::Amount && p.text.ends_with("RET")) f.total += declaration.get(p.text).number();
  f.total = rt::round_half_away(f.total, 2);
  f.complement = declaration.get(kComplement).number();
  f.result = rt::round_half_away(f.total - f.complement, 2);
  f.account = declaration.get(kAccount).text();
  const double basis = page.letter_basis == LetterBasis::Total ? f.total : f.result;
  f.letter = declaration_type_letter(basis, f.account, rt::globals().text("MOPCION"));
  return f;
}

void write_text(const std::string& text, std::size_t width) {
  F_IMPP(0, 0, 0, text, {.width = static_cast<int>(width)});
}

void write_piece(const Piece& piece, const PageLayout& page, const Figures& figures, const rt::Table& declaration,
                 const rt::Table& declarant) {
  const rt::Variables& vars = rt::globals();
  switch (piece.source) {
    case Source::Tag: write_record_piece(piece.text); break;
    case Source::Blanks: write_record_piece(std::string(piece.width, ' ')); break;
    case Source::TypeLetter: write_text(std::string(1, figures.letter), piece.width); break;
    case Source::Nif: write_text(declarant.get("NIF").text(), piece.width); break;
    case Source::Name:
      write_declarant_name(declarant.get("NIF").text(), declarant.get("NOMBRE").text(), page.name_form);
      break;
    case Source::Year: write_text("20" + vars.text("MMEMEJER"), piece.width); break;
    case Source::Period: write_text(rt::substr(vars.text("MPERIODO"), 3, 2), piece.width); break;
    case Source::Count:
      F_IMPP(0, 0, 0, declaration.get(piece.text).number(), {.width = static_cast<int>(piece.width)});
      break;
    case Source::Amount: F_IMPP(0, 0, 0, declaration.get(piece.text).number()); break;
    case Source::Text: write_text(declaration.get(piece.text).text(), piece.width); break;
    case Source::Total: F_IMPP(0, 0, 0, figures.total); break;
    case Source::Result: F_IMPP(0, 0, 0, figures.result); break;
    case Source::Complement: write_text(figures.complement != 0 ? "X" : " ", piece.width); break;
    case Source::Account: write_text(bank_account_field(figures.result, figures.account), piece.width); break;
  }
}

const rt::Table& table_in(int area, std::string_view what) {
  const rt::Table* table = areas().table(area);
  if (table == nullptr)
    throw std::logic_error("withholding record: no " + std::string(what) + " open in work area " +
                           std::to_string(area));
  return *table;
}

void write_withholding_record(const PageLayout& page) {
  const rt::Variables& vars = rt::globals();
  // The amounts take their width from MMODELO; another model there would shorten every one.
  if (vars.text("MMODELO") != page.model)
    throw std::logic_error("I" + std::string(page.model) + ": MMODELO is \"" + vars.text("MMODELO") + "\"");
  const int area = static_cast<int>(vars.number("MAREA"));
  const rt::Table& declaration = table_in(area, "declaration");
  const rt::Table& declarant = table_in(kDeclarantArea, "declarant");
  const Figures figures = figures_of(page, declaration);
  write_record_piece(aux_block(kLayoutVersion));
  for (const Piece& piece : page.pieces) write_piece(piece, page, figures, declaration, declarant);
  areas().select(area);
}

// ---- the page records as a reader sees them ----

RecordBox box_of(const Piece& piece, std::size_t offset) {
  RecordBox box{offset, piece.width, BoxKind::Text, piece.text};
  switch (piece.source) {
    case Source::Tag: box.kind = BoxKind::Tag; break;
    case Source::Blanks: box.kind = BoxKind::Filler; break;
    case Source::Name:
      box.kind = BoxKind::Name;
      box.name = kBoxName;
      break;
    case Source::Count: box.kind = BoxKind::Count; break;
    case Source::Amount: box.kind = BoxKind::Amount; break;
    case Source::Total:
      box.kind = BoxKind::Amount;
      box.name = kBoxTotal;
      break;
    case Source::Result:
      box.kind = BoxKind::Amount;
      box.name = kBoxResult;
      break;
    case Source::Text: break;  // a text field of the declaration, named as it is
    case Source::TypeLetter: box.name = kBoxTypeLetter; break;
    case Source::Nif: box.name = kBoxNif; break;
    case Source::Year: box.name = kBoxYear; break;
    case Source::Period: box.name = kBoxPeriod; break;
    case Source::Complement: box.name = kBoxComplementary; break;
    case Source::Account: box.name = kBoxAccount; break;
  }
  return box;
}

PageRecordLayout described(const PageLayout& page) {
  PageRecordLayout out{std::string(page.model), page.length, page.name_form, {}};
  std::size_t offset = 0;
  for (const Piece& piece : page.pieces) {
    out.boxes.push_back(box_of(piece, offset));
    offset += piece.width;
  }
  return out;
}

}  // namespace

void I111() { write_withholding_record(layout_111()); }
void I115() { write_withholding_record(layout_115()); }
void I123() { write_withholding_record(layout_123()); }

void write_record_piece(std::string_view text) {
  rt::Variables& vars = rt::globals();
  const int column = static_cast<int>(vars.number("MCOL"));
  rt::printer().move_to(0, column);
  rt::printer().write(text);
  vars.set("MCOL", column + static_cast<int>(text.size()));
}

std::string aux_block(std::string_view version) {
  return "<AUX>" + std::string(70, ' ') + rt::padr(version, 8) + std::string(kDeveloperId) +
         std::string(213, ' ') + "</AUX>";
}

DeclarantName split_declarant_name(std::string_view nif, std::string_view name, NameForm form) {
  const auto [first_width, second_width] = name_widths(form);
  constexpr std::size_t kWholeName = 60;  // an entity's name not split

  DeclarantName out{{}, is_natural_person_id(nif)};
  if (out.natural_person) {
    const std::string trimmed = rt::rtrim(name);
    const std::size_t blank = trimmed.rfind(' ');
    const bool one_word = blank == std::string::npos;
    out.fields = {{one_word ? std::string() : trimmed.substr(0, blank), first_width},
                  {one_word ? trimmed : trimmed.substr(blank + 1), second_width}};
  } else {
    const std::string trimmed = rt::alltrim(name);
    if (trimmed.size() > first_width && trimmed[first_width] == ' ') {
      out.fields = {{trimmed.substr(0, first_width), first_width},
                    {"-" + rt::substr(trimmed, first_width + 2, second_width - 1), second_width}};
    } else {
      out.fields = {{trimmed, kWholeName}};
    }
  }
  std::size_t used = 0;
  for (const NameField& f : out.fields) used += f.width;
  if (used < kNameLength) out.fields.push_back({std::string(), kNameLength - used});
  return out;
}

NameWidths name_widths(NameForm form) {
  return form == NameForm::Split30x30 ? NameWidths{30, 30} : NameWidths{60, 20};
}

void write_declarant_name(std::string_view nif, std::string_view name, NameForm form) {
  const DeclarantName split = split_declarant_name(nif, name, form);
  for (const NameField& f : split.fields)
    F_IMPP(0, 0, 0, f.text,
           {.width = static_cast<int>(f.width), .include = true, .alphabetic = split.natural_person});
}

std::string bank_account_field(double result, std::string_view account) {
  if (result > 0 && !rt::is_blank(account)) return rt::padr("ES" + std::string(account), kBankAccountLength);
  return std::string(kBankAccountLength, ' ');
}

char declaration_type_letter(double amount, std::string_view account, std::string_view option) {
  if (amount <= 0) return 'N';
  if (option != "6") return ' ';
  return rt::is_blank(account) ? 'I' : 'U';
}

const PageRecordLayout* page_record_layout(std::string_view model) {
  static const std::vector<PageRecordLayout> layouts = {described(layout_111()), described(layout_115()),
                                                        described(layout_123())};
  const auto found = std::ranges::find(layouts, model, &PageRecordLayout::model);
  return found == layouts.end() ? nullptr : &*found;
}

}  // namespace taxelia
