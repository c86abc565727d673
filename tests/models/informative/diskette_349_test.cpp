// Print option 5's diskette of a finished operators' return: the files on drive A: and the
// validation command, the refusals, and a drive that cannot be written.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "models/informative/m349.h"
#include "models/informative/operators_fixture.h"
#include "runtime/system/exit.h"
#include "runtime/printer/printer.h"
#include "runtime/system/paths.h"
#include "shell/picker_fixture.h"
#include "support/file_bytes.h"

namespace taxelia::testing {
namespace {

namespace fs = std::filesystem;
using rt::key::kEnter;
using testing_support::file_bytes;

constexpr int kDeclarant = 7;
const fs::path kLauncher =
    fs::absolute(fs::path(__FILE__)).parent_path().parent_path().parent_path().parent_path() / "scripts" / "taxelia22";
const std::string kLine = "if exist A:CE2022 VS349 /E:A:CE2022 /R:\\TAXEL22\\349ERROR.007 /A:A:CARATULA";

class Diskette349Test : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    vars().set("MMEMTRIM", "2T");
    vars().set("MMEMMES", "05");
    vars().set("MOPCION", "5");
    vars().set("MMODELO", "349");
    drive_ = office_.root() / "DISKETTE";
    fs::create_directories(drive_);
    rt::set_diskette_folder(drive_);
    rt::printer().set_resolver([](std::string_view name) { return rt::creation_path(name); });
    open_operators();
    add_349_declarant(kDeclarant, {{"NIF", rt::Value("B46000212")}, {"NOMBRE", rt::Value("TALLERES LOPEZ S.L.")},
                                   {"IVA", rt::Value("A")}, {"CODIGPOS", rt::Value("46700")}});
  }
  void TearDown() override {
    rt::set_diskette_folder({});
    rt::printer().set_resolver([](std::string_view name) { return fs::path(std::string(name)); });
    PickerTest::TearDown();
  }

  void letters(const char* iva) {
    rt::Table& t = opened("EMPRESAS");
    t.seek(rt::Value(kDeclarant));
    t.lock_record();
    t.put("IVA", iva);
    t.unlock();
  }
  static void declaration(const std::string& period, const char* state) {
    add_declaration(opened("IVA"), period, "349", kDeclarant, {{"ESTADO", rt::Value(state)}});
  }
  static void an_operator() { add_operator(kDeclarant, 1, "DE", "123456789", "BERLIN GMBH", {{"VENTAS", rt::Value(10.0)}}); }

  // Runs the procedure; the exit code it ended the program with, if any.
  static std::optional<int> run() {
    try {
      F_DISCODEC();
    } catch (const rt::ProgramExit& exit) {
      return exit.code;
    }
    return std::nullopt;
  }
  // The declarant picked, then the answers given.
  void pick_and_answer(std::string_view answers) {
    type("7");
    press(kEnter);
    keys(answers);
  }
  std::string state_of(const std::string& period) const {
    rt::Table t(office_.folder() / "LIQIVA.DBF");
    for (t.go_top(); !t.eof(); t.skip())
      if (t.get("PERIODO").text() == period && t.get("MODELO").text() == "349") return t.get("ESTADO").text();
    return "none";
  }
  std::string mark() const {
    rt::Table t(office_.folder() / "LIQEMPRE.DBF");
    t.go_top();
    return t.get("CARACTER").text();
  }

  fs::path drive_;
};

// A quarterly filer and a monthly one (its return looked up with its month) are prepared alike.
class DisketteFiler : public Diskette349Test, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(DisketteFiler, TheDisketteFilesAndTheValidationCommandThenExitCodeSix) {
  const auto [iva, period] = GetParam();
  letters(iva);
  an_operator();
  declaration(period, "- ");
  pick_and_answer("|");  // prepared
  backend_.probe([] { EXPECT_EQ(cells(19, 17, 48), "Total registros incluidos en el disquete :     2"); });
  type("+");  // marked printed
  EXPECT_EQ(run(), 6);

  const std::string file = file_bytes(drive_ / "CE2022");
  ASSERT_EQ(file.size(), 2u * 502);
  EXPECT_EQ(file.substr(0, 17), "13492022B46000212");
  EXPECT_EQ(file.substr(57, 1), "C");  // on magnetic media
  EXPECT_EQ(file.substr(135, 2), std::string(period).substr(2));
  rt::globals().set("MPERIODO", period);
  const rt::Table declarants(office_.folder() / "LIQEMPRE.DBF");  // the program closed its tables
  EXPECT_EQ(file_bytes(drive_ / "CARATULA"), cover_record_349(declarants) + "\r\n");
  EXPECT_EQ(file_bytes(office_.folder() / "DISCO349.BAT"), kLine + std::string(80 - kLine.size(), ' ') + "\r\n\x1A");
  EXPECT_EQ(state_of(period), "+ ");
  EXPECT_EQ(mark(), "  ");
}
INSTANTIATE_TEST_SUITE_P(QuarterlyAndMonthly, DisketteFiler,
                         ::testing::Values(std::pair{"A", "222T"}, std::pair{"F", "2205"}));

