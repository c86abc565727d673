/*
 * Runs one declaration's entry life cycle. run_declaration opens a variable scope, sets MOPCION,
 * MMODELO and MPERIODO, and hands a list model to run_line_list and any other model to run_record.
 * run_record finds the declaration by key in the model's area and loads its working copies. It
 * then runs each screen that applies through run_screen and writes the record through
 * save_declaration only after an editing pass or when the model asks. After saving it runs
 * after_save and the finishing question F_ACABA1.
 */
#include "declarants/entry_cycle.h"

#include "declarants/entry_cycle_lines.h"
#include "declarants/entry_cycle_passes.h"
#include "declarants/entry_cycle_routines.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

// Whether the declaration table keeps an earlier return's number and electronic code: only
// then is the code asked, and blanked for a return that is not complementary.
bool keeps_earlier_return(const rt::Table& table) {
  // field_pos returns 0 for a field the table does not have.
  return table.field_pos("NUMEROING") != 0 && table.field_pos("CODIGOELE") != 0;
}

void save(const DeclarationEntry& entry) {
  auto& v = vars();
  const rt::Table& table = areas().current();
  const auto recno = save_declaration(entry.period, entry.model, static_cast<int>(v.number("MNUMERO")),
                                      static_cast<std::uint32_t>(v.number("MREGIS")), [&](std::string& record) {
                                        fill_working_copies(table, record, entry.renamed);
                                        if (entry.on_save) entry.on_save(table, record);
                                      });
  // save_declaration returns the record written or appended, so a new declaration's MREGIS stops
  // being 0.
  v.set("MREGIS", static_cast<double>(recno));
  flush_if_asked();
}

EntryResult run_record(const DeclarationEntry& entry) {
  auto& v = vars();
  show_screen_template(entry.screens.front());

  areas().select(entry.area);
  rt::Table& table = areas().current();
  const std::string key = declaration_key(entry.period, entry.model, static_cast<int>(v.number("MNUMERO")));
  // MREGIS 0 when no record holds the key; save then looks up again or appends.
  v.set("MREGIS", static_cast<double>(find_declaration(table, key)));
  load_working_copies(table, entry.renamed);
  if (entry.on_load) entry.on_load();
  const bool earlier_return = keeps_earlier_return(table);

  bool edited = false;
  for (std::size_t i = 0; i < entry.screens.size(); ++i) {
    const EntryScreen& screen = entry.screens[i];
    if (screen.applies && !screen.applies()) {
      // A skipped screen keyed "NO" still steps past its template, so a later "NO" screen shows
      // the template after it.
      if (i > 0 && screen.template_key == "NO") skip_template();
      continue;
    }
    if (i > 0) show_screen_template(screen);
    v.set("MPASA", "+");
    const bool last = i + 1 == entry.screens.size();
    // Only the last screen asks the electronic code, and only when the table keeps an earlier
    // return and the model wants it. Leaving any screen returns without writing.
    if (!run_screen(screen, last && earlier_return && entry.asks_electronic_code, edited)) return EntryResult::Left;
  }
  // Sixteen blanks clear the code whenever no earlier return number is filled.
  if (earlier_return && rt::is_blank(v.text("MNUMEROING"))) v.set("MCODIGOELE", std::string(16, ' '));
  // With every screen accepted without "+" and no save_unedited, nothing is written or asked.
  if (!edited && !(entry.save_unedited && entry.save_unedited())) return EntryResult::Unchanged;

  save(entry);
  if (entry.after_save) entry.after_save();
  F_ACABA1();
  return EntryResult::Saved;
}

}  // namespace

EntryResult run_declaration(const DeclarationEntry& entry) {
  // Every name declared while the declaration runs is dropped when own_names goes out of scope.
  const rt::VariableScope own_names;
  auto& v = vars();
  v.set("MOPCION", " ");
  v.set("MMODELO", entry.model);
  v.set("MPERIODO", entry.period);
  return entry.lines ? run_line_list(entry) : run_record(entry);
}

}  // namespace taxelia
