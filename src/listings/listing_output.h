#pragma once
// Where a listing goes and how its pages are laid out: a text file opened with the office's
// viewer afterwards (MMEMIMPWIN "+"), or the printer, which gets the page length, a form feed
// between pages and the control codes of condensed and double-width print.
//
// Page globals: MLIN lines per page, MCONTALINEA lines used on the current page (100 before
// the first page), MPAGINA the page number (0 before the first page), MFECHA the working date.
#include <string>
#include <string_view>

namespace taxelia {

// Printer control codes: SI condensed print, SO double width (for one line), DC2 condensed
// off, DC4 double width off.
inline constexpr std::string_view kCondensed = "\x0F";      // SI
inline constexpr std::string_view kWide = "\x0F\x0E";        // SI SO
inline constexpr std::string_view kWideOff = "\x12\x14";     // DC2 DC4
inline constexpr std::string_view kCondensedOff = "\x12";    // DC2
inline constexpr std::string_view kDoubleWidthOff = "\x14";  // DC4

// Whether the settings send listings to a text file.
bool listing_to_file();

// Whether the printer can take a job: the print command (TAXELIA_PRINT_COMMAND, "lp" by
// default) names a program that can be run.
bool printer_ready();
// Asks while the printer is not ready: "-" gives up (false), any other key checks again.
bool wait_for_printer();

// Opens the listing's output: the text file, or the printer with its page length (MLONG).
// False, after telling the operator why, when the file cannot be created.
bool open_listing(std::string_view file_name);
// Starts a declarant's control listing: waits for the printer (unless the listing goes to a
// file), shows "IMPRIMIENDO ..." and opens the output, in condensed print on the printer when
// asked. False when the operator gave up waiting or the file cannot be created.
enum class Print { Normal, Condensed };
bool start_control_listing(std::string_view file_name, Print print);
// Ends the listing: on the printer a form feed and the job handed to the print command; a
// file is closed and shown with the viewer. A failure is told to the operator.
void close_listing(std::string_view file_name);

// Starts a new page when the current one is full: on the printer the previous page (if any)
// is ended with `closing` and a form feed. The page number grows and the line count restarts
// at first_line. True when the new page needs its heading: every printer page, and only the
// first page of a file.
bool start_page_if_full(int first_line, std::string_view closing = {});

// The first line of every heading, on the next line: "Fecha : " and the working date at
// column 5, with the page number at column 60 on the printer.
void print_date_line();
// A heading text two lines down at the column, between control codes on the printer only.
void print_heading(int column, std::string_view text, std::string_view before = {}, std::string_view after = {});

// Moves to the column of a line further down (0: the same line) and writes the text.
void print_at(int lines_down, int column, std::string_view text);
// On the printer only: a line feed and a carriage return after the text of a line, which
// leave a blank line before the next one (after the heading of a page).
void feed_line_on_printer();

}  // namespace taxelia
