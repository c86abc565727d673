/*
 * Describes every model once and answers questions about it. It builds period keys from the
 * settings, maps letter fields to declarant field names and to the declarant's letters, turns
 * letter rules into call strings and decides monthly filing. It also keeps one process-wide
 * catalogue ordered by declaration-menu choice, with lookups by code and a panel-order view. A
 * duplicate code, or a code that must be known but is not, throws std::logic_error.
 */
#include "shell/model_catalogue.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/text/strings.h"
#include "runtime/value/variables.h"

namespace taxelia {

std::string period_key(Period period) {
  // The year from MMEMEJER always leads; only the period part after it varies.
  const auto& v = rt::globals();
  const std::string& year = v.text("MMEMEJER");
  switch (period) {
    case Period::Quarter: return year + v.text("MMEMTRIM");
    case Period::Month: return year + v.text("MMEMMES");
    case Period::Instalment: return year + v.text("MMEMSOCI");
    case Period::Year: break;
  }
  // Reached for Period::Year, and for any value outside the enum, both getting two blanks after
  // the year.
  return year + "  ";
}

std::string_view declarant_field(LetterField field) {
  switch (field) {
    case LetterField::Retencion: return "RETENCION";
    case LetterField::Fracciona: return "FRACCIONA";
    case LetterField::Iva: return "IVA";
    case LetterField::Sociedad: return "SOCIEDAD";
    case LetterField::None: break;
  }
  return {};
}

const std::string& letters_of(const ObligationLetters& letters, LetterField field) {
  // A static empty string gives LetterField::None a reference that stays valid after the call
  // returns.
  static const std::string none;
  switch (field) {
    case LetterField::Retencion: return letters.retencion;
    case LetterField::Fracciona: return letters.fracciona;
    case LetterField::Iva: return letters.iva;
    case LetterField::Sociedad: return letters.sociedad;
    case LetterField::None: break;
  }
  return none;
}

std::string calls_of(const LetterRule& rule, const ObligationLetters& letters, bool year_end) {
  // A year-end rule outside the year's end returns empty, meaning zero calls, before any letter is
  // read.
  if (rule.year_end && !year_end) return {};
  const std::string_view own = rt::trimmed(letters_of(letters, rule.field));
  // A blank never counts, even when rule.letters holds one.
  const auto among = [&rule](char letter) { return letter != ' ' && rule.letters.find(letter) != std::string_view::npos; };
  switch (rule.match) {
    // Example: rule letters "AB" and declarant letters " ACB " trim to "ACB", giving "AB", which
    // is two calls.
    case Match::EachLetter: {
      std::string calls;
      for (char letter : own)
        if (among(letter)) calls.push_back(letter);
      return calls;
    }
    case Match::FirstLetter:
      // Only the first letter after trimming is looked at; an empty field gives no call.
      if (!own.empty() && among(own.front())) return " ";
      return {};
    case Match::AnyLetter:
      if (std::ranges::any_of(own, among)) return " ";
      return {};
    case Match::Always: return " ";
  }
  return {};
}

bool files_monthly(const MonthlyRule& rule, std::string_view letters) {
  const auto any_of = [letters](std::string_view among) {
    return std::ranges::any_of(letters, [among](char c) { return c != ' ' && among.find(c) != std::string_view::npos; });
  };
  // Example: monthly "B" and quarterly "D" give true for "B" and false for "BD"; an empty monthly
  // list is never matched.
  return any_of(rule.monthly) && !any_of(rule.quarterly);
}

Period filing_period(const ModelEntry& model, std::string_view letters) {
  // A model without a monthly rule always keeps its own period, whatever the letters.
  return model.monthly && files_monthly(*model.monthly, letters) ? Period::Month : model.period;
}

void ModelCatalogue::add(std::span<const ModelEntry> entries) {
  for (const ModelEntry& entry : entries) {
    // Each entry is inserted before the next is checked, so a code repeated within the same span
    // is also caught.
    if (find(entry.code) != nullptr) throw std::logic_error("model " + std::string(entry.code) + " catalogued twice");
    // After the last entry of the same menu choice (or of an earlier one), so that the entries
    // keep the declaration menu's order whatever order the families are added in.
    const auto at = std::ranges::find_if(entries_, [&entry](const ModelEntry& e) { return e.menu_choice > entry.menu_choice; });
    // std::vector insertion may invalidate pointers taken earlier from find or in_panel_order.
    entries_.insert(at, entry);
  }
}

void ModelCatalogue::clear() { entries_.clear(); }

const ModelEntry* ModelCatalogue::find(std::string_view code) const {
  // Linear search by code; add keeps codes unique, so at most one entry matches.
  const auto found = std::ranges::find(entries_, code, &ModelEntry::code);
  return found == entries_.end() ? nullptr : &*found;
}

std::vector<const ModelEntry*> ModelCatalogue::in_panel_order() const {
  std::vector<const ModelEntry*> out;
  for (const ModelEntry& entry : entries_) out.push_back(&entry);
  // The sort is stable, so entries with equal panel_order keep their menu order.
  std::ranges::stable_sort(out, {}, &ModelEntry::panel_order);
  return out;
}

ModelCatalogue& catalogue() {
  // Function-local static, built on first use and shared by find_model, keeps_state_in_declarant
  // and model_entry.
  static ModelCatalogue models;
  return models;
}

bool keeps_state_in_declarant(std::string_view code) {
  const ModelEntry* model = find_model(code);
  return model != nullptr && model->state_in_declarant;
}

const ModelEntry& model_entry(std::string_view code) {
  const ModelEntry* entry = find_model(code);
  if (entry == nullptr) throw std::logic_error("model " + std::string(code) + " is not in the catalogue");
  return *entry;
}

}  // namespace taxelia
