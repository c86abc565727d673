/*
 * Finds, mirrors and writes declaration records keyed by period, model and declarant.
 * declaration_key builds the indexed key and find_declaration seeks it. load_working_copies and
 * fill_working_copies move each field not in the given keys between a record and its global
 * working copy, named M + field unless renamed. save_declaration composes the whole record and
 * writes it over the known or found record, or appends it. Throughout, DeclarantLock holds the
 * declarant's record lock.
 */
#include "declarants/entry_cycle_record.h"

#include <algorithm>

#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

bool has_working_copy(std::string_view field, std::span<const std::string_view> keys) {
  // True when the field is not one of the keys, since keys have no working copy.
  return std::ranges::find(keys, field) == keys.end();
}

std::string working_name(const std::string& field, const std::vector<WorkingName>& renamed) {
  const auto it = std::find_if(renamed.begin(), renamed.end(), [&](const WorkingName& w) { return w.field == field; });
  // Unlisted fields fall back to M + name: VENTAS becomes MVENTAS.
  return it != renamed.end() ? it->var : "M" + field;
}

// Whether the current record is the live declaration of that key.
bool holds(const rt::Table& table, const std::string& key) {
  // The key is rebuilt from the record's own fields, so a record now holding another declaration
  // does not match.
  return !table.eof() && !table.deleted() &&
         declaration_key(table.get("PERIODO").text(), table.get("MODELO").text(),
                         static_cast<int>(table.get("EMPRESA").number())) == key;
}

// The declarant's record lock, held while one of its declarations is found or created. A lock
// this workstation already holds (the declarant picker keeps the one it took) stays held;
// one taken here is released at the end.
class DeclarantLock {
 public:
  explicit DeclarantLock(int declarant) {
    const int selected = areas().selected();
    areas().select(kDeclarantArea);
    rt::Table& declarants = areas().current();
    // Locks only a found declarant not already locked; a lock already held stays with its holder
    // and is not released here.
    if (declarants.seek(rt::Value(declarant)) && !declarants.record_locked()) {
      RECLOCK(0);
      taken_ = &declarants;
    }
    // Restores the caller's area so the caller's table stays current for the write.
    areas().select(selected);
  }
  ~DeclarantLock() {
    if (taken_ != nullptr) taken_->unlock();
  }
  DeclarantLock(const DeclarantLock&) = delete;
  DeclarantLock& operator=(const DeclarantLock&) = delete;

 private:
  rt::Table* taken_ = nullptr;
};

}  // namespace

std::string declaration_key(std::string_view period, std::string_view model, int declarant) {
  // Period and model are padded on the right to 4 and 3 characters, so the key always has the same
  // width whatever their length.
  return rt::padr(period, 4) + rt::padr(model, 3) + rt::str(declarant, 3);
}

std::uint32_t find_declaration(rt::Table& table, const std::string& key) {
  return table.seek(rt::Value(key)) ? table.recno() : 0;
}

void load_working_copies(const rt::Table& table, const std::vector<WorkingName>& renamed,
                         std::span<const std::string_view> keys) {
  auto& vars = rt::globals();
  for (std::size_t pos = 1; pos <= table.field_count(); ++pos) {
    const std::string& name = table.field(pos).name;
    if (has_working_copy(name, keys)) vars.declare(working_name(name, renamed), table.get(pos));
  }
}

void fill_working_copies(const rt::Table& table, std::string& record, const std::vector<WorkingName>& renamed,
                         std::span<const std::string_view> keys) {
  const auto& vars = rt::globals();
  for (std::size_t pos = 1; pos <= table.field_count(); ++pos) {
    const std::string& name = table.field(pos).name;
    if (has_working_copy(name, keys)) table.fill(record, pos, vars.get(working_name(name, renamed)));
  }
}

std::uint32_t save_declaration(std::string_view period, std::string_view model, int declarant, std::uint32_t known,
                               const ComposeRecord& compose) {
  const std::string key = declaration_key(period, model, declarant);
  const DeclarantLock declarant_lock(declarant);
  rt::Table& table = areas().current();
  const auto write_whole = [&] {
    std::string record(table.record());
    // ESTADO becomes two blanks before compose, so the saved record reads unfinished unless
    // compose writes ESTADO.
    table.fill(record, "ESTADO", rt::Value("  "));
    compose(record);
    table.write_record(record);
    return table.recno();
  };
  // known 0 means the screen was loaded from no record; go straight to the look-up.
  if (known != 0) {
    table.go_to(known);
    // A record number past the end reads eof and falls through to the look-up.
    if (!table.eof()) {
      RECLOCK(0);
      if (holds(table, key)) return write_whole();  // still the record the screen was loaded from
      table.unlock();                               // deleted meanwhile: look again
    }
  }
  // The seek leaves the found record current, so it is locked and overwritten in place.
  if (find_declaration(table, key) != 0) {
    RECLOCK(0);
    return write_whole();
  }
  // The new record starts with its three key fields set; compose then fills the rest.
  std::string record = table.new_record({{"PERIODO", rt::Value(std::string(period))},
                                         {"MODELO", rt::Value(std::string(model))},
                                         {"EMPRESA", rt::Value(declarant)}});
  compose(record);
  // The append happens while the declarant lock taken at the start is still held.
  ADDREC(0, record);
  return table.recno();
}

}  // namespace taxelia
