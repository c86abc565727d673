// Options 6 and 7 of the print menu: a batch of one model's finished declarations for a range
// of declarants, written as internet files or prepared for plain paper, then marked printed.
//
// The batch is the working mark "I " on the declarants taken by the counting pass; it is given
// back on every way out. Declarants reserved by a workstation ("R ") or in another batch are
// left out.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "declarants/entry_cycle_record.h"
#include "output/batch_members.h"
#include "output/declaration_lookup.h"
#include "output/print_menu_parts.h"
#include "shell/prompts.h"
#include "runtime/form/getlist.h"
#include "runtime/form/picture.h"
#include "runtime/keys/keys.h"
#include "runtime/printer/printer.h"
#include "runtime/screen/console.h"
#include "runtime/system/paths.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/holdings.h"
#include "shell/locking.h"
#include "shell/menus.h"
#include "shell/model_catalogue.h"
#include "shell/pickers.h"
#include "shell/range_prompt.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBatchMark = "I ";

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }
rt::Table& declarants() { return *areas().table(kDeclarantArea); }
int number_of(const rt::Table& declarant) { return static_cast<int>(declarant.get("NUMERO").number()); }

// Sets the working mark of the current declarant under its record lock, waiting for it.
void set_mark(std::string_view mark) {
  areas().select(kDeclarantArea);
  RECLOCK(0);
  declarants().put("CARACTER", rt::Value(std::string(mark)));
  declarants().unlock();
}

// Gives every declarant of the batch its blank mark back.
void release_batch() {
  let_go("batch");
  rt::Table& table = declarants();
  const rt::ReadAhead ahead(table);  // a mark is changed under its record's lock, read fresh
  for (table.go_top(); !table.eof(); table.skip(1))
    if (table.get("CARACTER").text() == kBatchMark) set_mark("  ");
  flush_if_asked();
}

// Takes the declarant of a declaration into the batch when it is free; true when taken.
bool take_declarant(int number) {
  if (!declarants().seek(rt::Value(number))) return false;
  areas().select(kDeclarantArea);
  // A declarant another workstation is writing is waited for; Esc leaves it out of the batch.
  // The message is made only when there is a wait.
  if (!declarants().lock_record() && !lock_or_leave(declarant_in_use(number))) return false;
  const bool free = rt::is_blank(declarants().get("CARACTER").text());
  if (free) {
    declarants().put("CARACTER", rt::Value(std::string(kBatchMark)));
    hold("batch", release_batch);
  }
  declarants().unlock();
  return free;
}

// What the counting pass found: the declarations taken into the batch and, for a list model,
// the interior sheets of each kind of its paper forms.
struct Counted {
  int declarations = 0;
  std::vector<int> sheets{};
};

// Takes a declarant into the batch and counts it, with its sheets.
void take_into(Counted& counted, int number) {
  if (!take_declarant(number)) return;
  ++counted.declarations;
  const Hooks& hooks = model_entry(vars().text("MMODELO")).hooks;
  if (hooks.sheets == nullptr) return;
  vars().set("MNUMERO", number);
  const std::vector<int> sheets = hooks.sheets();
  if (counted.sheets.size() < sheets.size()) counted.sheets.resize(sheets.size());
  for (std::size_t i = 0; i < sheets.size(); ++i) counted.sheets[i] += sheets[i];
}

// One counting pass over the declarations of a period key.
void count_period(Counted& counted, const std::string& period, int first, int last) {
  const std::string model = vars().text("MMODELO");
  rt::Table& table = *areas().table(static_cast<int>(vars().number("MAREA")));
  const rt::ReadAhead ahead(table);  // the pass locks declarants, never the declaration table
  const rt::ReadAhead declarants_ahead(declarants());  // each one taken is read fresh under its lock
  const std::string end = declaration_key(period, model, last);
  table.seek(rt::Value(period + model));
  for (; !table.eof(); table.skip(1)) {
    const int number = static_cast<int>(table.get("EMPRESA").number());
    if (declaration_key(table.get("PERIODO").text(), table.get("MODELO").text(), number) > end) break;
    if (number >= first && table.get("ESTADO").text() == "- ") take_into(counted, number);
  }
}

// A model that keeps its state in the declarant record is counted on the declarants.
void count_declarants(Counted& counted, int first, int last) {
  rt::Table& table = declarants();
  const rt::ReadAhead ahead(table);  // a declarant is taken under its record's lock, read fresh
  for (table.go_top(); !table.eof() && number_of(table) <= last; table.skip(1)) {
    if (number_of(table) < first || table.get("ESTADO").text() != "- ") continue;
    const auto recno = table.recno();
    take_into(counted, number_of(table));
    table.go_to(recno);
  }
}

