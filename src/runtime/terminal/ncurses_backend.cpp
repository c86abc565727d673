/*
 * Drives a real terminal through ncurses. The constructor checks the terminal and sets its modes.
 * present draws only the cells that differ from shown_, the copy of what the terminal holds.
 * read_key waits for input in slices and feeds the bytes to the KeyDecoder. Colour pairs are
 * allocated on first use and remembered per foreground and background combination. The flag
 * g_active lets the destructor, the atexit hook and the fatal-signal handler all call
 * restore_terminal while only the first call gives the terminal back; suspend and resume bracket a
 * release of the terminal and force a full redraw and a fresh cursor shape afterwards.
 */
#include "runtime/terminal/ncurses_backend.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <stdexcept>
#include <unistd.h>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

#include "runtime/keys/interrupt.h"
#include "runtime/keys/keys.h"
#include "runtime/text/cp850.h"

namespace rt {
namespace {

// PC palette order (black, blue, green, cyan, red, magenta, brown, white) to curses colours.
constexpr short kCursesColor[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

bool g_active = false;

void restore_terminal() {
  if (!g_active) return;
  g_active = false;
  std::fputs("\033[0 q", stdout);  // the terminal's own cursor shape
  std::fflush(stdout);
  endwin();
}

// The handler is set back to the default and the signal raised again, so the process still ends by
// that signal once the terminal is restored.
extern "C" void on_fatal_signal(int sig) {
  restore_terminal();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// A wait for a key is cut into slices, so that a signal noted meanwhile is seen soon.
constexpr int kSliceMs = 100;

}  // namespace

NcursesBackend::NcursesBackend(const std::string& program) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw std::runtime_error(program + " necesita un terminal: arránquelo desde una ventana de terminal de al menos 80x25.");
  std::setlocale(LC_ALL, "");
  if (initscr() == nullptr) throw std::runtime_error("no se pudo abrir el terminal");
  g_active = true;
  if (LINES < Screen::kRows || COLS < Screen::kCols) {
    // The size is copied out before restore_terminal calls endwin, for the message built after it.
    const int rows = LINES, cols = COLS;
    restore_terminal();
    throw std::runtime_error("el terminal es de " + std::to_string(cols) + "x" + std::to_string(rows) +
                             "; " + program + " necesita al menos 80 columnas por 25 filas. Agrande la ventana y vuelva a empezar.");
  }
  // The hook is registered only after the size check, which restores the terminal itself when it
  // fails.
  std::atexit(restore_terminal);
  // The signals an operator sends end the program in order (runtime/keys/interrupt.h); these
  // faults end it at once, with the terminal given back.
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) std::signal(sig, on_fatal_signal);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // the escape sequences are read by the KeyDecoder
  meta(stdscr, TRUE);
  if (::has_colors()) {
    start_color();
    use_default_colors();
    // Colours are used only with at least 8 colours and 64 pairs; with fewer than 16 colours,
    // bright foregrounds are drawn bold instead (see draw_cell).
    colors_ = COLORS >= 8 && COLOR_PAIRS >= 64;
    bright_colors_ = COLORS >= 16;
  }
}

NcursesBackend::~NcursesBackend() { restore_terminal(); }

short NcursesBackend::pair_for(const Attr& attr) {
  // Pair 0 is the terminal's default, used when colours are off or both colours are unset
  // (negative).
  if (!colors_ || (attr.fg < 0 && attr.bg < 0)) return 0;
  // Each fg and bg from -1 up gives a distinct key while bg + 1 stays below 32: fg 7 on bg 1 gives
  // 8*32 + 2 = 258.
  const int key = (attr.fg + 1) * 32 + (attr.bg + 1);
  const auto it = pairs_.find(key);
  if (it != pairs_.end()) return it->second;
  const auto curses_color = [&](int pc) -> short {
    if (pc < 0) return -1;
    const short base = kCursesColor[pc & 7];
    // A PC colour 8..15 becomes its dark colour plus 8 when the terminal has 16 colours; otherwise
    // the dark colour itself.
    return (pc >= 8 && bright_colors_) ? static_cast<short>(base + 8) : base;
  };
  const auto next = static_cast<short>(pairs_.size() + 1);
  // Once the pairs run out, further combinations fall back to pair 0 and are not remembered, so
  // they are tried again at each draw.
  if (next >= COLOR_PAIRS) return 0;
  init_pair(next, curses_color(attr.fg), curses_color(attr.bg));
  pairs_[key] = next;
  return next;
}

void NcursesBackend::draw_cell(int row, int col, const Cell& cell) {
  char32_t code = cp850_to_unicode(cell.ch);
  // Control codes and DEL are drawn as spaces, so they never reach the terminal.
  if (code < 0x20 || code == 0x7F) code = U' ';
  wchar_t text[2] = {static_cast<wchar_t>(code), L'\0'};
  attr_t attrs = A_NORMAL;
  if (cell.attr.reverse) attrs |= A_REVERSE;
  if (colors_ && !bright_colors_ && cell.attr.fg >= 8) attrs |= A_BOLD;
  cchar_t cc;
  setcchar(&cc, text, attrs, pair_for(cell.attr), nullptr);
  mvadd_wch(row, col, &cc);
}

void NcursesBackend::apply_cursor(const Screen& screen) {
  const CursorShape shape = screen.cursor_shape();
  // The escape is written only when the shape changes, or after resume has cleared shape_known_.
  if (!shape_known_ || shape != shape_) {
    curs_set(shape == CursorShape::Hidden ? 0 : 1);
    // DECSCUSR: 4 steady underline, 3 blinking underline, 2 steady block, 1 blinking block.
    static constexpr int kStyle[] = {0, 4, 3, 2, 1};
    if (shape != CursorShape::Hidden) std::printf("\033[%d q", kStyle[static_cast<int>(shape)]);
    std::fflush(stdout);
    shape_ = shape;
    shape_known_ = true;
  }
  move(screen.cursor_row(), screen.cursor_col());
}

void NcursesBackend::present(const Screen& screen) {
  for (int r = 0; r < Screen::kRows; ++r)
    for (int c = 0; c < Screen::kCols; ++c)
      if (full_redraw_ || !(screen.at(r, c) == shown_.at(r, c))) {
        draw_cell(r, c, screen.at(r, c));
        shown_.write(r, c, std::string(1, static_cast<char>(screen.at(r, c).ch)), screen.at(r, c).attr);
      }
  full_redraw_ = false;
  apply_cursor(screen);
  refresh();
}

int NcursesBackend::read_key(int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  // A negative timeout waits without end and zero polls once; a positive one sets a deadline, e.g.
  // 250 ms gives waits of 100, 100 and 50 ms.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    if (decoder_.ready()) return decoder_.next();
    if (interrupt_signal() != 0) return key::kNone;
    // While the decoder holds part of an escape sequence, the wait is its short escape wait,
    // whatever the caller's timeout.
    int wait = KeyDecoder::kEscapeWaitMs;
    if (!decoder_.pending()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (timeout_ms > 0 && left <= 0) return key::kNone;
      wait = timeout_ms < 0 ? kSliceMs : static_cast<int>(std::clamp<long long>(left, 0, kSliceMs));
    }
    timeout(wait);
    wint_t ch = 0;
    const int status = get_wch(&ch);
    if (status == ERR) {
      // No byte came within the escape wait, so the partial sequence is flushed out as keys.
      if (decoder_.pending()) decoder_.flush();
      else if (timeout_ms == 0) return key::kNone;
      continue;
    }
    if (status == KEY_CODE_YES) {
      if (ch == KEY_RESIZE) {
        full_redraw_ = true;
        clearok(stdscr, TRUE);
      }
      continue;
    }
    // Characters beyond ASCII are turned into CP850 bytes, '?' for any the code page lacks.
    decoder_.feed(ch < 0x80 ? static_cast<int>(ch) : unicode_to_cp850(static_cast<char32_t>(ch)));
  }
}

void NcursesBackend::bell() { beep(); }

void NcursesBackend::suspend() {
  // def_prog_mode saves the curses modes so that resume can restore them with reset_prog_mode.
  def_prog_mode();
  std::fputs("\033[0 q", stdout);
  std::fflush(stdout);
  endwin();
}

void NcursesBackend::resume() {
  reset_prog_mode();
  full_redraw_ = true;
  shape_known_ = false;
  clearok(stdscr, TRUE);
}

}  // namespace rt
