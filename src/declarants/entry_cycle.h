#pragma once
// The life cycle every declaration's entry routine follows, run once for all models: a model
// declares its table, its screens (template, groups of fields, recompute routine) and the few
// particulars of its own; run_declaration() does the rest:
//
//   1. MOPCION " ", MMODELO and MPERIODO set; the first screen's template shown (F_TITULO);
//   2. the declaration looked up in the model's table (MREGIS its record number, 0 when new, the
//      fields then read blank or zero) and copied to the working copies M + field name;
//   3. each screen: a display pass (MPASA "+": the groups only shown, the totals recomputed),
//      then "¿ CORRECTO ?": "+" runs an editing pass (MPASA "-") and asks again, blank goes on,
//      "-" leaves; Esc (F_ESCAPE) leaves at any moment. After an editing pass of the last screen
//      the electronic code of an earlier return is asked when MNUMEROING is filled (for the
//      models that file it);
//   4. a blank MNUMEROING leaves MCODIGOELE blank (both only where the table has the fields);
//   5. only when an editing pass ran (or the model asks for it): the record written back whole
//      under its lock, unfinished (appended when it is new; see save_declaration()), and the
//      finishing question F_ACABA1 asked.
//
// A model's entry routine declares its declaration and runs it, for instance:
//
//   void M115() {
//     DeclarationEntry entry{.model = "115", .period = period_key(Period::Quarter), .area = 3};
//     EntryScreen screen{.template_key = "3C", .option = "1.3", .title = rt::cp("RETENCIONES ...")};
//     screen.groups = {
//         {{12, 35, "MTRADINSUJ", "9,999", [] { return F_WHEN(4, ""); }, [] { return F_NADA("[+]"); }},
//          {12, 47, "MTRADINBAS", "9,999,999.99", [] { return F_WHEN(4, ""); }, [] { return F_115(); }},
//          ...},
//         {...}};
//     screen.recompute = [] { F_115(); };
//     screen.recompute_after = Recompute::EveryPass;
//     screen.on_revise = propose_declarant_account;
//     entry.screens.push_back(std::move(screen));
//     run_declaration(entry);
//   }
//
// A list model's declaration has its lines in a table of its own (payees, landlords, third
// parties, operators): it declares a LineList, and run_declaration() runs the list instead
// (see LineList below).
//
// A declaration owns the working names it declares: the working copies, and whatever its
// routines declare while it runs, are gone when it ends, so that no later routine reads a value
// of another declaration.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "declarants/entry_cycle_record.h"
#include "runtime/table/table.h"
#include "shell/model_catalogue.h"
#include "shell/pickers.h"
#include "shell/screen_helpers.h"

