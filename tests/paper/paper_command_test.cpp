// The plain-paper printing command on an office's bridge files: the printed page handed to the
// print command, the error file left (and nothing printed) for a bridge file that cannot be
// read, and arguments refused before anything is touched.
#include "paper/paper_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/printer/printer.h"
#include "runtime/text/cp850.h"
#include "shell/host_environment.h"
#include "paper/bridge_fixture.h"

namespace taxelia::testing {
namespace {

namespace fs = std::filesystem;

// The same 22-digit account as in the bridge test; the printed page shows it after ES.
const std::string kAccount = "1220381234561234567890";

// The print command is a stand-in that appends what it is given to a file of the office root.
class PaperCommandTest : public BridgeOffice {
 protected:
  void SetUp() override {
    BridgeOffice::SetUp();
    printed_ = root() / "printed";
    ::setenv("TAXELIA_PRINT_COMMAND", stand_in("print.sh", "cat \"$1\" >> " + printed_.string()).c_str(), 1);
    EXPECT_EQ(apply_host_environment(), std::nullopt);
  }
  void TearDown() override {
    ::unsetenv("TAXELIA_PRINT_COMMAND");
    EXPECT_EQ(apply_host_environment(), std::nullopt);
    BridgeOffice::TearDown();
  }

  std::string stand_in(const std::string& name, const std::string& body) const {
    const fs::path path = root() / name;
    write(path, "#!/bin/sh\n" + body + "\n");
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }

  int papelliq(const std::vector<std::string>& args) {
    messages_.str("");
    // Messages are cleared first so they hold only the latest run's output.
    return run_papelliq(args, messages_);
  }
  // What the print command received; nothing when it was not run.
  std::optional<std::string> printed() const {
    if (!fs::exists(printed_)) return std::nullopt;
    return read(printed_);
  }
  // Error files go in the office's PDF folder, named model + ERROR + number.
  std::string error_file(const std::string& name) const { return read(folder() / "PDF" / name); }

  // An entity's 115 for the first quarter, debited to its account.
  fs::path entity_115() {
    // Written as 115221T.005; with no INGCOMPLE, the result equals the retentions, 2345.68.
    return write_bridge("115", "221T", 5, "B12345674", "CONSTRUCCIONES Y REFORMAS 2000 S.L.",
                        {{"TRADINSUJ", 3}, {"TRADINBAS", 12345.67}, {"TRADINRET", 2345.68}, {"BANCO", kAccount}});
  }

