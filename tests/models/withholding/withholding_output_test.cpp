// From entry to filed file: a declarant filing 111, 115 and 123 enters the first quarter's
// returns from its declaration menu, finishes each one and has it prepared at once; the files
// of the tax agency's folders hold the envelope, the auxiliary block and the page record, and
// the declarations are marked printed. A file that cannot be written leaves the return pending.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "declarants/declaration_menu.h"
#include "declarants/declaration_menu_models.h"
#include "models/withholding/withholding.h"
#include "runtime/keys/keys.h"
#include "shell/menus.h"
#include "support/direct_output_fixture.h"
#include "support/file_bytes.h"

namespace taxelia::testing {
namespace {

using testing_support::file_bytes;

// Declarant 5 withholds on work income, rents and capital income (111, 115, 123).
class DirectOutputTest : public DirectOutputFixture {
 protected:
  void SetUp() override {
    DirectOutputFixture::SetUp();
    declarant({{"NIF", "B12345674"}, {"RETENCION", "ACE"}});
    vars().set("MRETENCION", "ACE");
  }
};

TEST_F(DirectOutputTest, EachReturnIsFiledAtOnceAndMarkedPrinted) {
  keys("3");
  keys("+3|1000|150|>>>>>");  // 111: work income in money, the other groups left empty
  keys("|||");                 // no earlier return; the declarant's account proposed and kept
  keys("|+P");                 // accepted, finished, prepared at once
  backend_.probe([] {
    EXPECT_EQ(cells(3, 1, 78).find(" 1.x.I.- PREPARACION FICHERO INTERNET : MODELO 111 ") != std::string::npos, true);
    EXPECT_EQ(cells(7, 10, 53), "\\Aeat\\111\\111221T.005 del disco servidor del programa");
    EXPECT_EQ(cells(23, 4, 29), "¿ PREPARAR ?  [ ]  [-] Salir ");
  });
  keys("|");
  backend_.probe([] { EXPECT_EQ(cells(23, 4, 48), "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?"); });
  keys("+");
  keys("+1|1000||||||+P|+");      // 115: one landlord, the withholding proposed
  keys("+1|1000||||||||+P|+");     // 123: one payee, the withholding proposed
  keys("-");                       // leaves the declaration menu
  LIQENTRA();

  const struct {
    const char* model;
    std::size_t page_length;
    const char* page_start;
  } cases[] = {
      {"111", 1000, "<T11101000> UB12345674DECLARANTE CINCO SL"},
      {"115", 500, "<T11501000> UB12345674DECLARANTE CINCO SL"},
      {"123", 500, "<T12301000> UB12345674DECLARANTE CINCO SL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const std::string model = c.model;
    const std::string bytes = file_bytes(agency_file(model, "221T"));
    const std::string open = "<T" + model + "020221T0000>";
    const std::string close = "</T" + model + "020221T0000>";
    ASSERT_EQ(bytes.size(), open.size() + 311 + c.page_length + close.size());
    EXPECT_TRUE(bytes.starts_with(open + "<AUX>"));
    EXPECT_EQ(bytes.substr(open.size() + 305, 6), "</AUX>");
    EXPECT_EQ(bytes.substr(open.size() + 311, std::string(c.page_start).size()), c.page_start);
    EXPECT_TRUE(bytes.ends_with("</T" + model + "01000>" + close));
    EXPECT_EQ(state_of("RETEN", model), "+ ");
  }
}

TEST_F(DirectOutputTest, AFileThatCannotBeWrittenLeavesTheReturnPending) {
  std::filesystem::create_directories(office_.root() / "AEAT");
  std::ofstream(office_.root() / "AEAT" / "111") << "not a folder";  // the 111 folder cannot be made
  keys("3");
  keys("+3|1000|150|>>>>>|||");
  keys("|+P|");  // finished and prepared: the file cannot be created
  // The reason names the whole path: the message starts at the frame to show as much as it can.
  backend_.probe([] { EXPECT_TRUE(cells(23, 1, 78).starts_with("NO SE HA PODIDO GRABAR \\AEAT\\111\\111221T.")); });
  keys("x");                         // read; no marking question follows
  keys("+1|1000||||||+P-");          // 115: "-" at "¿ PREPARAR ?" writes nothing
  backend_.probe([] { EXPECT_EQ(cells(23, 4, 48), "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?"); });
  keys("-");                         // and it stays pending
  keys("+1|1000||||||||+-");         // 123 finished, left pending
  keys("-");
  LIQENTRA();

  EXPECT_EQ(state_of("RETEN", "111"), "- ");
  EXPECT_EQ(state_of("RETEN", "115"), "- ");
  EXPECT_EQ(state_of("RETEN", "123"), "- ");
  EXPECT_FALSE(std::filesystem::exists(agency_file("115", "221T")));
  EXPECT_EQ(mark_of(kDeclarant), "  ");  // released on leaving, as always
}

}  // namespace
}  // namespace taxelia::testing