// The launcher, started after the program ended with code 6 (a stand-in program ends once with
// 6, then with 0), hands what the procedure wrote to the validator (a stand-in that logs how it
// was called and what it found).
TEST_F(Diskette349Test, TheLauncherRunsTheValidatorOnWhatWasWritten) {
  an_operator();
  declaration("222T", "- ");
  pick_and_answer("|+");
  ASSERT_EQ(run(), 6);

  const fs::path root = office_.root();
  const auto stand_in = [&root](const char* name, const std::string& body) {
    std::ofstream(root / name) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(root / name, fs::perms::owner_all);
    return (root / name).string();
  };
  const std::string program = stand_in("program", "[ -f " + (root / "ran").string() + " ] && exit 0\ntouch " +
                                                      (root / "ran").string() + "\nexit 6");
  const std::string validator =
      stand_in("validator", "echo \"$*\" > " + (root / "log").string() + "\nwc -c < \"${1#/E:}\" >> " + (root / "log").string());
  const std::string command = "cd " + root.string() + " && env TAXELIA_PROGRAM=" + program + " TAXELIA_VALIDATOR=" +
                              validator + " TAXELIA_DRIVE_A= " + kLauncher.string() + " --data TAXEL22 </dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string r = root.string();
  EXPECT_EQ(file_bytes(root / "log"), "/E:" + r + "/DISKETTE/CE2022 /R:" + r + "/TAXEL22/349ERROR.007 /A:" + r +
                                          "/DISKETTE/CARATULA\n1004\n");
}

// A drive that is not there or is not a folder: said with the reason, nothing marked, no
// command file, no exit; the picker comes back.
class UnwritableDrive : public Diskette349Test, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnwritableDrive, IsToldAndNothingIsMarked) {
  const std::string drive = GetParam();
  fs::remove_all(drive_);
  if (drive == "a file") std::ofstream(drive_) << "x";
  an_operator();
  declaration("222T", "- ");
  pick_and_answer("|");
  backend_.probe([this] {
    EXPECT_NE(row(23).find("DISQUETE NO PREPARADO: LA UNIDAD A: (" + drive_.string() + ") NO EXISTE"),
              std::string::npos);
  });
  keys(" -");  // the notice read; the picker left
  EXPECT_EQ(run(), std::nullopt);
  EXPECT_FALSE(fs::exists(office_.folder() / "DISCO349.BAT"));
  EXPECT_EQ(state_of("222T"), "- ");
  EXPECT_EQ(mark(), "  ");
}
INSTANTIATE_TEST_SUITE_P(MissingOrAFile, UnwritableDrive, ::testing::Values("missing", "a file"));

struct Refusal {
  const char* name;
  bool operators;
  const char* state;  // nullptr: no declaration
  bool asked;           // the declaration is shown and "¿ CONTINUAR ?" answered "-"
  const char* message;  // on the message row then
  const char* after;    // the declaration's state after
};
class Refusals : public Diskette349Test, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, GoBackToThePicker) {
  const Refusal& c = GetParam();
  if (c.operators) an_operator();
  if (c.state != nullptr) declaration("222T", c.state);
  type("7");
  press(kEnter);
  if (c.asked) {
    backend_.probe([] { EXPECT_EQ(cells(5, 43, 31), "ESTADO DE IMPRESION : IMPRESA  "); });
    type("-");
  }
  backend_.probe([&c] { EXPECT_EQ(cells(23, 4, rt::cp(c.message).size()), c.message); });
  type(c.asked ? "-" : " ");  // not marked printed, or the notice read
  type("-");                  // the picker left
  EXPECT_EQ(run(), std::nullopt);
  EXPECT_FALSE(fs::exists(drive_ / "CE2022"));
  EXPECT_FALSE(fs::exists(office_.folder() / "DISCO349.BAT"));
  EXPECT_EQ(state_of("222T"), c.after);
  EXPECT_EQ(mark(), "  ");
}
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        Refusal{"no operators", false, "- ", false, " ¡ DECLARACION NO ACTIVADA ! No se puede continuar ...", "- "},
        Refusal{"no declaration", true, nullptr, false, " ¡ DECLARACION INACABADA ! No se puede continuar ...", "none"},
        Refusal{"unfinished", true, "  ", false, " ¡ DECLARACION INACABADA ! No se puede continuar ...", "  "},
        Refusal{"printed, not continued", true, "+ ", true, "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?", "- "}),
    [](const ::testing::TestParamInfo<Refusal>& param) {
      std::string name = param.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace taxelia::testing
