/*
 * Holds back a 303 whose annual summary is still missing and offers its presentation once that
 * summary is finished. vat303_not_ready remembers the declarant, period and record of the return
 * in one static slot, replacing any return remembered before. offer_303_after_summary empties the
 * slot on every call and rechecks that the record is still that declarant's finished and pending
 * 303 of the period. It then locks the record and asks the presentation question. The selected
 * work area is restored afterwards whether or not the question was asked.
 */
#include "models/vat/vat303/vat_303_after_summary.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "declarants/entry_cycle_record.h"
#include "declarants/entry_cycle_routines.h"
#include "models/vat/vat303/vat_303_record_parts.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/app_state.h"
#include "shell/locking.h"
#include "shell/model_catalogue.h"
#include "shell/pickers.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

struct WaitingReturn {
  int declarant = 0;
  std::string period;
  std::uint32_t recno = 0;
};

std::optional<WaitingReturn>& waiting() {
  static std::optional<WaitingReturn> instance;
  return instance;
}

rt::Variables& vars() { return rt::globals(); }

// The waiting return made current (and locked) in its area, when it is still the declarant's
// finished and pending 303 of that period.
bool select_waiting(const WaitingReturn& w) {
  const int area = model_entry("303").area;
  areas().select(area);
  rt::Table& returns = areas().current();
  returns.go_to(w.recno);
  // The record may have changed since it was remembered, so its keys and the status "- " are
  // checked again before the lock is taken. Any mismatch, or a failed lock, drops the offer.
  if (returns.eof() || returns.get("PERIODO").text() != w.period || returns.get("MODELO").text() != "303" ||
      static_cast<int>(returns.get("EMPRESA").number()) != w.declarant || returns.get("ESTADO").text() != "- ")
    return false;
  return RECLOCK(0);
}

}  // namespace

std::string vat303_not_ready() {
  const rt::Table& declaration = areas().current();
  const RecordContext c{declaration, *areas().table(kDeclarantArea), "6"};
  const int declarant = static_cast<int>(declaration.get("EMPRESA").number());
  if (!vat303::needs_annual_summary(c) || vat303::annual_summary_exists(declarant)) return "";
  waiting() = WaitingReturn{declarant, declaration.get("PERIODO").text(), declaration.recno()};
  return rt::cp("¡ FALTA EL RESUMEN ANUAL 390 ! Se ofrecerá al acabar el resumen anual");
}

void offer_303_after_summary(bool summary_finished) {
  const std::optional<WaitingReturn> w = std::exchange(waiting(), std::nullopt);
  // The slot is already cleared, so an unfinished summary or a different declarant forgets the
  // return rather than keeping it for a later summary.
  if (!w || !summary_finished || w->declarant != static_cast<int>(vars().number("MNUMERO"))) return;
  const int area = areas().selected();
  if (select_waiting(*w)) {
    vars().set("MMODELO", "303");
    vars().set("MPERIODO", w->period);
    restore_menu_background();
    show_declarant_line();
    F_CENTRA(3, 1, 78, " 1.5.- I.V.A. (303) PERIODO " + rt::substr(w->period, 3, 2) + "/" + rt::substr(w->period, 1, 2) + " ");
    rt::console().screen().write(6, 10, rt::cp("El resumen anual 390 está acabado: el 303 del periodo puede"));
    rt::console().screen().write(7, 10, rt::cp("prepararse ya para su presentación."));
    offer_presentation();
    // The lock taken in select_waiting is released once the question is answered.
    areas().table(model_entry("303").area)->unlock();
  }
  areas().select(area);
}

}  // namespace taxelia
