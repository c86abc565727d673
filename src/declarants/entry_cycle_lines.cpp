#include "declarants/entry_cycle_lines.h"

#include "declarants/entry_cycle_passes.h"
#include "declarants/entry_cycle_routines.h"
#include "runtime/form/getlist.h"
#include "runtime/screen/console.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }
int declarant() { return static_cast<int>(vars().number("MNUMERO")); }

constexpr std::size_t kReceiptWidth = 13;

// Gives the borrowed areas back on every way out of the list.
struct GiveBackAreas {
  GiveBackAreas() = default;
  GiveBackAreas(const GiveBackAreas&) = delete;
  GiveBackAreas& operator=(const GiveBackAreas&) = delete;
  ~GiveBackAreas() { F_CIERRA(); }
};

void clear_work_rows() { screen().clear_region(5, 1, 21, 78); }

// Makes the declaration record current and locked: the declarant record itself, or the model's
// declaration in its table (written back unfinished), appended whole when it does not exist yet. True when the record was
// locked already (the declarant picker's reservation), a lock the caller then leaves held.
bool lock_list_declaration(const DeclarationEntry& entry) {
  if (entry.lines->in_declarant) {
    areas().select(kDeclarantArea);
    rt::Table& declarants = areas().current();
    declarants.go_to(static_cast<std::uint32_t>(vars().number("MREGISLIS")));
    const bool held = declarants.record_locked();
    RECLOCK(0);
    return held;
  }
  areas().select(entry.area);
  save_declaration(entry.period, entry.model, declarant(), 0, [](std::string&) {});
  return false;
}

// Writes the line on screen: appended with its key when new (MREGIS 0), its working copies
// stored, deleted when the list says so (a new line that would be deleted is not written at
// all); then the declaration becomes unfinished.
void save_line(const DeclarationEntry& entry, rt::Table& lines, const std::string& number_var) {
  const LineList& list = *entry.lines;
  const bool is_new = vars().number("MREGIS") == 0;
  const bool deleted = list.deleted && list.deleted();
  if (is_new && deleted) return;
  show_message("GUARDANDO ...");
  areas().select(list.picker.alias);
  // The line reaches its table in one write: appended whole with its key, or rewritten whole.
  if (is_new) {
    std::string record = lines.new_record({{"NUMEMPRE", rt::Value(declarant())}, {"NUMERO", vars().get(number_var)}});
    fill_working_copies(lines, record, list.renamed, kLineKeys);
    ADDREC(0, record);
    vars().set("MREGIS", static_cast<double>(lines.recno()));
  } else {
    lines.go_to(static_cast<std::uint32_t>(vars().number("MREGIS")));
    RECLOCK(0);
    if (!deleted) {
      std::string record(lines.record());
      fill_working_copies(lines, record, list.renamed, kLineKeys);
      lines.write_record(record);
    }
  }
  if (list.on_save) list.on_save(lines);
  if (deleted) lines.delete_record();
  lines.unlock();

  const bool held = lock_list_declaration(entry);
  areas().current().put("ESTADO", rt::Value("  "));
  if (!held) areas().current().unlock();
  flush_if_asked();
  clear_message();
}

// One line on its screen, from the picker's choice (MREGIS, 0 for a new line) until it is
// accepted and written or discarded.
void enter_line(const DeclarationEntry& entry, rt::Table& lines, const std::string& number_var) {
  const LineList& list = *entry.lines;
  show_screen_template(list.screen);
  const bool is_new = vars().number("MREGIS") == 0;
  if (is_new) {
    lines.go_bottom();
    lines.skip(1);  // past the last record: every field reads blank
  } else {
    lines.go_to(static_cast<std::uint32_t>(vars().number("MREGIS")));
  }
  load_working_copies(lines, list.renamed, kLineKeys);
  if (list.on_load) list.on_load();
  vars().set("MPASA", is_new ? "-" : "+");
  vars().set("MOPCION", " ");
  bool edited = false;
  if (run_screen(list.screen, false, edited) && (is_new || edited)) save_line(entry, lines, number_var);
  areas().select(list.picker.alias);
}

// After the list: the summary screen, MREGIS the header (or the first line), the summary
// routine and the finishing question. A declarant without lines is neither summed up nor
// finished.
EntryResult sum_up(const DeclarationEntry& entry) {
  const LineList& list = *entry.lines;
  show_template_after(list.screen.template_key, list.summary_option);
  show_message("CALCULANDO . . . ");
  areas().select(list.picker.alias);
  rt::Table& lines = areas().current();
  std::uint32_t first = 0;
  if (list.header)
    first = list_header(lines, declarant());
  else if (lines.seek(rt::Value(rt::str(declarant(), 3))))
    first = lines.recno();
  vars().set("MREGIS", static_cast<double>(first));
  if (first == 0) return EntryResult::Unchanged;
  if (list.header) vars().declare("MNUMEROING", rt::substr(lines.get("NOMBRE").text(), 1, kReceiptWidth));
  if (list.summary) list.summary();
  lock_list_declaration(entry);
  F_ACABA1();
  return EntryResult::Saved;
}

}  // namespace

std::uint32_t list_header(rt::Table& lines, int declarant) {
  if (!lines.seek(rt::Value(rt::str(declarant, 3)))) return 0;
  if (lines.get("NUMERO").number() == 0) {
    // A header left alone (its last line deleted) is no list to sum up.
    const std::uint32_t header = lines.recno();
    lines.skip();
    const bool has_lines = !lines.eof() && lines.get("NUMEMPRE").number() == declarant;
    lines.go_to(header);
    return has_lines ? header : 0;
  }
  ADDREC(0, lines.new_record({{"NUMEMPRE", rt::Value(declarant)}, {"NUMERO", rt::Value(0)}}));
  lines.unlock();
  return lines.recno();
}

void ask_replaced_receipt(std::string_view prompt) {
  rt::Table& lines = areas().current();
  rt::getlist().set_confirm(false);
  alert();
  show_message(prompt);
  F_GET(kMessageRow, kMessageCol + static_cast<int>(prompt.size()), "MNUMEROING", std::string(kReceiptWidth, '9'));
  rt::getlist().read();
  restore_confirm();
  lines.go_to(static_cast<std::uint32_t>(vars().number("MREGIS")));
  RECLOCK(0);
  lines.put("NOMBRE", vars().get("MNUMEROING"));
  lines.unlock();
  flush_if_asked();
}

EntryResult run_line_list(const DeclarationEntry& entry) {
  const LineList& list = *entry.lines;
  const GiveBackAreas give_back;
  show_title(list.title);
  const std::string number_var(list.picker.number_var);
  for (;;) {
    clear_work_rows();
    clear_message();
    if (pick_numbered(list.picker) == "-") break;
    rt::Table& lines = areas().current();
    enter_line(entry, lines, number_var);
  }
  return sum_up(entry);
}

}  // namespace taxelia
