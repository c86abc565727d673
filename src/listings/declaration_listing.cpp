// The listing dialog and the listings of declarations by state.
#include <cstdint>
#include <string>
#include <vector>

#include "listings/listing_output.h"
#include "listings/listings.h"
#include "shell/prompts.h"
#include "runtime/form/getlist.h"
#include "runtime/form/picture.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/pickers.h"
#include "shell/range_prompt.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"
#include "shell/model_catalogue.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

// The model listed (MMODELO) keeps its state in the declarant record.
bool state_in_declarant() { return keeps_state_in_declarant(vars().text("MMODELO")); }
rt::Screen& screen() { return rt::console().screen(); }

constexpr const char* kListingFile = "LISMODEL.TXT";

// A choice of the listings menu.
struct Listing {
  const char* option;
  const char* title;
  const char* state;      // ESTADO of the declarations listed; nullptr: every state
  const char* none_word;  // what "¡ NO HAY DECLARACIONES ... ! " names
};

constexpr Listing kListings[] = {
    {"1", " 3.1.- LISTADO DE DECLARACIONES INACABADAS ", "  ", "INACABADAS"},
    {"2", " 3.2.- LISTADO DE DECLARACIONES PENDIENTES DE IMPRIMIR ", "- ", "PENDIENTES DE IMPRIMIR"},
    {"3", " 3.3.- LISTADO DE DECLARACIONES IMPRESAS ", "+ ", "IMPRESAS"},
    {"4", " 3.4.- LISTADO TOTAL DE DECLARANTES ", nullptr, ""},
    {"5", " 3.5.- LISTADO DE CUADRO DE CONTROL ", nullptr, ""},
};

// The state of a declaration as the listing of every state shows it.
struct StateWord {
  const char* state;
  const char* word;
};
constexpr StateWord kStateWords[] = {{"  ", "INACABADA"}, {"- ", "PTE.IMPR."}, {"+ ", "IMPRESA  "}};

std::string state_word(const std::string& state) {
  for (const StateWord& known : kStateWords)
    if (state == known.state) return known.word;
  return "";
}

const Listing* listing_chosen() {
  for (const Listing& listing : kListings)
    if (vars().text("MOPCION") == listing.option) return &listing;
  return nullptr;
}

bool is_control_panel(const Listing& listing) { return std::string_view(listing.option) == "5"; }
bool lists_every_state(const Listing& listing) { return listing.state == nullptr; }

int number(const char* var) { return static_cast<int>(vars().number(var)); }

// "Orden Alfabético": "+" by name, "-" by number. False when the operator gave up with Esc.
bool ask_order() {
  screen().write(13, 2, rt::cp("Orden Alfabético        :      [+] Sí / [-] Numérico"));
  vars().set("M_ULTIMA_T", 0);
  bind_key(rt::key::kEsc, F_SETVALID);
  F_GET(13, 29, "MORDEN", "#", {}, [] { return F_MENU(vars().text("MORDEN"), "+-"); });
  rt::getlist().read();
  unbind_key(rt::key::kEsc);
  return vars().number("M_ULTIMA_T") != rt::key::kEsc;
}

// The last question before printing: blank goes ahead, "+" reviews the answers, "-" leaves.
std::string ask_go_ahead() {
  return ask_answer(rt::cp("¿ CORRECTO ?  [ ]  [+] Revisar / [-] Salir  ¡ PREPARE LA IMPRESORA !"), "MCORRECTO", " +-",
                    kAnswerCol, "#");
}

bool in_state(const rt::Table& table, const Listing& listing) {
  return lists_every_state(listing) || table.get("ESTADO").text() == listing.state;
}

// A record to list: where it is in the model's declaration table, its declarant's number and
// its state, taken as the record was selected.
struct Selected {
  std::uint32_t recno;
  rt::Value number;
  std::string state;
};

Selected selected_record(const rt::Table& table, const char* number_field) {
  return {table.recno(), table.get(number_field), table.get("ESTADO").text()};
}

// Model 190 keeps its state in the record of every declarant that has withholdings.
std::vector<Selected> select_summaries(rt::Table& declarants, const Listing& listing, int from, int to) {
  std::vector<Selected> selected;
  for (declarants.go_top(); !declarants.eof() && declarants.get("NUMERO").number() <= to; declarants.skip())
    if (declarants.get("NUMERO").number() >= from && !rt::is_blank(declarants.get("RETENCION").text()) &&
        in_state(declarants, listing))
      selected.push_back(selected_record(declarants, "NUMERO"));
  return selected;
}

