// The error viewer of the declaration menu: the plain-paper printing's error files of the
// declarant, each shown in turn, or a message when there are none.
#include "output/direct_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/keys/keys.h"
#include "shell/picker_fixture.h"

namespace taxelia::testing {
namespace {

class ErrorViewerTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    vars().set("MNUMERO", 5);
    vars().set("MNOMBRE", "DECLARANTE CINCO");
    std::filesystem::create_directories(office_.folder() / "PDF");
  }
  void error_file(const std::string& name, const std::string& text) {
    std::ofstream(office_.folder() / "PDF" / name, std::ios::binary) << text;
  }
};

TEST_F(ErrorViewerTest, ShowsTheDeclarantsErrorFilesOnly) {
  error_file("130ERROR.005", "IMPORTE NO NUMERICO EN LA CASILLA 03\r\n");
  error_file("115ERROR.007", "OTRO DECLARANTE\r\n");
  backend_.probe([] {
    EXPECT_NE(row(3).find(" 1.9.- VISUALIZAR ERRORES IMPRESION PDF MOD. 130 "), std::string::npos);
    EXPECT_EQ(cells(5, 1, 36), "IMPORTE NO NUMERICO EN LA CASILLA 03");
    EXPECT_EQ(cells(23, 4, 59), "Fichero .\\PDF\\130ERROR.005. Pulse la tecla [Esc] para Salir");
  });
  press(rt::key::kEsc);
  VISUAERR();  // no further key: no message follows the one file
}

TEST_F(ErrorViewerTest, WithoutErrorFilesSaysSo) {
  error_file("123ERROR.006", "OTRO DECLARANTE\r\n");
  backend_.probe([] { EXPECT_EQ(cells(23, 4, 30), "¡ DECLARACIONES SIN ERRORES !."); });
  type("x");
  VISUAERR();
}

}  // namespace
}  // namespace taxelia::testing
