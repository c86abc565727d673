/*
 * Builds the names, envelopes and files of a model's declaration records. The naming helpers join
 * model code, period and the three-digit declarant number into paths and envelope tags, annual
 * models turning the period key into a year. write_record_file opens the printer's file, writes
 * the frame's opening text, runs the caller's body, writes the closing text and closes the file,
 * returning an empty string on success or the failure's text. The record writers render through a
 * PrinterSink into that same open file and select the MAREA area again afterwards.
 */
#include "output/record_file.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "edition/edition.h"
#include "runtime/printer/printer.h"
#include "runtime/system/paths.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"

namespace taxelia {

// For model "303" and period "2T" this gives "<T3030202T0000>"; envelope_close differs only by the
// slash.
std::string envelope_open(std::string_view model, std::string_view period) {
  return "<T" + std::string(model) + "020" + std::string(period) + "0000>";
}

std::string envelope_close(std::string_view model, std::string_view period) {
  return "</T" + std::string(model) + "020" + std::string(period) + "0000>";
}

// Annual models name their files by "20" followed by two characters taken from the period key.
std::string file_name_period(const ModelEntry& model, std::string_view period) {
  return model.annual ? "20" + rt::substr(period, 1, 2) : std::string(period);
}

std::string envelope_period(const ModelEntry& model, std::string_view period) {
  return model.annual ? rt::substr(period, 1, 2) + "0A" : std::string(period);
}

// MNUMERO 7 becomes "007".
std::string declarant_number_3() {
  const auto number = static_cast<long>(rt::globals().number("MNUMERO"));
  return rt::padl(std::to_string(number), 3, '0');
}

// For model "303", period "2T" and number "007": "\TAXEL" plus the edition year, then
// "\BOE303\3032T.007".
std::string import_file_name(std::string_view model, std::string_view period, std::string_view number) {
  return "\\TAXEL" + std::string(kEditionYear) + "\\BOE" + std::string(model) + "\\" + std::string(model) +
         std::string(period) + "." + std::string(number);
}

std::string agency_folder(std::string_view model) { return "\\AEAT\\" + std::string(model) + "\\"; }

std::string agency_file_name(std::string_view model, std::string_view period, std::string_view number) {
  return agency_folder(model) + std::string(model) + std::string(period) + "." + std::string(number);
}

void write_model_record(const RecordLayout& layout) {
  PrinterSink sink;
  render_record(layout, current_record_context(), sink);
  areas().select(static_cast<int>(rt::globals().number("MAREA")));
}

void write_list_records(const ListFileLayout& layout) {
  PrinterSink sink;
  render_list_file(layout, current_record_context(), sink);
  areas().select(static_cast<int>(rt::globals().number("MAREA")));
}

bool writes_declarations(const ModelEntry& model) { return model.record != nullptr || model.record_file != nullptr; }

// A list-file model gets an empty frame: its file holds only its fixed-length records, with no
// envelope.
RecordFrame internet_frame(const ModelEntry& model, std::string_view key) {
  if (model.record_file != nullptr) return {};
  const std::string period = envelope_period(model, key);
  return {envelope_open(model.code, period), envelope_close(model.code, period)};
}

void write_declaration_body(const ModelEntry& model) {
  if (model.record_file == nullptr) {
    write_model_record(*model.record());
    return;
  }
  // The model's before_list_file hook, when it has one, runs before the records are rendered.
  if (model.outputs.before_list_file != nullptr) model.outputs.before_list_file();
  write_list_records(*model.record_file());
}

namespace {

// Makes the folders of a file to be created, when missing; what went wrong, or nothing.
std::string make_folder_of(std::string_view file_name) {
  try {
    // The error_code overload keeps create_directories from throwing; a folder it could not make
    // shows as the second open's failure. Only creation_path's PathError is caught here.
    std::error_code ignored;
    std::filesystem::create_directories(rt::creation_path(file_name).parent_path(), ignored);
  } catch (const rt::PathError& e) {
    return e.what();
  }
  return {};
}

}  // namespace

std::string write_record_file(std::string_view file_name, const RecordFrame& frame, const std::function<void()>& body) {
  rt::Variables& vars = rt::globals();
  rt::Printer& printer = rt::printer();
  // A print file left open by an earlier failure had its error reported then.
  (void)printer.close_file();
  if (!printer.open_file(file_name)) {
    (void)printer.close_file();
    // The agency's folder of a model may not have been made yet on this installation.
    const std::string failure = make_folder_of(file_name);
    if (!failure.empty()) return failure;
    if (!printer.open_file(file_name)) {
      (void)printer.close_file();
      return printer.error();
    }
  }
  // Each file starts at position 0, 0 with MCOL at 0, reset again on both ways out.
  printer.set_position(0, 0);
  vars.set("MCOL", 0);
  areas().select(static_cast<int>(vars.number("MAREA")));
  // Any exception from the body or frame discards the file and returns the exception's text.
  try {
    PrinterSink sink;
    sink.write(frame.before);
    body();
    sink.write(frame.after);
  } catch (const std::exception& e) {
    // Whatever was written so far must not stay behind looking like a finished record.
    printer.discard_file();
    vars.set("MCOL", 0);
    return e.what();
  }
  vars.set("MCOL", 0);
  // A failed close still fails the file, with the printer's error text.
  if (!printer.close_file()) return printer.error();
  return {};
}

}  // namespace taxelia
