#include "shell/migration_steps.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/system/paths.h"
#include "runtime/table/transfer.h"
#include "shell/migration.h"
#include "shell/migration_carry.h"
#include "shell/migration_files.h"

namespace taxelia::migration {
namespace {

namespace fs = std::filesystem;

using Work = std::function<void(rt::Table&)>;
using Test = std::function<bool(const rt::Table&)>;

// What becomes of a table of an older structure.
enum class OldTable {
  Appended,         // its records are appended to the new structure, and its file erased
  AppendedAndKept,  // the same, and its file kept as NAME.DB1
  SetAside,         // kept as NAME.DB1 unread: the new table starts empty
};

struct Step {
  const char* table;
  Work carry;     // fills the template when the folder has no table yet; empty: nothing to carry
  Test outdated;  // the folder's table has an older structure; empty: the structure stays
  OldTable old = OldTable::Appended;
  Work on_replace = {};  // on the new table, before it takes the older one's place
  Work on_current = {};  // on the folder's table when its structure is current
  // An outdated table whose records are appended all the same, whatever `old` says (one of
  // this edition that lacks fields added since); empty: none.
  Test of_this_edition = {};
};

constexpr std::size_t kBankWidth = 22;  // an account with its country code and check digits

Test fewer_fields_than(std::size_t count) {
  return [count](const rt::Table& table) { return table.field_count() < count; };
}

Test fields_other_than(std::size_t count) {
  return [count](const rt::Table& table) { return table.field_count() != count; };
}

Test lacks_field(const char* name) {
  return [name](const rt::Table& table) { return table.field_pos(name) == 0; };
}

Test either(Test a, Test b) {
  return [a = std::move(a), b = std::move(b)](const rt::Table& table) { return a(table) || b(table); };
}

bool narrow_bank(const rt::Table& table) {
  const std::size_t pos = table.field_pos("BANCO");
  return pos == 0 || table.field(pos).length < kBankWidth;
}

bool empty_or_narrow_bank(const rt::Table& table) { return table.reccount() == 0 || narrow_bank(table); }

Work previous(const char* table, std::vector<std::string> emptied) {
  return [table, emptied = std::move(emptied)](rt::Table& fresh) { carry_previous(fresh, table, emptied); };
}

Work models_of(const char* table) {
  return [table](rt::Table& fresh) { carry_models(fresh, table); };
}

Work office_copy_or_previous(const char* table, std::vector<std::string> emptied) {
  return [table, emptied = std::move(emptied)](rt::Table& fresh) {
    carry_office_copy_or_previous(fresh, table, emptied);
  };
}

// Last year's figures (amounts, and the years and periods they refer to), which a record carried
// into the new year starts without.
const std::vector<std::string> kPayeeAmounts = {"TABLA",  "REDUCC", "GASTOS",   "PENSIO",   "ANUALI",
                                                "SEGSOC", "MUTUAL", "PLANES",   "ILTRETRI", "ILTRETEN",
                                                "ILTREPER", "ILTESPEC", "ILTINGRE"};
const std::vector<std::string> kLandlordAmounts = {"RENDIDIN", "RETENDIN", "EJERCDIN", "RENDIESP",
                                                   "RETENESP", "EJERCESP", "TIPODIN",  "TIPOESP"};
const std::vector<std::string> kThirdPartyAmounts = {
    "COMPRAS",  "ARRENCOM", "VENTAS",   "SEGUROS",  "ARRENVEN", "PAGOS", "ADQUIPUB", "SUBVEPUB", "VENTAAGE",
    "COMPRAGE", "EFECTIVO", "INMUEBLE", "EFECEJER", "C1T",      "C2T",   "C3T",      "C4T",      "V1T",
    "V2T",      "V3T",      "V4T",      "I1T",      "I2T",      "I3T",   "I4T",      "IVACAJA"};
const std::vector<std::string> kOperatorAmounts = {
    "COMPRAS",   "COMPRSER",  "VENTAS",   "VENTASER", "VENTATRI",  "RECTICOM",  "RECTICSER", "RECTIVEN",
    "RECTIVSER", "RECTITRI",  "ANTERCOM", "ANTERCSER", "ANTERVEN", "ANTERVSER", "ANTERTRI",  "EJERCCOM",
    "EJERCCSER", "EJERCVEN",  "EJERCVSER", "EJERCTRI", "PERIOCOM", "PERIOCSER", "PERIOVEN",  "PERIOVSER",
    "PERIOTRI"};

// The data tables in the order they are treated: the declarants first, since the VAT
// carry-over reads their letters and the payees' step resets their 190 states.
const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      {"LIQEMPRE", carry_declarants, fewer_fields_than(51)},
      {"LIQRETEN", {}, empty_or_narrow_bank},
      {"LIQFRACC", {}, empty_or_narrow_bank},
      {"LIQIVA", models_of("LIQIVA"), {}},
      {"LIQSOCIE", models_of("LIQSOCIE"), narrow_bank},
      {"LIQPERCE", previous("LIQPERCE", kPayeeAmounts), fields_other_than(53), OldTable::Appended,
       [](rt::Table&) { reset_190_states(); }, blank_header_records_of_this_year},
      {"LIQRETRI", {}, fields_other_than(11)},
      // An earlier edition's summaries are not carried; this edition's, of a structure without
      // the lines added since (the ordinary regime at 0 % and 5 %), are.
      {"LIQ390", {}, either(fewer_fields_than(329), lacks_field("ORDBAS0")), OldTable::SetAside, {}, {},
       [](const rt::Table& table) { return table.field_count() >= 329; }},
      {"LIQARREN", office_copy_or_previous("LIQARREN", kLandlordAmounts), fields_other_than(29)},
      {"LIQTERCE", office_copy_or_previous("LIQTERCE", kThirdPartyAmounts), fields_other_than(46),
       OldTable::AppendedAndKept},
      {"LIQOPERA", previous("LIQOPERA", kOperatorAmounts), fields_other_than(30), OldTable::Appended,
       blank_header_records},
  };
  return all;
}

