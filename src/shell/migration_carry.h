#pragma once
// What the start of a new edition carries over from the previous edition's tables
// ("\TAXEL21\"), and the changes it makes to the records of a table it keeps or rebuilds.
// Every routine works on a table this workstation has alone (opened exclusively).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"
#include "shell/model_catalogue.h"

namespace taxelia::migration {

// ---- what a model's carry-over stands on ----

// Visits every record of a table in record order, the table positioned on it.
void each_record(rt::Table& table, const std::function<void()>& visit);
// The same over a previous-edition table, read while that edition's workstations may still
// have it open.
void each_previous_record(std::string_view table, const std::function<void(rt::Table&)>& visit);
bool previous_exists(std::string_view table);
// A record appended whole, its key with it; rt::TableError when the table takes none.
void append_or_fail(rt::Table& table, const std::string& record);
int number_of(const rt::Table& table, std::string_view field);
// One field of obligation letters of every declarant of the working folder, trimmed, by
// declarant number.
std::map<int, std::string> letters_by_declarant(LetterField field);

// ---- the tables ----

// A declarant's VAT letters of the previous edition in this edition's scheme: with an "A" it
// becomes "A", else with a "B" it becomes "C", else with a "C" it becomes "D"; other letters
// stay as they are.
std::string vat_letters_of_this_edition(std::string_view previous);

// LIQEMPRE: every declarant of the previous edition, with the VAT letters converted and the
// 190 state and working mark blank (last year's "printed" or "reserved" is not this year's).
void carry_declarants(rt::Table& fresh);
// A declaration table: what each model kept in it carries over from the previous edition (its
// catalogue entry's year_carry), in the catalogue's order.
void carry_models(rt::Table& fresh, std::string_view table);
// The previous edition's table of that name appended, with the named fields emptied (0,
// blanks) in every record: the amounts of last year do not belong to this one.
void carry_previous(rt::Table& fresh, std::string_view table, const std::vector<std::string>& emptied);
// The office's own carry-over copy NAME.ANT appended as it is when the folder has one,
// otherwise carry_previous.
void carry_office_copy_or_previous(rt::Table& fresh, std::string_view table, const std::vector<std::string>& emptied);

// LIQEMPRE: every declarant's 190 back to unfinished (ESTADO blank).
void reset_190_states();
// NOMBRE and NIF blank in every header record (NUMERO 0) of a numbered table.
void blank_header_records(rt::Table& table);
// The same, when a header record holds this edition's year at positions 7..8 of its NIF.
void blank_header_records_of_this_year(rt::Table& table);

}  // namespace taxelia::migration
