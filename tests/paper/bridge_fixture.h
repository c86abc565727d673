#pragma once
// An office whose plain-paper batch has left bridge files. Each is written as the batch member
// of its model writes it: the declarant and the declaration in the office's tables, the file
// opened as the print file, print option "7", the model's prefix ("12301 " for 123, none for
// 115) and then the model's record writer, all on printer line 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "output/record_file.h"
#include "shell/model_catalogue.h"
#include "runtime/printer/printer.h"
#include "runtime/table/table.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/program_globals.h"
#include "support/office.h"
#include "support/file_bytes.h"

namespace taxelia::testing {

using Fields = std::vector<std::pair<const char*, rt::Value>>;

class BridgeOffice : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_program_state();
    office_ = std::make_unique<testing_support::Office>();
  }
  void TearDown() override { office_.reset(); }

  std::filesystem::path folder() const { return office_->folder(); }
  const std::filesystem::path& root() const { return office_->root(); }

  // Writes the bridge file model + period + "." + number in 3 digits and returns its path.
  std::filesystem::path write_bridge(const std::string& model, const std::string& period, int number,
                                     const std::string& nif, const std::string& name, const Fields& fields) {
    constexpr int kDeclarationArea = 3;
    rt::Table& declarant = *areas().find("EMPRESAS");
    EXPECT_TRUE(declarant.append_blank());
    declarant.put("NUMERO", number);
    declarant.put("NIF", nif);
    declarant.put("NOMBRE", name);
    rt::Table& declaration = *areas().table(kDeclarationArea);
    EXPECT_TRUE(declaration.append_blank());
    declaration.put("PERIODO", period);
    declaration.put("MODELO", model);
    declaration.put("EMPRESA", number);
    for (const auto& [field, value] : fields) declaration.put(field, value);

    auto& vars = rt::globals();
    vars.set("MAREA", kDeclarationArea);
    vars.set("MPERIODO", period);
    vars.set("MMEMEJER", period.substr(0, 2));
    vars.set("MOPCION", "7");
    vars.set("MMODELO", model);
    vars.set("MCOL", 0);
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", number);
    const std::filesystem::path path = folder() / (model + period + "." + digits);
    EXPECT_TRUE(rt::printer().open_file(path.string())) << rt::printer().error();
    rt::printer().set_position(0, 0);
    // As the plain-paper batch writes it: the model's prefix and its record.
    const ModelEntry& entry = model_entry(model);
    PrinterSink().write(entry.outputs.paper_prefix);
    write_model_record(*entry.record());
    EXPECT_TRUE(rt::printer().close_file()) << rt::printer().error();
    areas().unlock_all();
    return path;
  }

  static std::string read(const std::filesystem::path& file) {
    return testing_support::file_bytes(file);
  }
  static void write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }

 private:
  std::unique_ptr<testing_support::Office> office_;
};

}  // namespace taxelia::testing
