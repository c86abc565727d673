#pragma once
// The maintenance operations on an office folder: the globals the program has at the main
// menu, a settings file, the menu background, and helpers to put declarations straight into
// the tables and find them again.
#include <string>

#include "maintenance/maintenance.h"
#include "runtime/value/date.h"
#include "runtime/value/number.h"
#include "shell/app_state.h"
#include "shell/picker_fixture.h"
#include "shell/settings.h"

namespace taxelia::testing {

class MaintenanceTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    load_settings(office_.folder());  // the edition's template becomes the settings file
    auto& v = vars();
    v.set("MMEMAVISO", "\a");
    v.set("MMEMCONFIR", "-");
    v.set("MMEMCOLOR", "+");
    v.set("MMEMTRIM", "1T");
    v.set("MMEMMES", "01");
    v.set("MMEMSOCI", "1P");
    v.set("MMEMDOS", "+");
    v.set("MFECHA", rt::make_date(2022, 3, 15));
    v.set("MLONG", v.number("MMEMPAGINA"));
    v.set("MCURSOR", v.number("MMEMCURSOR"));
    capture_menu_background();
  }

  // Runs a maintenance operation as the maintenance menu does.
  static void run_option(const char* option) {
    vars().set("MOPCION", option);
    ENTRAMAN();
  }

  // A declaration record with its key and state.
  static void add_declaration(std::string_view alias, const std::string& period, const std::string& model,
                              int declarant) {
    rt::Table& t = table(alias);
    ASSERT_TRUE(t.append_blank());
    t.put("PERIODO", period);
    t.put("MODELO", model);
    t.put("EMPRESA", declarant);
    t.put("ESTADO", "- ");
    t.unlock();
  }

  // Whether the table holds the declaration (deleted records are not seen).
  static bool has_declaration(std::string_view alias, const std::string& period, const std::string& model,
                              int declarant) {
    return table(alias).seek(rt::Value(period + model + rt::str(declarant, 3)));
  }

  static void set_letters(int number, const std::string& retencion, const std::string& iva) {
    rt::Table& t = table("EMPRESAS");
    ASSERT_TRUE(t.seek(rt::Value(number)));
    ASSERT_TRUE(t.lock_record());
    t.put("RETENCION", retencion);
    t.put("IVA", iva);
    t.unlock();
  }
};

}  // namespace taxelia::testing
