#pragma once
// A console with the headless back end and the globals the screen helpers read.
#include <gtest/gtest.h>

#include <string>

#include "runtime/form/getlist.h"
#include "runtime/keys/hotkeys.h"
#include "runtime/screen/console.h"
#include "runtime/screen/headless.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/program_globals.h"
#include "shell/screen_helpers.h"

namespace taxelia::testing {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_program_state();
    rt::console().set_backend(&backend_);
    auto& v = rt::globals();
    v.set("MMEMAVISO", "\a");
    v.set("MMEMCONFIR", "-");
    v.set("MMEMCOLOR", "+");
    init_screen_globals();
    restore_confirm();
  }
  void TearDown() override { rt::console().set_backend(nullptr); }

  void type(std::string_view utf8) { backend_.type(rt::cp(utf8)); }
  void press(int key) { backend_.push(key); }
  static std::string row(int r) { return rt::to_utf8(rt::console().screen().row_text(r)); }
  // n screen columns of a row from column c, as UTF-8 text.
  static std::string cells(int r, int c, std::size_t n) {
    return rt::to_utf8(rt::console().screen().row_text(r).substr(static_cast<std::size_t>(c), n));
  }
  static rt::Variables& vars() { return rt::globals(); }

  rt::HeadlessBackend backend_;
};

}  // namespace taxelia::testing