// build_new_table, saying on failure what became of the folder's table.
fs::path build_or_explain(const Step& step, const Work& work, const std::string& left) {
  try {
    return build_new_table(step.table, work);
  } catch (const std::exception& e) {
    throw MigrationError(std::string(step.table) + ".DBF could not be made for the new edition: " + e.what() + ". " +
                         left + "; the next start tries again");
  }
}

// The folder has no table yet: the template becomes it, filled with what is carried over.
// The index files go first: a file left by an earlier table would not match the new one.
void place_template(const Step& step, const fs::path& template_file, const fs::path& table_file) {
  erase_indexes(step.table);
  if (!step.carry) {
    rename_quietly(template_file, table_file);
    return;
  }
  const fs::path built = build_or_explain(step, step.carry, "The folder has no table of that name yet");
  replace_file(built, table_file);
  erase_file(template_file);
}

// The folder's table has an older structure. The new table is built whole beside it before
// anything changes, so a failure leaves the older one in place with every record; then it
// takes the older one's place in one step.
void replace_older(const Step& step, OldTable old, const fs::path& template_file, const fs::path& table_file) {
  if (old == OldTable::SetAside) {
    erase_indexes(step.table);
    keep_as_old_copy(step.table);
    replace_file(template_file, table_file);
    return;
  }
  const fs::path built = build_or_explain(
      step,
      [&](rt::Table& fresh) {
        rt::append_from(fresh, table_file);
        if (step.on_replace) step.on_replace(fresh);
      },
      table_file.string() + " keeps its older structure and all its records");
  erase_indexes(step.table);
  if (old == OldTable::AppendedAndKept) keep_as_old_copy(step.table);
  replace_file(built, table_file);
  erase_file(template_file);
}

void run(const Step& step) {
  const fs::path template_file = folder_file(step.table, "RES");
  if (!fs::exists(template_file)) return;
  const fs::path table_file = folder_file(step.table, "DBF");
  if (!fs::exists(table_file)) {
    place_template(step, template_file, table_file);
    return;
  }
  bool outdated = false;
  OldTable old = step.old;
  {
    rt::Table table(table_file, rt::Access::Exclusive);
    outdated = step.outdated && step.outdated(table);
    if (outdated && step.of_this_edition && step.of_this_edition(table)) old = OldTable::Appended;
    if (!outdated && step.on_current) {
      step.on_current(table);
      table.flush();
    }
  }
  if (outdated)
    replace_older(step, old, template_file, table_file);
  else
    erase_file(template_file);
}

}  // namespace

bool templates_waiting() {
  const rt::RememberedFolders folders;  // the office folder read once for the templates it lacks
  for (const Step& step : steps())
    if (fs::exists(folder_file(step.table, "RES"))) return true;
  return false;
}

void bring_tables_up_to_date() {
  for (const Step& step : steps()) run(step);
}

}  // namespace taxelia::migration
