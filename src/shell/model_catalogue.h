#pragma once
// The catalogue of models: every return the program knows, described once. The menus, the
// pickers, the direct output, the batches, the look-ups, the listings, deletion and the
// plain-paper printing read it; none of them keeps a list of model codes of its own. Each family
// of models (src/models/...) exports its entries and the program registers them at start-up.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Table;
}

namespace taxelia {

struct RecordLayout;      // output/record_layout.h
struct ListFileLayout;    // output/list_file.h
struct PaperForm;         // output/record_layout.h
struct DeclarationEntry;  // declarants/entry_cycle.h

// The period part of a declaration's key, from the settings: year (MMEMEJER) followed by the
// quarter (MMEMTRIM), the month (MMEMMES), the company-tax instalment period (MMEMSOCI), or two
// blanks for an annual return.
enum class Period { Quarter, Month, Instalment, Year };
std::string period_key(Period period);

// The declarant's obligation letters (MRETENCION, MFRACCIONA, MIVA, MSOCIEDAD).
struct ObligationLetters {
  std::string retencion{};
  std::string fracciona{};
  std::string iva{};
  std::string sociedad{};
};

// Which of the declarant's letter fields a rule reads.
enum class LetterField { None, Retencion, Fracciona, Iva, Sociedad };
// The declarant field of a letter field ("RETENCION").
std::string_view declarant_field(LetterField field);
const std::string& letters_of(const ObligationLetters& letters, LetterField field);

// How the letters call for a model.
enum class Match {
  EachLetter,   // once for each of the declarant's letters that is among `letters`, in its order
  FirstLetter,  // once when the first of the declarant's letters is among `letters`
  AnyLetter,    // once when any of the declarant's letters is among `letters`
  Always,       // once, whatever the letters
};

struct LetterRule {
  LetterField field = LetterField::None;
  std::string_view letters{};
  Match match = Match::Always;
  bool year_end = false;  // only in the fourth quarter or in December
};

// How many times a rule calls for its model given the declarant's letters, and the letter of
// each call (blank for Any/Always): one character per call.
std::string calls_of(const LetterRule& rule, const ObligationLetters& letters, bool year_end);

// Which declarants file a model by the month: those whose letters of the field hold one of the
// monthly letters and none of the quarterly ones (a quarterly letter beside a monthly one keeps
// the quarter: "BD" files the 303 quarterly).
struct MonthlyRule {
  LetterField field = LetterField::None;
  std::string_view monthly{};
  std::string_view quarterly{};
};
bool files_monthly(const MonthlyRule& rule, std::string_view letters);

// A table that a model opens in a borrowed work area (4 or 6): one of its own, or one its
// record reads.
struct BorrowedTable {
  int area = 0;
  std::string_view table{};
  std::string_view alias{};
};

// What a finished declaration of the model can be produced as.
struct Outputs {
  bool internet = false;          // the agency's internet file (print option 6, direct output)
  bool paper = false;             // the plain-paper bridge file (print option 7)
  std::string_view paper_prefix{};  // what precedes the record in a bridge file
  bool import_file = false;       // the file for the agency's import program (BOE format)
  bool diskette = false;          // the diskette (print option 5)
  // Further lines the direct output's explanation shows from row 13 under the internet file's
  // (UTF-8; at most five).
  std::span<const std::string_view> internet_note{};
  // Why the finished declaration current in the selected area cannot be produced at once (CP850,
  // for the message row), or "" when it can; none: it always can.
  std::string (*not_ready)() = nullptr;
  // A list model's totals worked out before its record file is written (the declarant current
  // in area 2, the borrowed tables open); none: the record file needs none.
  void (*before_list_file)() = nullptr;
};

// A declaration the period preparation is creating, while the declarant's declaration of the
// period before is current in the same table: the carry-over fills what it takes over into the
// new record's bytes, which are then appended whole with its key.
struct CarriedDeclaration {
  rt::Table& table;         // the declaration table; a carry-over may move it to read others
  std::string& record;      // the new record's bytes, its key set
  std::string_view period;  // its PERIODO ("222T")
  int declarant = 0;
};

// Work the menus reach for a model beyond its entry and its record. A menu that finds none
// says that the work is not available yet.
struct Hooks {
  // Print option 4: the withholding certificates of the model's payees or landlords.
  void (*certificates)() = nullptr;
  // Print option 5: the diskette of a model whose outputs go on one (MMODELO, MNUMERO set).
  void (*diskette)() = nullptr;
  // Maintenance option 5: what a declaration the period preparation creates takes over from
  // the declarant's declarations of the year before it (never for the year's first period).
  void (*carry_over)(const CarriedDeclaration& created) = nullptr;
  // Maintenance option 5, after every declaration of the range is prepared: the model's own
  // start of the period for one declarant (its record locked, the model's borrowed tables open).
  void (*period_start)(int declarant, const ObligationLetters& letters) = nullptr;
  // The start of a new edition: what the previous edition leaves in the model's declaration
  // table (the new table, opened alone; the previous edition's tables read by name).
  void (*year_carry)(rt::Table& fresh) = nullptr;
  // Print options 6 and 7 on a list model: the interior sheets of its paper forms for the
  // declarant MNUMERO taken into the batch (the borrowed tables open), one figure for each kind
  // of sheet the model has...
  std::vector<int> (*sheets)() = nullptr;
  // ...and the batch's counts shown on the message row from column 2 (CP850): the declarations
  // counted and the sheets of each kind over the batch. None: "Declaraciones entre límites = ".
  std::string (*sheet_counts)(int declarations, std::span<const int> sheets) = nullptr;
};

// How F_IMPP writes an amount of the model in electronic record mode: its width, and whether a
// value that is not negative keeps a blank in the place of the "N".
struct RecordAmounts {
  int width = 13;
  bool sign_place = false;
};

struct ModelEntry {
  std::string_view code;     // "111"
  std::string_view caption;  // UTF-8: the model picker's line (MCLASE)
  // The titles of the entry screen and the printed return (UTF-8); a monthly title when the
  // model is also filed monthly.
  std::string_view title{};
  std::string_view monthly_title{};
  std::string_view table{};  // the declaration table ("LIQRETEN")
  int area = 0;              // its work area
  Period period = Period::Quarter;
  bool annual = false;  // filed once a year, at the year's end, whatever its period key
  // The letters of a declarant that make it a monthly filer of the model (its period key is
  // then the month's); every reader of a declarant's period goes through filing_period.
  std::optional<MonthlyRule> monthly{};
  std::array<BorrowedTable, 2> borrows{};
  // The declaration's state is kept in the declarant record instead of a declaration table.
  bool state_in_declarant = false;
  // The declaration menu's choice ("3".."8") that runs the model, and the letters calling for
  // it; `passes_letter` hands the calling letter to the entry routine in MMODEL.
  char menu_choice = ' ';
  LetterRule obligation{};
  bool passes_letter = false;
  // The period preparation creates the model's declaration of the period for every declarant
  // whose letters call for it.
  bool prepared = false;
  // The letters that give the declarant a box of the model on the control panel.
  std::optional<LetterRule> panel{};
  // The model's place in the office's list of models, which the control panel's forecast of
  // forms follows (lower first).
  int panel_order = 0;
  Outputs outputs{};
  RecordAmounts amounts{};
  void (*entry)() = nullptr;  // the entry routine (M111 ...); none yet: "not available"
  // The declaration its entry routine runs, screens and fields as data (as for the declarant
  // whose letter is in MMODEL); none for a model whose entry is not built that way.
  DeclarationEntry (*declaration)() = nullptr;
  const RecordLayout* (*record)() = nullptr;   // the electronic record
  // The record file of a list model: the declarant record and one detail record per line.
  const ListFileLayout* (*record_file)() = nullptr;
  const PaperForm* (*paper_form)() = nullptr;  // the printed return's boxes
  Hooks hooks{};
};

// The period a declarant whose letters (of the field of the model's monthly rule) are these
// files the model for: the month for a monthly filer, the model's own period otherwise.
Period filing_period(const ModelEntry& model, std::string_view letters);

// The catalogue of the running program, in the order of the declaration menu.
class ModelCatalogue {
 public:
  // Adds a family's entries; they keep the order of the declaration menu's choices and, within
  // a choice, the order they were added in. A code already there is a programming error.
  void add(std::span<const ModelEntry> entries);
  void clear();
  const ModelEntry* find(std::string_view code) const;
  const std::vector<ModelEntry>& entries() const { return entries_; }
  // The entries in the order of the office's list of models (panel_order).
  std::vector<const ModelEntry*> in_panel_order() const;

 private:
  std::vector<ModelEntry> entries_;
};

ModelCatalogue& catalogue();

// The entry of a model code; nullptr for an unknown one.
inline const ModelEntry* find_model(std::string_view code) { return catalogue().find(code); }

// Whether the model of a code keeps its declarations' state in the declarant record (false for
// a code that is not a model).
bool keeps_state_in_declarant(std::string_view code);

// The entry of a code that must be known; std::logic_error otherwise.
const ModelEntry& model_entry(std::string_view code);

}  // namespace taxelia
