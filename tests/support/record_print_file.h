#pragma once
// The print file a test writes records or form pages into, prepared as the output routines
// expect it: the option and model set, MCOL at 0, the device on line 0, column 0.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "runtime/printer/printer.h"
#include "runtime/value/variables.h"
#include "support/temp_folder.h"
#include "support/file_bytes.h"

namespace testing_support {

class RecordFile {
 public:
  explicit RecordFile(const std::string& stem) : temp_(stem) {}
  ~RecordFile() { (void)rt::printer().close_file(); }

  void start(const char* option, const char* model) {
    auto& vars = rt::globals();
    vars.set("MOPCION", option);
    vars.set("MMODELO", model);
    vars.set("MCOL", 0);
    ASSERT_TRUE(rt::printer().open_file((temp_ / "REC.TXT").string())) << rt::printer().error();
    rt::printer().set_position(0, 0);
  }
  // Closes the print file and returns its bytes.
  std::string written() {
    EXPECT_TRUE(rt::printer().close_file()) << rt::printer().error();
    return file_bytes(temp_ / "REC.TXT");
  }
  static int mcol() { return static_cast<int>(rt::globals().number("MCOL")); }
  const TempFolder& folder() const { return temp_; }

 private:
  TempFolder temp_;
};

}  // namespace testing_support
