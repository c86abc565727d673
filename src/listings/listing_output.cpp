/*
 * Writes a listing either to a text file or to the printer, as MMEMIMPWIN chooses, and lays out
 * its pages with the globals MLIN, MCONTALINEA and MPAGINA. open_listing has to run before the
 * first print_at, and close_listing ends the output. Before each line, start_page_if_full is
 * called, and its result says whether a heading must be printed. All printing goes through
 * print_at, which moves down from the printer's current line.
 */
#include "listings/listing_output.h"

#include <filesystem>
#include <string>

#include "runtime/printer/printer.h"
#include "runtime/screen/console.h"
#include "runtime/system/command.h"
#include "runtime/text/cp850.h"
#include "runtime/value/date.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"
#include "shell/text_view.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }
rt::Printer& device() { return rt::printer(); }

// ESC "C": the page length in lines follows as one character.
constexpr std::string_view kPageLength = "\x1B" "C";

int page_number() { return static_cast<int>(vars().number("MPAGINA")); }

// Tells the operator what went wrong and waits for a key, so the menu does not hide it.
void report(std::string_view failure) {
  warn(failure);
  rt::console().inkey();
  clear_message();
}

}  // namespace

bool listing_to_file() { return vars().text("MMEMIMPWIN") == "+"; }

bool printer_ready() {
  return rt::command_runnable(rt::print_command());
}

bool wait_for_printer() {
  while (!printer_ready()) {
    warn(rt::cp("¡ IMPRESORA NO PREPARADA !  [-] Salir / Otra tecla continua"));
    if (rt::console().inkey() == '-') {
      clear_message();
      return false;
    }
  }
  clear_message();
  return true;
}

bool open_listing(std::string_view file_name) {
  if (listing_to_file()) {
    // On failure the error text is read first and shown only after the device is back on the
    // screen.
    if (!device().open_file(file_name, rt::Printer::Replace::AtOnce)) {
      const std::string failure = device().error();
      (void)device().close_file();  // back to the screen; nothing was written
      report(failure);
      return false;
    }
  } else {
    if (!device().close_file()) report(device().error());
    // The page length goes as one raw byte after ESC "C": an MLONG of 66 sends the byte 66.
    device().write(std::string(kPageLength) + static_cast<char>(vars().number("MLONG")) + "\r");
  }
  device().set_position(0, 0);
  return true;
}

bool start_control_listing(std::string_view file_name, Print print) {
  if (!listing_to_file() && !wait_for_printer()) return false;
  show_message("IMPRIMIENDO ...");
  if (!open_listing(file_name)) return false;
  // Control codes go only to the printer, so a file gets plain text.
  if (print == Print::Condensed && !listing_to_file()) rt::printer().write(kCondensed);
  return true;
}

void close_listing(std::string_view file_name) {
  if (!listing_to_file()) {
    device().eject();
    if (!device().end_port_job()) report(device().error());
    return;
  }
  if (!device().close_file()) {
    report(device().error());
    return;
  }
  show_text_file(file_name);
}

bool start_page_if_full(int first_line, std::string_view closing) {
  // With MLIN 54, a count of 54 or more opens a page, and the starting count of 100 always opens
  // page 1.
  if (vars().number("MCONTALINEA") < vars().number("MLIN")) return false;
  const bool printer = !listing_to_file();
  // The page number is 0 before the first page, so nothing is ejected ahead of page 1.
  if (printer && page_number() > 0) {
    device().write(closing);
    device().eject();
  }
  vars().set("MPAGINA", page_number() + 1);
  vars().set("MCONTALINEA", first_line);
  // A file is one long page, so only its page 1 gets a heading.
  return printer || page_number() == 1;
}

void print_date_line() {
  print_at(1, 5, "Fecha : " + rt::format_date(vars().date("MFECHA")));
  // On a file the page number is left out, since its pages are never numbered apart.
  if (!listing_to_file()) print_at(0, 60, rt::cp("Página : ") + rt::str(page_number(), 2));
}

void print_heading(int column, std::string_view text, std::string_view before, std::string_view after) {
  const bool printer = !listing_to_file();
  std::string line = printer ? std::string(before) : std::string();
  line += text;
  if (printer) line += after;
  print_at(2, column, line);
}

void print_at(int lines_down, int column, std::string_view text) {
  device().move_to(device().line() + lines_down, column);
  device().write(text);
}

void feed_line_on_printer() {
  if (!listing_to_file()) device().write("\n\r");
}

}  // namespace taxelia