namespace taxelia {

// A field of an entry screen: where it is, the variable it edits, its picture, its
// pre-condition and its validation (empty = always true).
struct EntryField {
  int row = 0;
  int col = 0;
  std::string var{};
  std::string picture{};
  Condition when{};
  Condition valid{};
};

// Fields read together, as one F_GRUPO; a group may apply only under a condition (a group that
// does not apply is neither shown nor read) and may run a routine after it is read or shown.
struct FieldGroup {
  FieldGroup() = default;
  FieldGroup(std::initializer_list<EntryField> f) : fields(f) {}
  std::vector<EntryField> fields{};
  std::function<bool()> applies{};  // empty: always
  std::function<void()> after{};    // empty: nothing
};

// When a screen's recompute routine runs after its last group: in the display pass only (the
// totals shown once), or after every pass.
enum class Recompute { DisplayPass, EveryPass };

struct EntryScreen {
  // LIQTEXTO key ("3A"), or "NO" for the template after the last one shown or skipped.
  std::string template_key{};
  std::string option{};        // the option number before the template's title ("1.3")
  std::string title{};         // CP850; when set, written over the template's title (row 3, col 8)
  std::vector<FieldGroup> groups{};
  std::function<void()> recompute{};
  Recompute recompute_after = Recompute::DisplayPass;
  std::function<void()> on_revise{};      // on "+" at "¿ CORRECTO ?", before the editing pass
  std::function<void()> after_editing{};  // after an editing pass, before "¿ CORRECTO ?"
  // Whether the screen applies to the declaration; one that does not is skipped whole, and a
  // following screen keyed "NO" shows the template after the skipped screen's. Empty: always.
  std::function<bool()> applies{};
};

// The lines of a list model, kept in a table of their own keyed "str(NUMEMPRE,3)+str(NUMERO,4)"
// and numbered 1..9998 within the declarant; number 0 is the declarant's header record of the
// list. The list runs as follows:
//
//   1. the list's title on row 3 (and the period at column 63), rows 5..21 cleared;
//   2. the picker over the declarant's lines (index seeks, search by name, "+" a new line with
//      the next free number, "-" leaves the list);
//   3. the line screen: a new line opens in the editing pass with every copy blank, an existing
//      one in the display pass ("+" at "¿ CORRECTO ?" revises it); Esc or "-" discard it;
//   4. a new or revised line accepted is written ("GUARDANDO ..."): appended with its key when
//      new, its working copies stored, then deleted instead when the list says so; the
//      declaration becomes unfinished (created first when it is a record of the model's table
//      that does not exist yet), and the picker comes back;
//   5. on leaving the picker: the summary screen (the template after the line screen's),
//      MREGIS the declarant's header record (created when it has lines; without a header, its
//      first line) and MNUMEROING the replaced return's receipt the header keeps (see
//      ask_replaced_receipt()), the summary routine, and the finishing question on the
//      declaration record (created when missing). A declarant without lines is neither summed
//      up nor finished.
//
// The lines' table is open under the picker's alias (the model borrows it: its borrowed tables
// are opened before its entry routine runs), and the borrowed areas are given back (F_CIERRA)
// on every way out. Lines of a line kept in a further table (a payee's income lines) are loaded
// by on_load and written or deleted by on_save.
struct LineList {
  NumberedPicker picker{};  // the lines' table (its alias), the picker's texts and number
  std::string title{};      // CP850: the list's title on row 3 ("1.7.- OPERACIONES CON ...")
  EntryScreen screen{};     // the line screen
  std::string summary_option{};           // the option number before the summary's title
  std::vector<WorkingName> renamed{};     // working copies not named M + field ("MTERCENOM")
  bool header = true;                     // number 0 is the declarant's header record
  // The declaration is the declarant record itself (its ESTADO), not a record of the model's
  // declaration table.
  bool in_declarant = false;
  std::function<void()> on_load{};            // after a line's working copies are loaded
  std::function<void(rt::Table&)> on_save{};  // after they are written (line record locked)
  std::function<bool()> deleted{};            // whether an accepted line is deleted; empty: never
  std::function<void()> summary{};            // the summary's totals and questions
};

struct DeclarationEntry {
  std::string model{};   // MMODELO: "111"
  std::string period{};  // MPERIODO: "221T"
  int area = 0;          // work area of the model's declaration table
  std::vector<EntryScreen> screens{};
  std::vector<WorkingName> renamed{};         // working copies not named M + field
  std::function<void()> on_load{};            // after the working copies are loaded
  // Fills the model's own fields into the record being saved, after the working copies.
  std::function<void(const rt::Table&, std::string& record)> on_save{};
  std::function<void()> after_save{};         // before "¿ ACABAR ?"
  // Whether the declaration is written even when no editing pass ran (figures brought in from
  // elsewhere at load). Empty: only after an editing pass.
  std::function<bool()> save_unedited{};
  // A list model's lines; the screens above are then not used.
  std::optional<LineList> lines{};
  // Whether an earlier return's electronic code is asked after the last screen (a return whose
  // record files no such code does not ask it).
  bool asks_electronic_code = true;
};

enum class EntryResult {
  Left,       // Esc, or "-" at "¿ CORRECTO ?": nothing written
  Unchanged,  // accepted without an editing pass: nothing written, nothing asked (a list: not
              // finished)
  Saved,      // written, and "¿ ACABAR ?" answered
};

// Runs the life cycle of a declaration for the declarant MNUMERO (its record current in area 2).
// The declaration area is left selected (area 2 after a list).
EntryResult run_declaration(const DeclarationEntry& entry);

}  // namespace taxelia
