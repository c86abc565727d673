// The regime screen on an office's tables: the boxes shown from the declarant's letters, the
// letters rebuilt in order from the boxes, and nothing written unless the boxes were edited.
#include "declarants/regime.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/keys/hotkeys.h"
#include "runtime/keys/keys.h"
#include "runtime/text/strings.h"
#include "shell/locking.h"
#include "shell/shell_fixture.h"
#include "support/office.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;
using rt::key::kEsc;
using rt::key::kPgDn;

class RegimeTest : public ShellTest {
 protected:
  // Declarant 3 on file with these letters, in the globals as the declarant picker leaves them.
  void SetUp() override {
    ShellTest::SetUp();
    rt::Table& t = declarants();
    EXPECT_TRUE(t.append_blank());
    t.put("NUMERO", 3);
    for (const auto& [field, global, letters] : kLetters) {
      t.put(field, rt::Value(letters));
      vars().set(global, letters);
    }
    vars().set("MREGISLIS", static_cast<double>(t.recno()));
    t.unlock();
  }

  static rt::Table& declarants() { return *areas().find("EMPRESAS"); }
  static std::string stored(const char* field) {
    declarants().go_to(1);
    return rt::rtrim(declarants().get(field).text());
  }

  struct Letters {
    const char* field;
    const char* global;
    const char* letters;
  };
  static constexpr Letters kLetters[] = {{"RETENCION", "MRETENCION", "AC"},
                                         {"FRACCIONA", "MFRACCIONA", "B"},
                                         {"IVA", "MIVA", "DG"},
                                         {"SOCIEDAD", "MSOCIEDAD", ""}};

  testing_support::Office office_;
};

TEST_F(RegimeTest, BoxesShowTheLettersAndTheEditedBoxesAreStoredInOrder) {
  std::string ticks;
  backend_.probe([&] {
    for (int r = 10; r <= 19; ++r) ticks += cells(r, 57, 1);
    ticks += cells(10, 18, 1) + cells(12, 18, 1) + cells(11, 38, 1) + cells(10, 76, 1);
  });
  type("+");     // display pass seen: edit
  press(kPgDn);  // withholdings as they are
  press(kPgDn);  // instalments as they are
  type("5");     // VAT A: refused, the cursor stays
  type("+");     // A ticked
  press(kEnter);
  press(kEnter);
  type(" ");  // D unticked
  press(kPgDn);
  type("+");      // company tax ticked
  press(kEnter);  // accepted

  EXPECT_TRUE(ENTRAREG());
  // VAT rows 10..19 (D on 13, G on 18), then withholdings A and C, instalments B, company tax.
  EXPECT_EQ(ticks,
            "   +    + "
            "+++ ");
  const Letters expected[] = {{"RETENCION", "MRETENCION", "AC"},
                              {"FRACCIONA", "MFRACCIONA", "B"},
                              {"IVA", "MIVA", "AG"},
                              {"SOCIEDAD", "MSOCIEDAD", "A"}};
  for (const auto& [field, global, letters] : expected) {
    EXPECT_EQ(stored(field), letters) << field;
    EXPECT_EQ(vars().text(global), letters) << global;
  }
  EXPECT_FALSE(declarants().record_locked());
  EXPECT_EQ(areas().selected(), 2);
}

// The boxes start from the globals; the record is only written after the boxes were edited.
TEST_F(RegimeTest, NothingIsWrittenUnlessTheBoxesWereEditedAndAccepted) {
  struct Case {
    const char* what;
    std::vector<int> keys;
  } cases[] = {
      {"display pass accepted", {kEnter}},
      {"changes discarded", {'+', kPgDn, kPgDn, '+', kPgDn, kPgDn, '-'}},
      {"Esc while editing", {'+', '+', kEsc}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vars().set("MIVA", "B");
    for (int k : c.keys) press(k);
    EXPECT_FALSE(ENTRAREG());
    EXPECT_EQ(stored("IVA"), "DG");
    EXPECT_EQ(vars().text("MIVA"), "B");
    EXPECT_FALSE(rt::hot_keys().bound(kEsc));
  }
}

TEST_F(RegimeTest, TemplateTextSitsBesideTheBoxesNeverUnderThem) {
  for (const char* global : {"MRETENCION", "MFRACCIONA", "MIVA", "MSOCIEDAD"}) vars().set(global, "ABCDEFGH");
  std::vector<std::string> shown;
  backend_.probe([&] {
    for (int r = 5; r <= 21; ++r) shown.push_back(rt::console().screen().row_text(r));
  });
  type("-");
  ENTRAREG();

  rt::Table& texts = *areas().find("TEXTO");
  ASSERT_TRUE(texts.seek(rt::Value("2 ")));
  texts.skip(2);
  ASSERT_EQ(shown.size(), 17u);
  long boxes = 0;
  for (int r = 5; r <= 21; ++r, texts.skip()) {
    const std::string line = texts.get("TEXTO").text();
    const std::string& screen_row = shown[static_cast<std::size_t>(r - 5)];
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != ' ') {
        EXPECT_EQ(screen_row[i + 1], line[i]) << "row " << r << ", column " << i + 1;
      }
    }
    boxes += std::count(screen_row.begin(), screen_row.end(), '+') - std::count(line.begin(), line.end(), '+');
  }
  EXPECT_EQ(boxes, 17);
}

}  // namespace
}  // namespace taxelia::testing
