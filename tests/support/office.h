#pragma once
// A fresh office folder ROOT/TAXEL22 made from the edition kit with its tables live (every
// template taken into use, as a first start does), the working folder pointed at it and the
// table set open. For tests of screens and routines that work on the office's tables.
#include <filesystem>
#include <string>

#include "edition/kit.h"
#include "runtime/system/paths.h"
#include "shell/locking.h"
#include "shell/table_set.h"
#include "support/temp_folder.h"

namespace testing_support {

class Office {
 public:
  Office() {
    std::filesystem::create_directories(folder());
    taxelia::write_kit(folder());
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
      if (entry.path().extension() == ".RES" && entry.path().stem() != "LIQMEMOR")
        std::filesystem::rename(entry.path(), std::filesystem::path(entry.path()).replace_extension(".DBF"));
    rt::set_working_folder(folder());
    rt::set_root_folder({});
    taxelia::open_table_set();
  }
  ~Office() { taxelia::areas().close_all(); }
  Office(const Office&) = delete;
  Office& operator=(const Office&) = delete;

  std::filesystem::path folder() const { return root_.path() / "TAXEL22"; }
  const std::filesystem::path& root() const { return root_.path(); }

 private:
  TempFolder root_{"office"};
};

}  // namespace testing_support
