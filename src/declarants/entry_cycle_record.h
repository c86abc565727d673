#pragma once
// The declaration record behind an entry screen: found by its key, mirrored in the working
// copies M + field name while the screen is on, and written back under its lock.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"

namespace taxelia {

// A field whose working copy is not named M + the field's name ("VENTAS" edited as
// "MVENTAACT").
struct WorkingName {
  std::string field;
  std::string var;
};

// The unique key of a declaration: period (4), model (3) and the declarant's number in 3
// characters, as the declaration tables are indexed.
std::string declaration_key(std::string_view period, std::string_view model, int declarant);

// Looks a declaration up by its key: its record number, or 0 when there is none; the table is
// then on the empty record past the last one, whose fields read blank or zero.
std::uint32_t find_declaration(rt::Table& table, const std::string& key);

// The fields of a declaration that have no working copy: its key (MPERIODO, MMODELO and MNUMERO
// hold it) and its state ESTADO, which only the finishing question decides.
inline constexpr std::array<std::string_view, 4> kDeclarationKeys{"PERIODO", "MODELO", "EMPRESA", "ESTADO"};
// The fields of a line of a list that have no working copy: its key, the declarant (MNUMERO)
// and its number (the picker's number variable).
inline constexpr std::array<std::string_view, 2> kLineKeys{"NUMEMPRE", "NUMERO"};

// Copies every field of the current record but the keys into its working copy; fills the
// working copies into a record's bytes being assembled for a save (written whole after).
void load_working_copies(const rt::Table& table, const std::vector<WorkingName>& renamed = {},
                         std::span<const std::string_view> keys = kDeclarationKeys);
void fill_working_copies(const rt::Table& table, std::string& record, const std::vector<WorkingName>& renamed = {},
                         std::span<const std::string_view> keys = kDeclarationKeys);

// Fills a declaration's fields into its record's bytes.
using ComposeRecord = std::function<void(std::string& record)>;

// Saves the declaration in the selected declaration table and leaves it current and locked:
// its record is `compose`d from what it holds (with ESTADO two blanks: unfinished until the
// finishing question says otherwise) and written whole in one write. The record is the one
// `known` while it still holds this declaration; otherwise the record a look-up made now
// finds; otherwise a new record, appended whole with its key fields. The look-up and the append
// happen under the declarant's record lock, which every routine that creates a declarant's
// declarations takes (the period preparation locks the declarant while it creates them), so a
// declaration that another workstation created after the screen was loaded is updated, never
// appended a second time with the same key. Returns its record number.
std::uint32_t save_declaration(std::string_view period, std::string_view model, int declarant, std::uint32_t known,
                               const ComposeRecord& compose);

}  // namespace taxelia