Counted counting_pass(const std::string& quarterly_key, int first, int last) {
  clear_message();
  show_message(rt::cp("Contando Cantidad entre límites . . ."));
  vars().set("MTOTHOJAS", 0);
  const std::string model = vars().text("MMODELO");
  Counted counted;
  if (keeps_state_in_declarant(model)) {
    count_declarants(counted, first, last);
    return counted;
  }
  count_period(counted, quarterly_key, first, last);
  if (has_monthly_filers(model)) count_period(counted, vars().text("MMEMEJER") + vars().text("MMEMMES"), first, last);
  vars().set("MPERIODO", quarterly_key);
  return counted;
}

// The batch's counts on the message row: those of a list model's paper forms with their
// sheets, the declarations alone for the others.
void show_counts(const Counted& counted) {
  const Hooks& hooks = model_entry(vars().text("MMODELO")).hooks;
  if (hooks.sheet_counts == nullptr) {
    show_message(rt::cp("Declaraciones entre límites = ") + rt::transform(rt::Value(counted.declarations), "999"));
    return;
  }
  clear_message();
  screen().write(kMessageRow, 2, hooks.sheet_counts(counted.declarations, counted.sheets));
}

// Walks the declarants of the batch in number order and gives each one's declaration, when it
// still exists and is still pending, to `visit`, up to `maximum` of them or until visit says stop.
void for_each_in_batch(const std::string& quarterly_key, int maximum, const std::function<bool(rt::Table&)>& visit) {
  int done = 0;
  rt::Table& table = declarants();
  const rt::ReadAhead ahead(table);  // the batch's own marks; a declarant is written under its lock
  // The declarations of the batch's declarants, which its marks keep from other workstations.
  std::optional<rt::ReadAhead> declarations_ahead;
  if (rt::Table* declarations = areas().table(static_cast<int>(vars().number("MAREA"))))
    declarations_ahead.emplace(*declarations);
  for (table.go_top(); !table.eof() && done < maximum; table.skip(1)) {
    if (table.get("CARACTER").text() != kBatchMark) continue;
    const auto recno = table.recno();
    vars().set("MNUMERO", number_of(table));
    rt::Table* declaration = find_declarant_declaration(quarterly_key);
    if (declaration != nullptr && declaration->get("ESTADO").text() == "- ") {
      ++done;
      if (!visit(*declaration)) break;
    }
    table.go_to(recno);
  }
  vars().set("MPERIODO", quarterly_key);
}

// The maximum to produce and the office copy (plain paper) or the deletion of the previous
// files (internet); false when the operator left with Esc.
bool ask_maximum(bool internet, int count) {
  alert();
  vars().set("M_ULTIMA_T", 0);
  bind_key(rt::key::kEsc, F_SETVALID);
  vars().set("MCANTIDAD", count);
  vars().set("M_COPIA", " ");
  screen().write(14, 2, rt::cp("Cantid.Máxim. a Imprimir: "));
  F_GET(14, 28, "MCANTIDAD", "999", {}, [count] {
    const double n = vars().number("MCANTIDAD");
    return n >= 0 && n <= count;
  });
  screen().write(17, 2, internet ? "Borrar fich. anteriores :       [+] Si" : "Imprimir copia despacho :       [+] Si");
  F_GET(17, 31, "M_COPIA", "!", {}, [] { return F_MENU(vars().text("M_COPIA"), " +"); });
  rt::getlist().read();
  unbind_key(rt::key::kEsc);
  if (!internet) vars().set("M_COPIA_P", vars().text("M_COPIA") == "+" ? "S" : "N");
  return vars().number("M_ULTIMA_T") != rt::key::kEsc && vars().number("MCANTIDAD") > 0;
}

// The declarants whose files a batch wrote and put on disk under their names.
using Written = std::vector<int>;

// Reports a file of the batch that could not take its name, and takes its declarant out of
// those written.
void tell_unnamed(const rt::Printer::NamingFailure& failure, std::vector<std::pair<int, fs::path>>& files) {
  const auto member = std::ranges::find(files, failure.file, &std::pair<int, fs::path>::second);
  const std::string who = member != files.end() ? "EMPRESA " + rt::padl(std::to_string(member->first), 3, '0')
                                                : failure.file.filename().string();
  if (member != files.end()) files.erase(member);
  notice(who + " NO GRABADA: " + failure.reason, kMessageCol);
}

// The tally of the batch, beside the marking question: how many files were written and how
// many were not.
void show_tally(std::size_t written, int tried) {
  screen().write(20, 2, rt::cp("Declaraciones grabadas = ") + rt::transform(rt::Value(static_cast<double>(written)), "999") +
                            rt::cp(" ; no grabadas = ") +
                            rt::transform(rt::Value(static_cast<double>(tried) - static_cast<double>(written)), "999"));
}

