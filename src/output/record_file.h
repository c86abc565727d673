#pragma once
// Writing one declaration's electronic record into a file of its own: the internet file of the
// tax agency's folders and the plain-paper bridge file of the working folder.
#include <functional>
#include <string>
#include <string_view>

#include "output/list_file.h"
#include "output/record_layout.h"
#include "shell/model_catalogue.h"

namespace taxelia {

// The envelope of an internet file of a periodic return: "<T" + model + "020" + period + "0000>"
// before the record and "</T" + the same after it (period: year and period, as "221T").
std::string envelope_open(std::string_view model, std::string_view period);
std::string envelope_close(std::string_view model, std::string_view period);

// The period an internet file carries in its name and its envelope, from the declaration's
// period key: the key itself ("221T"), except for a return filed once a year for the whole year
// (key: the year and two blanks, or the quarter it is filed in), whose name carries "20" and the
// year ("2022") and whose envelope the year and "0A" ("220A").
std::string file_name_period(const ModelEntry& model, std::string_view period);
std::string envelope_period(const ModelEntry& model, std::string_view period);

// The declarant number of MNUMERO in three digits, as file names carry it ("005").
std::string declarant_number_3();

// The file of a list model's declarant for the agency's import program (BOE format), under the
// edition's folder: \TAXEL22\BOE<model>\<model><period>.<nnn> ("\TAXEL22\BOE190\1902022.005").
std::string import_file_name(std::string_view model, std::string_view period, std::string_view number);

// The internet file of a declaration in the tax agency's folders:
// \AEAT\<model>\<model><period>.<nnn> ("\AEAT\111\111221T.005").
std::string agency_file_name(std::string_view model, std::string_view period, std::string_view number);
// The folder of a model's internet files, "\AEAT\<model>\".
std::string agency_folder(std::string_view model);

// Writes the electronic record of the declaration current in work area MAREA with the model's
// record layout, at MCOL on the printer.
void write_model_record(const RecordLayout& layout);
// Writes the record file of a list model for the declarant current in the declarant area (its
// declarant record reading the declaration current in work area MAREA), from MCOL on the
// printer; each record ends a printer line. The same records serve the internet file and the
// file for the agency's import program, which differ in their names.
void write_list_records(const ListFileLayout& layout);

// What goes around the record body in the file.
struct RecordFrame {
  std::string before;
  std::string after;
};

// Whether a model's declarations can be written to files: it has an electronic record, or the
// record file of a list model.
bool writes_declarations(const ModelEntry& model);
// The frame of a declaration's internet file (its period key given): the envelope of a return's
// record; a record file stands alone.
RecordFrame internet_frame(const ModelEntry& model, std::string_view key);
// Writes the declaration's file body: the record of the declaration current in work area MAREA,
// or a list model's record file for the declarant current in the declarant area, after the
// totals the model works out first.
void write_declaration_body(const ModelEntry& model);

// Creates the file (its folder too, when missing; an existing file is replaced), points the
// printer at it with the counters at line 0, column 0 and MCOL 0, selects MAREA, writes the
// frame's opening, runs body, writes the frame's closing and closes the file. The printer goes
// back to the screen and MAREA stays selected. Returns "" when the whole file was written and
// is on disk under its name (or, in a batch naming its files together, waits for the batch's
// one flush), otherwise why not; a file that could not be completed is removed.
std::string write_record_file(std::string_view file_name, const RecordFrame& frame, const std::function<void()>& body);

}  // namespace taxelia
