// Screen 1 of the annual summary: the six activities, one screen row each, and the cover data.
#include <array>
#include <string>

#include "declarants/entry_fields.h"
#include "models/vat/summary390/summary_390_activities.h"
#include "models/vat/summary390/summary_390_fields.h"
#include "models/vat/summary390/summary_390_screens.h"
#include "runtime/screen/console.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"
#include "shell/locking.h"
#include "shell/table_set.h"
#include "shell/tax_id.h"

namespace taxelia::summary390 {
namespace {

// Every list and working copy in this file is read and written through this one global store, so
// declare_lists, activity_of_row, the row conditions and tidy_row all share their state through
// it.
rt::Variables& vars() { return rt::globals(); }

// The lists the activity rows are edited in, one element per activity.
constexpr const char* kDescription = "A_ACTDES";
constexpr const char* kType = "A_ACTTIP";
constexpr const char* kEpigraph = "A_ACTEPI";
constexpr const char* kCnae = "A_ACTCNA";
constexpr const char* kOperations = "A_ACTTOT";
constexpr const char* kDeductible = "A_ACTDED";
constexpr const char* kProrata = "A_ACTPRO";
constexpr const char* kPercentage = "A_ACTPOR";

// Activity r, counted from 1, sits on screen row kFirstRow + r - 1, so activity 1 is on row 8 and
// activity 6 is on row 13; kLastCol is the right edge of the area handed over by blank_clears.
constexpr int kFirstRow = 8;
constexpr int kLastCol = 78;

// Builds the element name of one list entry, e.g. item(kType, 3) gives "A_ACTTIP[3]"; rows are
// counted from 1, like every loop here.
std::string item(const char* list, int r) { return std::string(list) + "[" + std::to_string(r) + "]"; }
std::string text_of(const char* list, int r) { return vars().text(item(list, r)); }

// Reads one row back from the eight lists; the values are positional, so their order must match
// what Activity takes.
Activity activity_of_row(int r) {
  return {text_of(kDescription, r), text_of(kType, r),   text_of(kEpigraph, r),         text_of(kProrata, r),
          number(item(kPercentage, r)), text_of(kCnae, r), number(item(kOperations, r)), number(item(kDeductible, r))};
}

// Builds all eight lists in one pass, with element n of each list for activity n, then declares
// them, replacing any earlier lists; text is right-padded to its field width (25, 1, 6, 3, 1).
void declare_lists(const std::array<Activity, kSummaryActivities>& activities) {
  rt::List desc, type, epi, cnae, ops, ded, pro, pct;
  for (const Activity& a : activities) {
    desc.emplace_back(rt::padr(a.description, 25));
    type.emplace_back(rt::padr(a.type, 1));
    epi.emplace_back(rt::padr(a.epigraph, 6));
    // A CNAE that has_cnae rejects is stored as three blanks, so the row starts with no pro-rata
    // data.
    cnae.emplace_back(rt::padr(has_cnae(a.cnae) ? a.cnae : "", 3));
    ops.emplace_back(a.operations);
    ded.emplace_back(a.deductible);
    pro.emplace_back(rt::padr(a.prorata, 1));
    pct.emplace_back(a.percentage);
  }
  vars().declare(kDescription, std::move(desc));
  vars().declare(kType, std::move(type));
  vars().declare(kEpigraph, std::move(epi));
  vars().declare(kCnae, std::move(cnae));
  vars().declare(kOperations, std::move(ops));
  vars().declare(kDeductible, std::move(ded));
  vars().declare(kProrata, std::move(pro));
  vars().declare(kPercentage, std::move(pct));
}

// After a row: without a description the row has no type, epigraph or CNAE; without a CNAE it
// has no pro-rata data.
void tidy_row(int r) {
  // The order matters: a blank description sets the CNAE to a space, so the second test then fires
  // in the same call and also clears pro-rata, percentage, operations and deductible.
  if (rt::is_blank(text_of(kDescription, r)))
    for (const char* list : {kType, kEpigraph, kCnae}) vars().set(item(list, r), std::string(" "));
  if (rt::is_blank(text_of(kCnae, r))) {
    vars().set(item(kProrata, r), std::string(" "));
    for (const char* list : {kPercentage, kOperations, kDeductible}) vars().set(item(list, r), 0.0);
  }
}

// The screen row is worked out once from r; the check runs on the trimmed text of the element,
// together with the area from from_col to kLastCol of that row (column 28 for a description, 45
// for a CNAE).
Condition blank_clears(const char* list, int r, int from_col) {
  const int row = kFirstRow + r - 1;
  return [list, r, row, from_col] { return F_NULO(rt::Value(rt::alltrim(text_of(list, r))), row, from_col, row, kLastCol); };
}

// The description of a row: blank for no activity, "." skips the rows after it (a skip of an
// earlier pass is forgotten at the first row).
Condition description_help(int r) {
  return [r] {
    // Entering row 1 sets M_SALTO back to a blank, so a value left from an earlier pass no longer
    // hides rows 2 to 6 (see applies in activity_row).
    if (r == 1) vars().set("M_SALTO", " ");
    return F_WHEN(2, "");
  };
}

// Eight fields on one row, at columns 1, 29, 33, 41, 45, 59, 73 and 75; the type accepts only one
// character of "1234567890-" and the pro-rata only blank, G or E.
FieldGroup activity_row(int r) {
  const int row = kFirstRow + r - 1;
  FieldGroup g{{row, 1, item(kDescription, r), std::string(25, '!'), description_help(r),
                blank_clears(kDescription, r, 28)},
               {row, 29, item(kType, r), "9", [] { return F_WHEN(3, ":1Arr/2GIn/3Emp/4Art.Dep/5Pro/6Agr/7GDe/8For/9Mej/0Pes/-Sin"); },
                one_of(item(kType, r), "1234567890-")},
               {row, 33, item(kEpigraph, r), "!!!!!!"},
               {row, 41, item(kCnae, r), "999", help("C.N.A.E. (tres dígitos s/cuaderno instrucciones)"),
                blank_clears(kCnae, r, 45)},
               amount(row, 45, item(kOperations, r), {}, ". Importe total de operaciones"),
               amount(row, 59, item(kDeductible, r), {}, ". Operaciones con derecho a deducción"),
               {row, 73, item(kProrata, r), "!", help("Tipo de Prorrata : [G] General / [E] Especial"),
                one_of(item(kProrata, r), " GE")},
               {row, 75, item(kPercentage, r), "999", calculator(". Porcentaje de prorrata"), [r] {
                  F_NADA("[+]");
                  const double p = number(item(kPercentage, r));
                  // The percentage is accepted only from 0 to 100, both ends included.
                  return p >= 0 && p <= 100;
                }}};
  // Row 1 always applies; the other rows apply outside an editing pass, and during one only while
  // M_SALTO is not "+".
  g.applies = [r] { return r == 1 || !editing_pass() || vars().text("M_SALTO") != "+"; };
  // Tidying after each row keeps dependent fields cleared before pack_activities writes the rows
  // back.
  g.after = [r] { tidy_row(r); };
  return g;
}

const char* const kFlagHelp = "[+] Sí";

// A one-character flag that accepts only a blank or "+".
EntryField flag(int row, int col, const char* var, const char* text) {
  return {row, col, var, "#", help(text), one_of(var, " +")};
}
EntryField tax_id(int row, int col, const char* var, const char* text) {
  // A nine-character identifier, checked through F_NIFCIF on the same variable.
  return {row, col, var, std::string(9, '!'), help(text), [var] { return F_NIFCIF(var); }};
}

}  // namespace

void zero_pad_tax_ids() {
  for (const char* var : {"MGRUPNIF", "MCOMPLNIF"}) {
    const std::string id = rt::alltrim(vars().text(var));
    // Empty identifiers stay as they are; others are trimmed and left-padded with '0' to nine,
    // e.g. "1234567A" becomes "01234567A".
    if (!id.empty()) vars().set(var, rt::padl(id, 9, '0'));
  }
}

// Activity n is unpacked from MACTIn into slot n-1; with from_declarant, only activities 1 and 2
// take description, type and epigraph from the declarant's table, and their CNAE, amounts and
// pro-rata keep the unpacked values.
void unpack_activities(bool from_declarant) {
  std::array<Activity, kSummaryActivities> activities;
  for (int n = 1; n <= kSummaryActivities; ++n)
    activities[static_cast<std::size_t>(n - 1)] = unpack_activity(vars().text("MACTI" + std::to_string(n)));
  if (from_declarant) {
    const rt::Table& declarant = *areas().table(kDeclarantArea);
    for (int n = 1; n <= 2; ++n) {
      Activity& a = activities[static_cast<std::size_t>(n - 1)];
      const std::string k = std::to_string(n);
      a.description = declarant.get("ACTIV" + k).text();
      a.type = type_of_declarant_class(declarant.get("ACTIVCLA" + k).text());
      // The epigraph is cut with rt::substr from position 1 for six characters, the width of its
      // list element.
      a.epigraph = rt::substr(declarant.get("ACTIVEPI" + k).text(), 1, 6);
    }
  }
  Activity& main = activities[0];
  // Runs after the declarant copy, so the description tested may be the declarant's; only activity
  // 1 turns "+" into "G", or into a blank when it has no description.
  if (main.prorata == "+") main.prorata = rt::is_blank(main.description) ? " " : "G";
  declare_lists(activities);
}

void pack_activities() {
  // The screen's after_editing; the lists must already have been declared by unpack_activities, or
  // activity_of_row has nothing to read.
  for (int r = 1; r <= kSummaryActivities; ++r) vars().set("MACTI" + std::to_string(r), pack_activity(activity_of_row(r)));
}

EntryScreen activities_screen() {
  EntryScreen screen{.template_key = "39", .option = "1.5"};
  // The six row groups come first, in order, and the cover group, on rows 15 to 21, is pushed
  // last.
  for (int r = 1; r <= kSummaryActivities; ++r) screen.groups.push_back(activity_row(r));
  FieldGroup cover{flag(15, 51, "MTERCEROS", kFlagHelp),
                   flag(16, 51, "MCONCURSO", kFlagHelp),
                   {18, 21, "MGRUPNUM", "!!!!!!!", help("Número del Grupo de entidades")},
                   flag(18, 33, "MGRUPDOMI", kFlagHelp),
                   flag(18, 43, "MGRUPREGI", "Reg.Esp.Art.163.sexies.cinco [+] Sí"),
                   tax_id(18, 51, "MGRUPNIF", "NIF de la entidad dominante"),
                   tax_id(20, 20, "MCOMPLNIF", ""),
                   {20, 40, "MCOMPLRAZ", std::string(37, '!'), help("Razón social")},
                   earlier_receipt(21, 40),
                   flag(21, 71, "MCONCURREC", "[+] Rectificación por Concurso")};
  screen.groups.push_back(std::move(cover));
  screen.after_editing = pack_activities;
  return screen;
}

}  // namespace taxelia::summary390