// Writes the batch's declarations with the model's member; a declaration whose file cannot be
// written is told and passed over. The files take their names together at the end, after one
// flush of the file system. The declarants whose files are on disk.
Written produce(const std::string& quarterly_key, int maximum) {
  const std::string model = vars().text("MMODELO");
  vars().set("MCANTIDEC", 0);
  const rt::RememberedFolders folders;  // the agency's folders, looked up once for the batch
  rt::FilesNamedTogether together;
  std::vector<std::pair<int, fs::path>> files;
  int tried = 0;
  for_each_in_batch(quarterly_key, maximum, [&](rt::Table&) {
    const BatchMember member = F_PAPEL(model);
    vars().set("MCANTIDEC", vars().number("MCANTIDEC") + 1);
    if (member == BatchMember::ListInUse) return false;
    ++tried;
    if (member == BatchMember::Written)
      files.emplace_back(static_cast<int>(vars().number("MNUMERO")), rt::printer().file());
    return true;
  });
  finish_batch_list();
  for (const rt::Printer::NamingFailure& failure : together.name()) tell_unnamed(failure, files);
  show_tally(files.size(), tried);
  Written written;
  for (const auto& file : files) written.push_back(file.first);
  return written;
}

// Marks printed the batch's declarations, or, when the batch was produced, only those whose
// files were written.
void mark_printed(const std::string& quarterly_key, int maximum, const std::optional<Written>& written) {
  const int area = static_cast<int>(vars().number("MAREA"));
  for_each_in_batch(quarterly_key, maximum, [&](rt::Table& declaration) {
    const int number = static_cast<int>(vars().number("MNUMERO"));
    if (written && std::ranges::find(*written, number) == written->end()) return true;
    areas().select(&declaration == &declarants() ? kDeclarantArea : area);
    RECLOCK(0);
    declaration.put("ESTADO", rt::Value("+ "));
    declaration.unlock();
    return true;
  });
  flush_if_asked();
}

// One batch of the chosen model; the batch is released and the table set restored whatever
// way it ends.
void run_batch(bool internet) {
  const std::string quarterly_key = vars().text("MPERIODO");
  const std::string model = vars().text("MMODELO");
  if (has_monthly_filers(model))
    screen().write(5, 65, vars().text("MMEMMES") + "/" + vars().text("MMEMEJER") + " y " +
                              rt::substr(vars().text("MMEMTRIM"), 1, 2) + "/" + vars().text("MMEMEJER"));
  if (produced_model(model) == nullptr) {
    not_available();  // the model's output arrives with the model
    return;
  }
  if (!ask_declarant_range()) return;
  const Counted counted = counting_pass(quarterly_key, static_cast<int>(vars().number("MRENTAINI")),
                                       static_cast<int>(vars().number("MRENTAFIN")));
  const int count = counted.declarations;
  vars().set("MCANTIDEC", count);
  if (count == 0) {
    notice(rt::cp("¡ NO HAY PARA IMPRIMIR ENTRE LOS LIMITES ! "), kMessageCol);
    return;
  }
  show_counts(counted);
  if (!ask_maximum(internet, count)) {
    release_batch();
    return;
  }
  const int maximum = static_cast<int>(vars().number("MCANTIDAD"));
  // Without production the operator marks the batch as it stands (its files were made before).
  std::optional<Written> written;
  if (ask_answer(rt::cp("¿ CONTINUAR ? [ ]  [-] Salir"), "MCORRECTO", " -", kAnswerCol) != "-") {
    vars().set("MFIN", "NO");
    written = produce(quarterly_key, maximum);
  }
  vars().set("MFIN", "SI");
  if (ask_mark_printed(rt::cp("¿ MARCAR COMO IMPRESAS LAS DECLARACIONES PROCESADAS ?"), 59)) {
    vars().set("MFIN", "MARCAR");
    mark_printed(quarterly_key, maximum, written);
  }
  release_batch();
}

}  // namespace

void batch_output(bool internet) {
  for (;;) {
    show_caption(internet ? " 2.6.- FICHEROS PARA INTERNET " : " 2.7.- PREPARACION PAPEL BLANCO EN LASER ");
    if (internet) vars().set("MINTERNET", "+");
    vars().set("MFIN", "NO");
    vars().set("MMODELO", "   ");
    vars().set("MCLASE", "");
    vars().set("MAREA", kDeclarantArea);
    vars().set("MPERIODO", "");
    F_MODELO();
    if (vars().text("MMODELO") == "-") {
      F_CIERRA();
      return;
    }
    run_batch(internet);
    F_CIERRA();
  }
}

}  // namespace taxelia
