// The entry of the annual VAT summary: "¿ ACUMULA ?", then the 390 record loaded (or rebuilt
// from the year's 303 returns, keeping only its activities), the eighteen screens in their
// order with the blocks that do not apply skipped, the save and the finishing question.
#include <array>
#include <string>

#include "declarants/entry_cycle.h"
#include "declarants/entry_cycle_record.h"
#include "models/vat/simplified/simplified_lists.h"
#include "models/vat/summary390/summary_390.h"
#include "models/vat/summary390/summary_390_accumulation.h"
#include "models/vat/summary390/summary_390_activities.h"
#include "models/vat/summary390/summary_390_screens.h"
#include "models/vat/vat303/vat_303_after_summary.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/prompts.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

using namespace summary390;

constexpr int kSummaryArea = 6;
constexpr int kVatReturnsArea = 5;

rt::Variables& vars() { return rt::globals(); }

// "¿ ACUMULA ?" on a screen cleared under the model's title: "+" rebuilds the figures from the
// year's returns, "-" (or Esc) edits the stored ones. The answer is kept in MTRASPASA.
void ask_accumulate() {
  rt::Screen& s = rt::console().screen();
  s.write(3, 1, std::string(78, rt::cp("░")[0]));
  F_CENTRA(3, 1, 78, rt::cp(" 1.5.- I.V.A. (390 : RESUMEN ANUAL ) "));
  s.clear_region(5, 1, 21, 78);
  clear_message();
  vars().declare("MACUMULA", std::string(" "));
  const std::string answer =
      ask_answer(rt::cp("¿ ACUMULA ?   [ ]  [+] Acumula Liquidaciones / [-] No Acumula"), "MACUMULA", "+-", kAnswerCol);
  vars().declare("MTRASPASA", answer == "+" ? std::string("+") : std::string("-"));
  show_message(answer == "+" ? "ACUMULANDO . . . " : "PROCESANDO . . . ");
}

bool accumulating() { return vars().text("MTRASPASA") == "+"; }

// Rebuilds every figure from the year's returns: the working copies start blank, the stored
// activities are kept.
void rebuild_from_returns() {
  std::array<std::string, kSummaryActivities> activities;
  for (int n = 1; n <= kSummaryActivities; ++n) activities[static_cast<std::size_t>(n - 1)] = vars().text("MACTI" + std::to_string(n));
  rt::Table& summary = *areas().table(kSummaryArea);
  summary.go_bottom();
  summary.skip(1);
  load_working_copies(summary);
  for (int n = 1; n <= kSummaryActivities; ++n) vars().set("MACTI" + std::to_string(n), activities[static_cast<std::size_t>(n - 1)]);
  const std::string letters = rt::alltrim(vars().text("MIVA"));
  if (!letters.empty() && std::string_view("ABCD").find(letters.front()) != std::string_view::npos)
    for (const std::string& line : accumulate_returns(*areas().table(kVatReturnsArea),
                                                      static_cast<int>(vars().number("MNUMERO")), vars().text("MMEMEJER")))
      notice(line, kMessageCol);
  areas().select(kSummaryArea);
}

// Whether the summary holds no activity at all: new, or left without them by a save that never
// reached them.
bool without_activities() {
  for (int n = 1; n <= kSummaryActivities; ++n)
    if (!rt::is_blank(vars().text("MACTI" + std::to_string(n)))) return false;
  return true;
}

void prepare_working_copies() {
  const bool existed = vars().number("MREGIS") > 0;
  const bool from_declarant = accumulating() && (!existed || without_activities());
  if (accumulating()) rebuild_from_returns();
  unpack_activities(from_declarant);
  if (!existed || from_declarant) pack_activities();
  zero_pad_tax_ids();
  declare_working_totals();
  if (!general_block_applies()) clear_general_amounts();
  if (!simplified_block_applies()) clear_simplified_rows();
  load_simplified_lists();
}

}  // namespace

DeclarationEntry declaration_390() {
  DeclarationEntry entry{.model = "390", .period = period_key(Period::Year), .area = kSummaryArea};
  entry.on_load = prepare_working_copies;
  entry.save_unedited = accumulating;
  entry.asks_electronic_code = false;  // the 390 files no such code
  entry.screens.push_back(activities_screen());
  for (auto* block : {general_screens, simplified_screens, result_screens, sector_screens})
    for (EntryScreen& screen : block()) entry.screens.push_back(std::move(screen));
  for (EntryScreen& screen : entry.screens) screen.on_revise = [] { vars().set("MTRASPASA", "+"); };
  return entry;
}

void M390() {
  const rt::VariableScope own_names;  // "¿ ACUMULA ?" and its answer belong to the declaration
  vars().set("MOPCION", " ");
  vars().set("MMODELO", "390");
  vars().set("MPERIODO", period_key(Period::Year));
  ask_accumulate();
  for (const std::string& notice : open_in_area(kSummaryArea, "LIQ390", "LIQ390")) show_message(notice);
  const bool saved = run_declaration(declaration_390()) == EntryResult::Saved;
  // Finished (ESTADO no longer blank): a last 303 that waited for this summary is offered now.
  offer_303_after_summary(saved && !rt::is_blank(areas().table(kSummaryArea)->get("ESTADO").text()));
}

}  // namespace taxelia
