// Walks that read ahead: the same records as a walk that reads each one, across many blocks,
// in both orders, with deleted records; writes of this process show at once, through this
// open or another; a walk that holds a lock reads another workstation's change fresh, and one
// that holds none sees it once its block is spent.
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "table_fixture.h"

namespace rt {
namespace {

using testing::Child;
using testing::TableEngine;

constexpr int kRecords = 6000;  // about four blocks of these 43-byte records

class ReadAheadTest : public TableEngine {
 protected:
  void SetUp() override {
    path_ = make_declarants();
    Table t(path_);
    t.add_index(at("LIQEMPRE.NDX"), "NOMBRE");
    for (int n = 1; n <= kRecords; ++n) {
      ASSERT_TRUE(t.append_blank());
      t.put("NUMERO", n % 1000);
      t.put("NOMBRE", "N" + str((n * 7919) % kRecords, 6));  // index order far from the natural one
      if (n % 13 == 0) t.delete_record();
      t.unlock();
    }
  }
  std::unique_ptr<Table> open() {
    auto t = std::make_unique<Table>(path_);
    t->add_index(at("LIQEMPRE.NDX"), "NOMBRE");
    return t;
  }
  static std::vector<std::string> names(Table& t) {
    std::vector<std::string> out;
    for (t.go_top(); !t.eof(); t.skip()) out.push_back(t.get("NOMBRE").text());
    return out;
  }
  std::filesystem::path path_;
};

TEST_F(ReadAheadTest, WalksSeeTheSameRecordsInEitherOrder) {
  auto t = open();
  for (std::size_t order : {0u, 1u}) {
    t->set_order(order);
    const auto fresh = names(*t);
    ReadAhead ahead(*t);
    EXPECT_EQ(names(*t), fresh) << "order " << order;
    EXPECT_EQ(fresh.size(), static_cast<std::size_t>(kRecords - kRecords / 13));
    if (order == 1) {
      ASSERT_TRUE(t->seek("N" + str(42, 6)));
      EXPECT_EQ(rtrim(t->get("NOMBRE").text()), "N" + str(42, 6));
    }
    t->go_to(kRecords - 1);
    EXPECT_EQ(t->recno(), static_cast<std::uint32_t>(kRecords - 1));
  }
  EXPECT_FALSE(t->read_ahead());
}

TEST_F(ReadAheadTest, WritesOfThisProcessShowAtTheNextMove) {
  for (const bool same_open : {false, true}) {
    auto walker = open(), other = open();
    Table& writer = same_open ? *walker : *other;
    walker->set_order(0);
    ReadAhead ahead(*walker);
    walker->go_top();  // the first block is read
    writer.go_to(3);
    ASSERT_TRUE(writer.lock_record());
    writer.put("NOMBRE", same_open ? "MISMO" : "OTRO");
    writer.delete_record();
    writer.unlock();
    walker->go_to(1);  // the same open takes its writes into its block and walks on from it
    walker->skip(2);
    EXPECT_EQ(walker->recno(), 4u) << "record 3 is deleted, same open " << same_open;
    set_deleted_visible(true);
    walker->skip(-1);
    set_deleted_visible(false);
    EXPECT_EQ(walker->recno(), 3u);
    EXPECT_EQ(rtrim(walker->get("NOMBRE").text()), same_open ? "MISMO" : "OTRO");
  }
}

TEST_F(ReadAheadTest, AnotherWorkstationsChangeShowsUnderALockAndAfterTheBlock) {
  auto t = open();
  t->set_order(0);
  ReadAhead ahead(*t);
  t->go_top();  // records 1.. read ahead
  Child other([&](Child& me) {
    Table w(path_);
    w.add_index(at("LIQEMPRE.NDX"), "NOMBRE");
    for (std::uint32_t recno : {3u, 5u}) {
      w.go_to(recno);
      if (!w.lock_record()) return 2;
      w.put("NOMBRE", "OTRO PUESTO");
      w.unlock();
    }
    me.signal();
    return 0;
  });
  ASSERT_TRUE(other.wait_signal());
  ASSERT_EQ(other.finish(), 0);
  ASSERT_TRUE(t->lock_record());  // a walk under a lock reads every record fresh
  t->skip(2);
  EXPECT_EQ(rtrim(t->get("NOMBRE").text()), "OTRO PUESTO");
  t->unlock();
  t->skip(2);
  EXPECT_EQ(t->recno(), 5u);
  bool seen = false;  // without a lock, within the records of one block at the latest
  for (int moves = 0; moves < 2 * 65536 / 43 && !seen; ++moves) {
    t->skip(-1);
    t->skip(1);
    seen = rtrim(t->get("NOMBRE").text()) == "OTRO PUESTO";
  }
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace rt
