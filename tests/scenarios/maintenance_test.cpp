// File maintenance in the whole program, with other workstations as real processes: rebuilding
// the indexes frees what a stopped workstation left reserved, is refused while another
// workstation is at work, and the configuration holds after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "edition/table_registry.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/table/table.h"
#include "runtime/table/table_fixture.h"
#include "runtime/value/variables.h"
#include "support/scenario.h"

namespace taxelia::testing {
namespace {

namespace fs = std::filesystem;
using rt::key::kEnter;
using rt::testing::Child;

// The declarant table as a workstation opens it, with its index.
class Declarants {
 public:
  explicit Declarants(const fs::path& folder) : table_(folder / "LIQEMPRE.DBF") {
    const IndexSpec& index = table_spec("LIQEMPRE").indexes.front();
    table_.add_index(folder / index.file, index.expression);
  }
  void add(int number, const std::string& name, const std::string& mark = "  ") {
    ASSERT_TRUE(table_.append_blank());
    table_.put("NUMERO", number);
    table_.put("NOMBRE", name);
    table_.put("CARACTER", mark);
    table_.unlock();
  }
  // Takes the declarant as the declarant picker does: its record lock, kept, and the mark "R ".
  bool reserve(int number) {
    if (!table_.seek(rt::Value(number)) || !table_.lock_record()) return false;
    table_.put("CARACTER", "R ");
    return true;
  }
  std::string mark_of(int number) {
    table_.seek(rt::Value(number));
    return table_.get("CARACTER").text();
  }

 private:
  rt::Table table_;
};

// A first start makes the edition's tables live; the program is left at once.
void first_start(Scenario& s) {
  s.press(kEnter).type("-+");
  ASSERT_EQ(s.run(), 0);
}

bool on_screen(int row, std::string_view text) { return Scenario::row(row).find(text) != std::string::npos; }

TEST(Maintenance, RestoringTheIndexesFreesWhatAStoppedWorkstationLeftReserved) {
  Scenario s;
  first_start(s);
  Declarants(s.folder()).add(5, "GARCIA PEREZ JUAN");
  Declarants(s.folder()).add(6, "LOPEZ MARTIN ANA", "I ");  // a print batch that never ended
  Child stopped([&s](Child&) { return Declarants(s.folder()).reserve(5) ? 0 : 1; });
  ASSERT_EQ(stopped.finish(), 0);  // it ended without leaving its menus: its lock is gone, its mark stays

  const fs::path index = s.folder() / "LIQEMPRE.NDX";
  s.press(kEnter)
      .type("15")
      .press(kEnter)
      .then([] { EXPECT_TRUE(on_screen(23, "(+) Alta  ¡ RESERVADA !")); })
      .type("-")
      .then([&] { fs::remove(index); })  // lost while the program runs
      .type("41")
      .then([] { EXPECT_TRUE(on_screen(8, "¡ ATENCION ! con esta opción se restauran")); })
      .type("+")
      .then([] { EXPECT_TRUE(on_screen(3, " 4.- MANTENIMIENTO DE FICHEROS ")); })
      .type("-")
      .type("15")
      .press(kEnter)
      .then([] { EXPECT_TRUE(on_screen(1, "Empresa    :   5 GARCIA PEREZ JUAN")); })
      .type("-")   // the declaration menu
      .type("-");  // the declarant picker
  EXPECT_EQ(s.run(), std::nullopt);

  EXPECT_TRUE(fs::exists(index));
  Declarants declarants(s.folder());
  EXPECT_EQ(declarants.mark_of(5), "  ");
  EXPECT_EQ(declarants.mark_of(6), "  ");
}

TEST(Maintenance, RestoringTheIndexesWhileAnotherWorkstationWorksChangesNothing) {
  Scenario s;
  first_start(s);
  Declarants(s.folder()).add(5, "GARCIA PEREZ JUAN", "R ");
  Declarants(s.folder()).add(6, "LOPEZ MARTIN ANA");
  Child working([&s](Child& self) {
    Declarants declarants(s.folder());
    if (!declarants.reserve(6)) return 1;
    self.signal();
    self.wait_signal();
    return 0;
  });
  ASSERT_TRUE(working.wait_signal());

  const fs::path index = s.folder() / "LIQRETEN.NDX";
  s.press(kEnter).then([&] { fs::remove(index); }).type("41+");
  EXPECT_EQ(s.run(), std::nullopt);  // waiting for a key under the notice
  EXPECT_TRUE(on_screen(23, "¡ EMPRESAS EN USO EN OTRO PUESTO ! Nada se ha restaurado."));
  working.signal();
  EXPECT_EQ(working.finish(), 0);

  EXPECT_FALSE(fs::exists(index));
  Declarants declarants(s.folder());
  EXPECT_EQ(declarants.mark_of(5), "R ");
  EXPECT_EQ(declarants.mark_of(6), "R ");
}

TEST(Maintenance, TheConfigurationHoldsAfterARestart) {
  Scenario s;
  s.press(kEnter).type("43+");
  s.press(kEnter).press(kEnter).press(kEnter);  // working date, page length, disk writes
  s.type("-");                                  // no sound
  s.press(kEnter);                              // confirmation of entries
  s.type("2");                                  // cursor: lower half block
  s.press(kEnter);                              // colours: the last field ends the revision
  s.press(kEnter).type("-").type("-+");         // accepted; the menus and the program left
  ASSERT_EQ(s.run(), 0);

  const int bells = s.bells();
  s.press(kEnter).type("9").then([] {
    EXPECT_EQ(rt::console().screen().cursor_shape(), rt::CursorShape::LowerHalf);
    EXPECT_EQ(rt::globals().text("MMEMAVISO"), "");
  });
  EXPECT_EQ(s.run(), std::nullopt);
  EXPECT_EQ(s.bells(), bells);  // the title, the menu and a refused choice all silent
}

// A working date that is no day of the calendar is refused with the reason on the message
// row; Esc then leaves the screen with the working date as it was.
TEST(Maintenance, TheConfigurationSaysWhyItRefusesADateThatDoesNotExist) {
  Scenario s;
  s.press(kEnter).type("43+");
  rt::Date before;
  s.type("310222").then([&] {
    EXPECT_NE(Scenario::row(23).find("¡ FECHA INEXISTENTE !"), std::string::npos) << Scenario::row(23);
    before = rt::globals().date("MFECHA");
  });
  s.press(rt::key::kEsc).then([&] {
    EXPECT_TRUE(on_screen(3, " 4.- MANTENIMIENTO DE FICHEROS ")) << Scenario::row(3);
    EXPECT_EQ(rt::globals().date("MFECHA"), before);
  });
  EXPECT_EQ(s.run(), std::nullopt);
}

}  // namespace
}  // namespace taxelia::testing
