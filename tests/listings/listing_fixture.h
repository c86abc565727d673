#pragma once
// The listings on an office folder: declarants and declarations put straight into the tables,
// the settings a listing reads, a stand-in viewer and a stand-in print command that keep what
// they were given, and the listing files read back line by line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "declarants/declaration_menu_models.h"
#include "runtime/printer/printer.h"
#include "runtime/system/paths.h"
#include "runtime/value/date.h"
#include "shell/picker_fixture.h"
#include "support/file_bytes.h"

namespace taxelia::testing {

class ListingTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    auto& v = vars();
    v.set("MLONG", 72);
    v.set("MFECHA", rt::make_date(2022, 3, 15));
    v.set("MMEMIMPWIN", "+");
    v.set("MMEMDIRWIN", script("viewer.sh", "basename \"$1\" >> " + (office_.root() / "viewed").string()));
    rt::set_print_command(script("print.sh", "cat \"$1\" >> " + printed_path().string()));
    rt::printer().set_resolver([](std::string_view name) { return rt::dos_path(name); });
  }
  void TearDown() override {
    rt::set_print_command("lp");
    rt::printer().set_raw(false);
    PickerTest::TearDown();
  }

  // A shell script in the root folder (outside the office folder), its path.
  std::string script(const std::string& name, const std::string& body) const {
    const auto path = office_.root() / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
  }

  static std::string read(const std::filesystem::path& file) {
    return testing_support::file_bytes(file);
  }
  // A listing file's lines (CR LF between them), as UTF-8 text.
  std::vector<std::string> lines_of(const std::string& file) const {
    std::vector<std::string> lines;
    const std::string bytes = read(office_.folder() / file);
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(rt::to_utf8(bytes.substr(start, end - start)));
    lines.push_back(rt::to_utf8(bytes.substr(start)));
    return lines;
  }
  std::filesystem::path printed_path() const { return office_.root() / "printed"; }
  std::string printed() const { return read(printed_path()); }
  // The names of the files the viewer was asked to show, one a line.
  std::string viewed() const { return read(office_.root() / "viewed"); }

  // Text at a column of a line: blanks up to it.
  static std::string at(std::size_t column, const std::string& text) { return std::string(column, ' ') + text; }

  static void add_declarant_with(int number, const std::string& name, const ObligationLetters& letters,
                                 const std::string& state = "  ") {
    rt::Table& t = table("EMPRESAS");
    ASSERT_TRUE(t.append_blank());
    t.put("NUMERO", number);
    t.put("NOMBRE", name);
    t.put("RETENCION", letters.retencion);
    t.put("FRACCIONA", letters.fracciona);
    t.put("IVA", letters.iva);
    t.put("SOCIEDAD", letters.sociedad);
    t.put("ESTADO", state);
    t.unlock();
  }
  static void add_declaration(std::string_view alias, const std::string& period, const std::string& model,
                              int declarant, const std::string& state) {
    rt::Table& t = table(alias);
    ASSERT_TRUE(t.append_blank());
    t.put("PERIODO", period);
    t.put("MODELO", model);
    t.put("EMPRESA", declarant);
    t.put("ESTADO", state);
    t.unlock();
  }
};

}  // namespace taxelia::testing
