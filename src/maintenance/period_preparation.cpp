#include "maintenance/period_preparation.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "declarants/entry_cycle_record.h"
#include "runtime/form/picture.h"
#include "runtime/screen/console.h"
#include "runtime/table/retry.h"
#include "runtime/table/table.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/model_catalogue.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

rt::Screen& screen() { return rt::console().screen(); }

constexpr int kNumberCol = 17;
constexpr int kModelCol = 67;
constexpr int kStartNumberCol = 18;  // the models' start of the period shows one column further
// The usual wait for a lock held elsewhere, in seconds. Keys typed meanwhile do not shorten it:
// they are kept for the questions after the run.
constexpr double kUsualWait = 2;

struct Declarant {
  std::uint32_t recno = 0;
  int number = 0;
  ObligationLetters letters;
};

// The declarants of the range in number order, with their letters trimmed.
std::vector<Declarant> declarants_in_range(int from, int to) {
  rt::Table& declarants = *areas().table(kDeclarantArea);
  std::vector<Declarant> out;
  const rt::ReadAhead ahead(declarants);
  for (declarants.go_top(); !declarants.eof(); declarants.skip()) {
    const int number = static_cast<int>(declarants.number("NUMERO"));
    if (number > to) break;
    if (number < from) continue;
    const auto letters = [&declarants](const char* field) { return rt::alltrim(declarants.get(field).text()); };
    out.push_back({declarants.recno(), number,
                   {letters("RETENCION"), letters("FRACCIONA"), letters("IVA"), letters("SOCIEDAD")}});
  }
  return out;
}

// The period before a period of the same year ("222T" gives "221T", "2205" gives "2204", "222P"
// gives "221P"); empty for the year's first period.
std::string previous_period(const std::string& period) {
  const bool by_month = std::isdigit(static_cast<unsigned char>(period.back())) != 0;
  const std::string part = period.substr(2);
  const int number = static_cast<int>(rt::val(by_month ? part : part.substr(0, 1)));
  if (number <= 1) return {};
  const std::string before = std::to_string(number - 1);
  return period.substr(0, 2) + (by_month ? rt::padl(before, 2, '0') : before + part.substr(1));
}

// The periods the declarant's letters call for the model in, one for each call.
std::vector<std::string> periods_of(const ModelEntry& model, const ObligationLetters& letters) {
  std::vector<std::string> periods;
  const std::string field_letters = model.monthly ? letters_of(letters, model.monthly->field) : std::string{};
  for (const char letter : calls_of(model.obligation, letters, false)) {
    // A call by one letter files in that letter's period; a call by the letters as a whole, in theirs.
    const std::string own = letter == ' ' ? field_letters : std::string(1, letter);
    const std::string period = period_key(filing_period(model, own));
    if (std::ranges::find(periods, period) == periods.end()) periods.push_back(period);
  }
  return periods;
}

// F_CREAR: the declarant's declaration of the model for the period, appended whole with what
// carries over when the table has none. False when it could not be appended (the whole table
// held by another workstation).
bool create_declaration(const ModelEntry& model, const std::string& period, int declarant) {
  areas().select(model.area);
  rt::Table& table = areas().current();
  if (table.seek(rt::Value(declaration_key(period, model.code, declarant)))) return true;
  screen().write(kMessageRow, kModelCol, std::string(model.code));
  rt::console().show_progress();
  std::string record = table.new_record({{"PERIODO", rt::Value(period)},
                                         {"MODELO", rt::Value(std::string(model.code))},
                                         {"EMPRESA", rt::Value(declarant)}});
  const std::string before = previous_period(period);
  if (model.hooks.carry_over != nullptr && !before.empty() &&
      table.seek(rt::Value(declaration_key(before, model.code, declarant))))
    model.hooks.carry_over({table, record, period, declarant});
  if (!rt::addrec(areas(), kUsualWait, {}, record)) return false;
  table.unlock();
  return true;
}

// Locks the declarant's record within the usual wait, and shows it on the message row.
bool lock_declarant(const Declarant& declarant, int col) {
  areas().select(kDeclarantArea);
  rt::Table& declarants = areas().current();
  declarants.go_to(declarant.recno);
  screen().write(kMessageRow, col, rt::transform(rt::Value(declarant.number), "999"));
  screen().write(kMessageRow, col + 4, declarants.get("NOMBRE").text());
  rt::console().show_progress();
  return rt::reclock(areas(), kUsualWait);
}

void unlock_declarant() { areas().table(kDeclarantArea)->unlock(); }

bool prepare_declarant(const Declarant& declarant) {
  screen().write(kMessageRow, kModelCol, "   ");
  if (!lock_declarant(declarant, kNumberCol)) return false;
  bool whole = true;
  for (const ModelEntry& model : catalogue().entries()) {
    if (!model.prepared) continue;
    for (const std::string& period : periods_of(model, declarant.letters))
      whole = create_declaration(model, period, declarant.number) && whole;
  }
  unlock_declarant();
  return whole;
}

// A model's own start of the period for every declarant of the range, its borrowed tables open.
void start_period(const ModelEntry& model, const std::vector<Declarant>& declarants, std::vector<int>& missed) {
  open_borrowed(model.borrows);
  clear_message();
  screen().write(kMessageRow, kMessageCol, "RESTAURANDO : ");
  screen().write(kMessageRow, 59, "MODELO : " + std::string(model.code));
  for (const Declarant& declarant : declarants) {
    if (lock_declarant(declarant, kStartNumberCol))
      model.hooks.period_start(declarant.number, declarant.letters);
    else
      missed.push_back(declarant.number);
    unlock_declarant();
  }
  F_CIERRA();
}

}  // namespace

std::vector<int> prepare_period(int from, int to) {
  F_CIERRA();
  const std::vector<Declarant> declarants = declarants_in_range(from, to);
  std::vector<int> missed;
  clear_message();
  screen().write(kMessageRow, kMessageCol, "PROCESANDO : ");
  screen().write(kMessageRow, 58, "MODELO : ");
  for (const Declarant& declarant : declarants)
    if (!prepare_declarant(declarant)) missed.push_back(declarant.number);
  for (const ModelEntry& model : catalogue().entries())
    if (model.hooks.period_start != nullptr) start_period(model, declarants, missed);
  std::ranges::sort(missed);
  const auto [first, last] = std::ranges::unique(missed);
  missed.erase(first, last);
  flush_if_asked();
  areas().select(kDeclarantArea);
  return missed;
}

}  // namespace taxelia