  fs::path printed_;
  std::ostringstream messages_;
};

// Each line ended by CR LF, as the printed page and the error file have them.
// Lines of UTF-8 text ended by CR LF, as the print command gets them.
std::string lines(const std::vector<std::string>& utf8) {
  std::string text;
  for (const std::string& line : utf8) text += line + "\r\n";
  return text;
}

// Amounts use a dot for thousands and a comma for decimals, so 12345.67 prints as 12.345,67,
// right-aligned after the dotted label. Lines with no value, such as the declaration type, end at
// the dots.
std::string page_of_entity_115(const std::string& heading) {
  return lines({
      heading,
      "RETENCIONES IRPF (115: ARRENDAMIENTOS DE INMUEBLES)",
      "Modelo 115    Ejercicio 2022    Período 1T",
      "Declarante: NIF B12345674  CONSTRUCCIONES Y REFORMAS 2000 S.L.",
      std::string(80, '-'),
      "",
      "Tipo de declaración .................................",
      "[01] Número de perceptores ..........................                        3",
      "[02] Base de las retenciones e ingresos a cuenta ....                12.345,67",
      "[03] Retenciones e ingresos a cuenta ................                 2.345,68",
      "[04] A deducir: ingresado por declaración anterior ..                     0,00",
      "[05] Resultado a ingresar ...........................                 2.345,68",
      "Declaración complementaria ..........................",
      "Nº de justificante de la declaración anterior .......",
      "Domiciliación: cuenta (IBAN) ........................ ES1220381234561234567890",
  });
}

TEST_F(PaperCommandTest, PrintsTheReturnWithTheOfficeCopyOnItsOwnPage) {
  entity_115();
  // An error file of an earlier attempt, in a folder copied in lower case: the return is
  // printed now, so it goes.
  fs::create_directories(folder() / "pdf");
  write(folder() / "pdf" / "115error.005", "old");

  // S prints the declarant's copy, a form feed, then the office copy, each a full page under its
  // own heading.
  EXPECT_EQ(papelliq({"115", "221T", "005", "S"}), kPaperPrinted) << messages_.str();
  EXPECT_EQ(printed(), page_of_entity_115("EJEMPLAR PARA EL DECLARANTE") + "\f" +
                           page_of_entity_115("COPIA PARA EL DESPACHO"));
  // The old error file is found and removed although its folder is in lower case.
  EXPECT_FALSE(fs::exists(folder() / "pdf" / "115error.005"));
  EXPECT_EQ(messages_.str(), "");

  fs::remove(printed_);
  // N prints the declarant's copy only.
  EXPECT_EQ(papelliq({"115", "221T", "005", "N"}), kPaperPrinted);
  EXPECT_EQ(printed(), page_of_entity_115("EJEMPLAR PARA EL DECLARANTE"));

  // A raw printer gets the program's own CP850 text.
  fs::remove(printed_);
  ::setenv("TAXELIA_PRINT_MODE", "raw", 1);
  EXPECT_EQ(apply_host_environment(), std::nullopt);
  EXPECT_EQ(papelliq({"115", "221T", "005", "N"}), kPaperPrinted);
  // In raw mode the print command gets the page converted to CP850 instead of UTF-8.
  EXPECT_EQ(printed(), rt::cp(page_of_entity_115("EJEMPLAR PARA EL DECLARANTE")));
  ::setenv("TAXELIA_PRINT_MODE", "RAW", 1);
  // The mode value is case-sensitive, so RAW is refused.
  EXPECT_NE(apply_host_environment(), std::nullopt) << "only text or raw";
  ::unsetenv("TAXELIA_PRINT_MODE");
  EXPECT_EQ(apply_host_environment(), std::nullopt);
  // Unsetting the mode and applying again returns the printer to text mode.
  EXPECT_FALSE(rt::printer().raw());
}

TEST_F(PaperCommandTest, AmountsAndCountsInTheSpanishWay) {
  // TOTAL here is 0.05 plus -1234.50, printed as -1.234,45, and the declaration type line ends in
  // N. The name is stored as CP850 and printed back as UTF-8.
  write_bridge("123", "2203", 9, "12345678Z", rt::cp("MUÑOZ GARCIA JOSE"),
               {{"TRADINSUJ", 1234}, {"TRADINBAS", 1000000}, {"TRADINRET", 0.05}, {"TRAESPRET", -1234.5}});
  ASSERT_EQ(papelliq({"123", "2203", "009", "N"}), kPaperPrinted) << messages_.str();
  const std::string page = printed().value_or("");
  // Each expected line is searched together with its CR LF, so it must end a line on the page.
  for (const std::string& line : std::vector<std::string>{
           "Modelo 123    Ejercicio 2022    Período 03",
           "Declarante: NIF 12345678Z  MUÑOZ GARCIA JOSE",
           "Tipo de declaración ................................. " + std::string(23, ' ') + "N",
           "[01] Número de perceptores ..........................                    1.234",
           "[02] Base de las retenciones e ingresos a cuenta ....             1.000.000,00",
           "[03] Retenciones e ingresos a cuenta ................                     0,05",
           "[05] Regularización .................................                -1.234,50",
           "[06] Total retenciones e ingresos a cuenta ..........                -1.234,45",
       })
    EXPECT_NE(page.find(lines({line})), std::string::npos) << line;
}

TEST_F(PaperCommandTest, ABridgeFileThatCannotBeReadLeavesItsReasonsAndPrintsNothing) {
  const std::string tag = "<T12301000>";
  // The bridge is 817 bytes: a 6-byte prefix, then 311 bytes ending with </AUX>, then the page
  // record from byte 317. The two amounts are 17 bytes each at 440 and 508. Reasons give one-based
  // positions, so these read as 318, 441 and 509.
  const std::size_t page = 6 + 311;        // the page record's first byte
  const std::size_t base = page + 123;     // TRADINBAS
  const std::size_t total = page + 191;    // the sum of the withholdings
  using Bytes = std::string;
  const struct {
    const char* what;
    std::vector<std::string> args;
    // change returns the bytes to write, or nothing to leave no bridge file at all.
    std::function<std::optional<Bytes>(Bytes)> change;  // nothing: no bridge file
    std::vector<std::string> reasons;
  } cases[] = {
      {"no bridge file", {"123", "221T", "005", "S"}, [](Bytes) { return std::nullopt; },
       {"No existe el fichero puente 123221T.005."}},
      {"cut short", {"123", "221T", "005", "S"}, [](Bytes b) { return b.substr(0, 700); },
       {"El fichero puente tiene 700 caracteres y debe tener 817."}},
      {"a line end added", {"123", "221T", "005", "N"}, [](Bytes b) { return b + "\r\n"; },
       {"El fichero puente tiene 819 caracteres y debe tener 817."}},
      {"empty", {"123", "221T", "005", "N"}, [](Bytes) { return Bytes(); },
       {"El fichero puente tiene 0 caracteres y debe tener 817."}},
      {"the prefix of another model", {"123", "221T", "005", "N"}, [](Bytes b) { return b.replace(0, 6, "13001 "); },
       {"El fichero puente no empieza por \"12301 \"."}},
      {"another model's page", {"123", "221T", "005", "N"},
       [&](Bytes b) { return b.replace(page, tag.size(), "<T11501000>"); },
       {"Falta la etiqueta \"<T12301000>\" en la posición 318."}},
      {"the auxiliary block not closed", {"123", "221T", "005", "N"},
       [&](Bytes b) { return b.replace(page - 6, 6, "      "); },
       {"Falta la etiqueta \"</AUX>\" en la posición 312."}},
      {"letters in an amount, an amount that did not fit", {"123", "221T", "005", "N"},
       [&](Bytes b) { return b.replace(base, 17, "0000000001234O567").replace(total, 17, Bytes(17, '*')); },
       {"[02] Base de las retenciones e ingresos a cuenta (posición 441): \"0000000001234O567\" no es un número.",
        "[06] Total retenciones e ingresos a cuenta (posición 509): \"*****************\" no es un número."}},
      {"a sign in the wrong place, a wrong prefix", {"123", "221T", "005", "N"},
       [&](Bytes b) { return b.replace(0, 1, "2").replace(base, 17, "0000000000000N100"); },
       {"El fichero puente no empieza por \"12301 \".",
        "[02] Base de las retenciones e ingresos a cuenta (posición 441): \"0000000000000N100\" no es un número."}},
      {"a model not printed on plain paper", {"111", "221T", "005", "N"}, [](Bytes b) { return b; },
       {"El modelo 111 no se imprime en papel blanco."}},
  };
  // One good 123 bridge is written once, and each case writes a changed copy of its bytes.
  const fs::path good = write_bridge("123", "221T", 5, "B12345674", "TALLERES PEREZ SL",
                                     {{"TRADINSUJ", 1}, {"TRADINBAS", 100}, {"TRADINRET", 19}});
  const Bytes written = read(good);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string& model = c.args[0];
    const fs::path bridge = folder() / (model + "221T.005");
    // The good file shares its path with the 123 cases, so it is removed and each case writes its
    // own bytes there.
    fs::remove(good);
    if (const auto bytes = c.change(written)) write(bridge, *bytes);
    // Every case fails to print and the print command is never run, even for model 111, whose
    // bytes are unchanged but which is not printed on plain paper.
    EXPECT_EQ(papelliq(c.args), kPaperNotPrinted);
    EXPECT_EQ(printed(), std::nullopt);
    // The error file holds a heading, a line naming the model, period, number and bridge file, a
    // blank line, and then every reason found, not just the first. Its lines end in CR LF and are
    // in CP850.
    std::vector<std::string> expected = {"ERRORES DE IMPRESIÓN EN PAPEL BLANCO",
                                         "Modelo " + model + "  Período 221T  Declarante 005  Fichero puente " +
                                             model + "221T.005",
                                         ""};
    expected.insert(expected.end(), c.reasons.begin(), c.reasons.end());
    EXPECT_EQ(error_file(model + "ERROR.005"), rt::cp(lines(expected)));
    // The command's own messages point the user to the error file.
    EXPECT_NE(messages_.str().find(model + "221T.005 not printed (the reasons are in PDF/" + model + "ERROR.005)"),
              std::string::npos)
        << messages_.str();
    // Removed so the next case starts with no bridge file.
    fs::remove(bridge);
  }
}

TEST_F(PaperCommandTest, APrintCommandThatFailsLeavesAnErrorFile) {
  entity_115();
  rt::set_print_command(stand_in("broken.sh", "echo 'printer out of paper' >&2; exit 3"));
  EXPECT_EQ(papelliq({"115", "221T", "005", "S"}), kPaperNotPrinted);
  const std::string text = error_file("115ERROR.005");
  // The error file carries the print command's own error output after the reason.
  EXPECT_NE(text.find("No se pudo imprimir: the print command: "), std::string::npos) << text;
  EXPECT_NE(text.find("printer out of paper"), std::string::npos) << text;
}

TEST_F(PaperCommandTest, ArgumentsOfAnotherFormAreRefusedBeforeAnythingIsTouched) {
  entity_115();
  // Each breaks the form in one way: the argument count, a two-digit model, a lower-case period, a
  // space in it, a path as the period, a number not of three digits, or a letter other than S or
  // N.
  const std::vector<std::vector<std::string>> refused = {
      {},
      {"115", "221T", "005"},
      {"115", "221T", "005", "S", "X"},
      {"15", "221T", "005", "S"},
      {"115", "221t", "005", "S"},
      {"115", "22 1T", "005", "S"},
      {"115", "221T", "5", "S"},
      {"115", "221T", "005", "s"},
      {"115", "221T", "005", "SI"},
      {"115", "../x", "005", "S"},
  };
  for (const auto& args : refused) {
    // Every one gets the usage code, with the usage line first in the messages.
    EXPECT_EQ(papelliq(args), kPaperUsage) << ::testing::PrintToString(args);
    EXPECT_TRUE(messages_.str().starts_with("usage: papelliq MODEL PERIOD NUMBER S|N")) << messages_.str();
  }
  EXPECT_EQ(printed(), std::nullopt);
  // Nothing was printed and no PDF folder was made, so not even an error file was written.
  EXPECT_FALSE(fs::exists(folder() / "PDF"));
}

}  // namespace
}  // namespace taxelia::testing
