#pragma once
// The back end on a real terminal: draws the screen with ncurses (CP850 shown as UTF-8), maps
// the terminal's keys to the system's key codes (KeyDecoder), shapes the cursor and rings the
// bell. The terminal is restored on exit and on a fatal signal; the signals an operator sends
// (runtime/keys/interrupt.h) end a key wait early so that the program can end in order.
#include <map>
#include <memory>
#include <string>

#include "runtime/keys/key_decoder.h"
#include "runtime/screen/backend.h"
#include "runtime/screen/screen.h"

namespace rt {

class NcursesBackend : public Backend {
 public:
  // Takes the terminal. Throws std::runtime_error with a message for the operator when the
  // terminal cannot be used (not a terminal, smaller than 80x25), naming the program.
  explicit NcursesBackend(const std::string& program);
  ~NcursesBackend() override;
  NcursesBackend(const NcursesBackend&) = delete;
  NcursesBackend& operator=(const NcursesBackend&) = delete;

  void present(const Screen& screen) override;
  int read_key(int timeout_ms) override;
  void bell() override;
  bool has_colors() const override { return colors_; }
  void suspend() override;
  void resume() override;

 private:
  short pair_for(const Attr& attr);
  void draw_cell(int row, int col, const Cell& cell);
  void apply_cursor(const Screen& screen);

  bool colors_ = false;
  bool bright_colors_ = false;
  std::map<int, short> pairs_;
  Screen shown_;             // what the terminal shows now
  bool full_redraw_ = true;
  CursorShape shape_ = CursorShape::Hidden;
  bool shape_known_ = false;
  KeyDecoder decoder_;
};

}  // namespace rt
