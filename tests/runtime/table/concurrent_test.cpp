// Several processes appending to one table at once: every record present once, every key
// indexed, in the appenders' indexes and in one opened before they started.
#include <set>

#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "table_fixture.h"

namespace rt {
namespace {

using testing::Child;
using testing::TableEngine;

// Four processes each append 150 records, so both opens must end with 600 records.
constexpr int kProcesses = 4;
constexpr int kEach = 150;

// Gives a name of up to six bytes, such as "P2S15" for process 2, record 15; NOMBRE is C(12), so
// the stored name reads back with trailing blanks.
std::string name_of(int proc, int seq) { return "P" + std::to_string(proc) + "S" + std::to_string(seq); }
// Built like the first index's expression str(NUMEMPRE,3)+str(NUMERO,4), so it can be sought in
// that index and compared with the key order.
std::string str_key(int proc, int seq) { return str(proc, 3) + str(seq, 4); }

TEST_F(TableEngine, ConcurrentAppendsAreAllKeptAndIndexed) {
  const auto path = at("LIQPERCE.DBF");
  Table::create(path, {{"NUMEMPRE", 'N', 3}, {"NUMERO", 'N', 4}, {"NOMBRE", 'C', 12}, {"DATOS", 'C', 100}});
  const auto open_indexed = [&](Table& t) {
    t.add_index(at("LIQPERCE.NDX"), "str(NUMEMPRE,3)+str(NUMERO,4)");
    t.add_index(at("LIQPERNO.NDX"), "NOMBRE");
  };
  // Opened with both indexes before any child starts, so its indexes must take in every record the
  // children append while it stays open.
  Table watcher(path);  // opened before, catches up afterwards
  open_indexed(watcher);

  std::vector<std::unique_ptr<Child>> children;
  for (int proc = 1; proc <= kProcesses; ++proc) {
    // proc is captured by value so each child keeps its own number; the lambda's return is the
    // child's result, 2 for a refused append and 3 for a failed seek.
    children.push_back(std::make_unique<Child>([&, proc](Child&) {
      Table t(path);
      open_indexed(t);
      for (int seq = 1; seq <= kEach; ++seq) {
        if (!t.append_blank()) return 2;
        t.put("NUMEMPRE", proc);
        t.put("NUMERO", seq);
        t.put("NOMBRE", name_of(proc, seq));
        t.put("DATOS", std::string(100, static_cast<char>('A' + proc)));
        t.unlock();
        // At every 25th record the child seeks one of its own earlier keys, for example seq 50
        // seeks seq 25, while the other children are still appending.
        if (seq % 25 == 0 && !t.seek(str_key(proc, seq / 2))) return 3;  // its own earlier record
      }
      return 0;
    }));
  }
  // finish gives each child's result, so a refused append or failed seek shows here as 2 or 3.
  for (auto& c : children) EXPECT_EQ(c->finish(), 0);

  Table fresh(path);
  open_indexed(fresh);
  // The open made before the children and one made after them are held to the same checks.
  for (Table* t : {&watcher, &fresh}) {
    EXPECT_EQ(t->reccount(), static_cast<std::uint32_t>(kProcesses * kEach));
    std::set<std::pair<int, int>> seen;
    // Order 1 is the first index added, the key str(NUMEMPRE,3)+str(NUMERO,4).
    t->set_order(1);
    std::string previous;
    for (t->go_top(); !t->eof(); t->skip()) {
      const int proc = static_cast<int>(t->get("NUMEMPRE").number());
      const int seq = static_cast<int>(t->get("NUMERO").number());
      // emplace returns false as its second value when the pair is already in the set, which would
      // mean the index holds a record twice.
      EXPECT_TRUE(seen.emplace(proc, seq).second) << proc << "/" << seq << " twice";
      EXPECT_EQ(rtrim(t->get("NOMBRE").text()), name_of(proc, seq));
      const std::string key = str_key(proc, seq);
      // previous starts empty, which is less than any key; each later key must be strictly greater
      // than the one before.
      EXPECT_LT(previous, key);
      previous = key;
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kProcesses * kEach));
    // Order 2 is the NOMBRE index.
    t->set_order(2);
    for (int proc = 1; proc <= kProcesses; ++proc)
      for (int seq = 1; seq <= kEach; seq += 7) {
        // The trailing blank keeps a prefix match from stopping on a longer name: "P1S1 " can
        // match only "P1S1", never "P1S10".
        ASSERT_TRUE(t->seek(name_of(proc, seq) + " ")) << name_of(proc, seq);
        EXPECT_EQ(t->get("NUMERO").number(), seq);
      }
    // No notices means neither open had to rebuild an index.
    EXPECT_TRUE(t->take_notices().empty());
  }
}

}  // namespace
}  // namespace rt
