#pragma once
// A declarant of the office worked on from its declaration menu, with the direct output
// connected and print files named as the program names them (DOS names in the office folder):
// a return entered there can be finished and prepared at once into the tax agency's folders.
#include <filesystem>
#include <string>
#include <string_view>

#include "output/batch_members.h"
#include "output/direct_output.h"
#include "runtime/printer/printer.h"
#include "runtime/system/paths.h"
#include "shell/menus.h"
#include "shell/picker_fixture.h"
#include "support/record_tables.h"

namespace taxelia::testing {

class DirectOutputFixture : public PickerTest {
 protected:
  static constexpr int kDeclarant = 5;

  // Declarant 5 reserved, with a bank account and no obligation letters yet.
  void SetUp() override {
    PickerTest::SetUp();
    work_on_declarant_with_account(kDeclarant, "DECLARANTE CINCO SL");
    vars().set("MNOMBRE", "DECLARANTE CINCO SL");
    for (const char* letters : {"MRETENCION", "MFRACCIONA", "MIVA", "MSOCIEDAD"}) vars().set(letters, "");
    vars().set("MMEMDOS", "+");
    vars().set("MMENSAJE", "");
    connect_routine("IMPDIREC", IMPDIREC);
    rt::printer().set_resolver([](std::string_view name) { return rt::dos_path(name); });  // as the program does
  }
  void TearDown() override {
    rt::printer().set_resolver([](std::string_view name) { return std::filesystem::path(name); });
    PickerTest::TearDown();
  }

  // Fields of the declarant's record, written under its record lock.
  static void declarant(const testing_support::Fields& fields) {
    rt::Table& t = table("EMPRESAS");
    t.seek(rt::Value(kDeclarant));
    t.lock_record();
    for (const auto& [field, value] : fields) t.put(field, value);
    t.unlock();
  }
  std::filesystem::path agency_file(const std::string& model, const std::string& period) const {
    return office_.root() / "AEAT" / model / (model + period + ".005");
  }
  // The state of the first declaration of a model in the table of that alias.
  static std::string state_of(std::string_view alias, const std::string& model) {
    rt::Table& t = table(alias);
    for (t.go_top(); !t.eof(); t.skip(1))
      if (t.get("MODELO").text() == model) return t.get("ESTADO").text();
    return "(none)";
  }
  // The internet batch's member for the declaration current in its area.
  static bool batch_member(const std::string& model, const std::string& period, int area) {
    vars().set("MPERIODO", period);
    vars().set("MAREA", area);
    vars().set("MINTERNET", "+");
    vars().set("MCANTIDEC", -1);
    return F_PAPEL(model) == BatchMember::Written;
  }
};

}  // namespace taxelia::testing