// The other models keep one record per declaration, keyed by period, model and declarant.
std::vector<Selected> select_period_declarations(rt::Table& declarations, const Listing& listing, int from, int to) {
  std::vector<Selected> selected;
  const std::string clave = vars().text("MPERIODO") + vars().text("MMODELO");
  vars().set("MCLAVE", clave);
  const std::string last_key = clave + rt::str(to, 3);
  if (!declarations.seek(rt::Value(clave))) return selected;
  for (; !declarations.eof(); declarations.skip()) {
    const double declarant = declarations.get("EMPRESA").number();
    const std::string key =
        declarations.get("PERIODO").text() + declarations.get("MODELO").text() + rt::str(declarant, 3);
    if (key > last_key) break;
    if (declarant >= from && in_state(declarations, listing))
      selected.push_back(selected_record(declarations, "EMPRESA"));
  }
  return selected;
}

// The records to list, in key order.
std::vector<Selected> select_declarations(const Listing& listing) {
  rt::Table& table = *areas().table(number("MAREA"));
  const int from = number("MRENTAINI");
  const int to = number("MRENTAFIN");
  return state_in_declarant() ? select_summaries(table, listing, from, to)
                               : select_period_declarations(table, listing, from, to);
}

void list_declarations(const Listing& listing) {
  areas().select(number("MAREA"));
  // The listing locks nothing: the declarations and the declarants' names are read in blocks.
  const rt::ReadAhead declarations_ahead(*areas().table(number("MAREA")));
  const rt::ReadAhead declarants_ahead(*areas().table(kDeclarantArea));
  const std::vector<Selected> selected = select_declarations(listing);
  if (selected.empty()) {
    warn(rt::cp("¡ NO HAY DECLARACIONES ") + listing.none_word + " ! ");
    rt::console().inkey();
    return;
  }
  if (!listing_to_file() && !wait_for_printer()) return;
  if (!open_listing(kListingFile)) return;
  rt::Table& table = *areas().table(number("MAREA"));
  const bool own_record = state_in_declarant();
  for (const Selected& record : selected) {
    if (own_record) table.go_to(record.recno);  // the declarant whose name is listed
    vars().set("MNUMERO", record.number);
    vars().set("MESTADO", lists_every_state(listing) ? state_word(record.state) : "");
    LISTAUTI();
    vars().set("MCANTIDAD", vars().number("MCANTIDAD") + 1);
  }
  print_at(1, 23, rt::transform(vars().get("MCANTIDAD"), "999"));
  print_at(0, 31, "DECLARACIONES LISTADAS");
  close_listing(kListingFile);
}

// The dialog up to the listing; every way out leads back to ENTRALIS, which restores the
// table set.
void listing_dialog() {
  const Listing* listing = listing_chosen();
  if (listing == nullptr) return;
  auto& v = vars();
  v.set("MLIN", v.number("MLONG") - 12);
  v.declare("MPAGINA", 0);
  v.set("MCONTALINEA", 100);
  v.set("MCANTIDAD", 0);
  v.set("MTITULO", listing->title);
  F_CENTRA(3, 1, 78, listing->title);
  if (!is_control_panel(*listing)) {
    v.set("MCLASE", "");
    v.set("MAREA", kDeclarantArea);
    v.set("MPERIODO", "");
    F_MODELO();
    if (v.text("MMODELO") == "-") return;
  }
  v.set("MRENTAINI", 0);
  v.set("MRENTAFIN", 999);
  v.set("MORDEN", "-");
  for (;;) {
    if (!ask_declarant_range()) return;
    if (is_control_panel(*listing) && !ask_order()) return;
    const std::string answer = ask_go_ahead();
    clear_message();
    if (answer == "-") return;
    if (answer == " ") break;
  }
  if (is_control_panel(*listing))
    CONTROL();
  else
    list_declarations(*listing);
}

}  // namespace

void ENTRALIS() {
  listing_dialog();
  F_CIERRA();
}

void LISTAUTI() {
  const bool every_state = vars().text("MOPCION") == "4";
  if (start_page_if_full(6)) {
    print_date_line();
    print_heading(13, vars().text("MTITULO"), kWide, kWideOff);
    const auto& v = vars();
    const std::string model =
        "MODELO : " + v.text("MMODELO") + "  PERIODO : " + rt::substr(v.text("MPERIODO"), 3) + "/" + v.text("MMEMEJER");
    print_heading(13, model, kWide, kWideOff);
    print_at(2, 13, "NUMERO  NOMBRE ");
    if (every_state) print_at(0, 59, "ESTADO");
    print_at(1, 13, std::string(every_state ? 56 : 43, '-'));
    feed_line_on_printer();
  }
  rt::Table& declarants = *areas().table(kDeclarantArea);
  if (!state_in_declarant()) declarants.seek(vars().get("MNUMERO"));
  print_at(1, 15, rt::transform(vars().get("MNUMERO"), "999"));
  print_at(0, 21, declarants.get("NOMBRE").text() + "   " + vars().text("MESTADO"));
  // One line on paper as in the file: the move to the next line is the line's only feed.
  vars().set("MCONTALINEA", vars().number("MCONTALINEA") + 1);
}

}  // namespace taxelia
