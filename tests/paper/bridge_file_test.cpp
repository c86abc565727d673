// Bridge files written by the record writers of 115 and 123, exactly as the plain-paper batch
// writes them, read back box by box to the declaration's values.
#include "paper/bridge_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "paper/paper_models.h"
#include "runtime/text/cp850.h"
#include "paper/bridge_fixture.h"

namespace taxelia::testing {
namespace {

// The 22-digit account stored in BANCO; the reading gives it back in CUENTA with "ES" in front, as
// the first case expects.
const std::string kAccount = "1220381234561234567890";

// Expected text boxes hold the program's CP850 text, so the UTF-8 written here goes through rt::cp
// before it is compared with what was read.
BoxValue text(const std::string& utf8) { return {BoxKind::Text, rt::cp(utf8)}; }
BoxValue name(const std::string& utf8) { return {BoxKind::Name, rt::cp(utf8)}; }
// Numeric boxes leave the text empty and carry the number; an amount is a whole number of cents,
// so 1234.56 is expected as 123456.
BoxValue count(std::int64_t n) { return {BoxKind::Count, {}, n}; }
BoxValue cents(std::int64_t n) { return {BoxKind::Amount, {}, n}; }

using Boxes = std::map<std::string, BoxValue, std::less<>>;

using BridgeFileTest = BridgeOffice;

TEST_F(BridgeFileTest, ReadsBackWhatTheRecordWritersWrote) {
  // The fields go into the declaration table, and expected lists every box read back, derived ones
  // included. In the first case RESULTADO is 234.57 retained less 34.57 already paid, 20000 cents.
  // In the third, TOTAL is 100 less 120.05, -2005 cents. Period 221T reads as year 2022 and period
  // 1T, and 2203 reads as period 03.
  const struct {
    const char* what;
    const char* model;
    const char* period;
    int number;
    const char* nif;
    const char* name;  // UTF-8
    Fields fields;
    Boxes expected;
  } cases[] = {
      {"115 of a person, complementary, debited", "115", "221T", 5, "12345678Z", "MUÑOZ GARCIA JOSE",
       {{"TRADINSUJ", 2}, {"TRADINBAS", 1234.56}, {"TRADINRET", 234.57}, {"INGCOMPLE", 34.57},
        {"NUMEROING", "1150000000001"}, {"BANCO", kAccount}},
       {{"TIPO", text("")}, {"NIF", text("12345678Z")}, {"NOMBRE", name("MUÑOZ GARCIA JOSE")},
        {"EJERCICIO", text("2022")}, {"PERIODO", text("1T")}, {"TRADINSUJ", count(2)},
        {"TRADINBAS", cents(123456)}, {"TRADINRET", cents(23457)}, {"INGCOMPLE", cents(3457)},
        {"RESULTADO", cents(20000)}, {"COMPLEMENTARIA", text("X")}, {"NUMEROING", text("1150000000001")},
        {"CUENTA", text("ES" + kAccount)}}},
      {"monthly 115 of an entity whose name is split at its 31st character", "115", "2203", 12, "B12345674",
       "CONSTRUCCIONES Y REFORMAS 2000 S.L.",
       {{"TRADINSUJ", 1}, {"TRADINBAS", 100}, {"TRADINRET", 19}},
       {{"TIPO", text("")}, {"NIF", text("B12345674")}, {"NOMBRE", name("CONSTRUCCIONES Y REFORMAS 2000 S.L.")},
        {"EJERCICIO", text("2022")}, {"PERIODO", text("03")}, {"TRADINSUJ", count(1)},
        {"TRADINBAS", cents(10000)}, {"TRADINRET", cents(1900)}, {"INGCOMPLE", cents(0)},
        {"RESULTADO", cents(1900)}, {"COMPLEMENTARIA", text("")}, {"NUMEROING", text("")},
        {"CUENTA", text("")}}},
      {"123 of a foreigner with a negative regularisation", "123", "224T", 998, "Y1234567X", "SMITH JONES JOHN",
       {{"TRADINSUJ", 4}, {"TRADINBAS", 526.32}, {"TRADINRET", 100}, {"TRAESPBAS", 50}, {"TRAESPRET", -120.05},
        {"BANCO", kAccount}},
       {{"TIPO", text("N")}, {"NIF", text("Y1234567X")}, {"NOMBRE", name("SMITH JONES JOHN")},
        {"EJERCICIO", text("2022")}, {"PERIODO", text("4T")}, {"TRADINSUJ", count(4)},
        {"TRADINBAS", cents(52632)}, {"TRADINRET", cents(10000)}, {"TRAESPBAS", cents(5000)},
        {"TRAESPRET", cents(-12005)}, {"TOTAL", cents(-2005)}, {"INGCOMPLE", cents(0)},
        {"RESULTADO", cents(-2005)}, {"COMPLEMENTARIA", text("")}, {"NUMEROING", text("")},
        {"CUENTA", text("")}}},
      {"123 of an entity with a one-word name", "123", "221T", 7, "A58818501", "TALLERES",
       {{"TRADINRET", 9999999.99}},
       {{"TIPO", text("")}, {"NIF", text("A58818501")}, {"NOMBRE", name("TALLERES")},
        {"EJERCICIO", text("2022")}, {"PERIODO", text("1T")}, {"TRADINSUJ", count(0)},
        {"TRADINBAS", cents(0)}, {"TRADINRET", cents(999999999)}, {"TRAESPBAS", cents(0)},
        {"TRAESPRET", cents(0)}, {"TOTAL", cents(999999999)}, {"INGCOMPLE", cents(0)},
        {"RESULTADO", cents(999999999)}, {"COMPLEMENTARIA", text("")}, {"NUMEROING", text("")},
        {"CUENTA", text("")}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The name goes into the declarant table as CP850 text, the form the expected NOMBRE box
    // holds.
    const auto file = write_bridge(c.model, c.period, c.number, c.nif, rt::cp(c.name), c.fields);
    // The file is read against the paper description of the case's own model, found through
    // paper_model.
    const BridgeReading reading = read_bridge_file(file, *paper_model(c.model));
    // The streamed message is only built when the check fails, so front() is reached only when
    // there is at least one error.
    EXPECT_TRUE(reading.errors.empty()) << rt::to_utf8(reading.errors.front());
    // Comparing whole maps means a missing or an extra box fails the case as surely as a wrong
    // value does.
    EXPECT_EQ(reading.paper_return.boxes, c.expected);
  }
}

}  // namespace
}  // namespace taxelia::testing
