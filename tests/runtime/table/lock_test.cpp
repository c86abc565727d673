// The locking rules between workstations, with real processes, and the retrying routines.
#include <chrono>
#include <thread>

#include "runtime/table/error.h"
#include "runtime/table/retry.h"
#include "table_fixture.h"

namespace rt {
namespace {

using testing::Child;
using testing::TableEngine;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class TableLocks : public TableEngine {
 protected:
  TableLocks() : path_(make_declarants()) {
    Table t(path_);
    add(t, {{1, "A"}, {2, "B"}, {3, "C"}});
  }

  // A child that opens the table, locks record n (0 = the whole table), signals, and keeps
  // the lock until the parent signals back; then it unlocks, signals again and waits to end.
  Child holder(std::uint32_t n) {
    return Child([this, n](Child& self) {
      Table t(path_);
      t.go_to(n == 0 ? 1 : n);
      if (!(n == 0 ? t.lock_table() : t.lock_record())) return 2;
      self.signal();
      self.wait_signal();
      t.unlock();
      self.signal();
      self.wait_signal();
      return 0;
    });
  }

  std::filesystem::path path_;
};

TEST_F(TableLocks, ReclockGivesUpAfterTwoSecondsOnARecordLockedElsewhere) {
  Child other = holder(2);
  ASSERT_TRUE(other.wait_signal());
  WorkAreas areas;
  areas.use(path_);
  Table& t = areas.current();
  t.go_to(2);
  const auto start = Clock::now();
  EXPECT_FALSE(reclock(areas));
  const double waited = seconds_since(start);
  EXPECT_GE(waited, 1.9);
  EXPECT_LT(waited, 4.0);
  t.go_to(1);  // other records are free
  EXPECT_TRUE(reclock(areas));
  EXPECT_FALSE(fillock(areas, 0.5));  // nor the whole table while a record is held
  other.signal();
  ASSERT_TRUE(other.wait_signal());
  EXPECT_TRUE(fillock(areas));
  other.signal();
  EXPECT_EQ(other.finish(), 0);
}

TEST_F(TableLocks, ReclockForEverReturnsAsSoonAsTheOtherReleases) {
  Child other = holder(2);
  ASSERT_TRUE(other.wait_signal());
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    other.signal();
  });
  WorkAreas areas;
  areas.use(path_);
  areas.current().go_to(2);
  const auto start = Clock::now();
  EXPECT_TRUE(reclock(areas, 0));
  const double waited = seconds_since(start);
  release.join();
  EXPECT_GE(waited, 1.0);
  EXPECT_LT(waited, 2.5);  // within a half-second wait of the release
  ASSERT_TRUE(other.wait_signal());
  other.signal();
  EXPECT_EQ(other.finish(), 0);
}

TEST_F(TableLocks, AKeyEndsEachWaitEarly) {
  Child other = holder(1);
  ASSERT_TRUE(other.wait_signal());
  WorkAreas areas;
  areas.use(path_);
  int keys = 0;
  const auto start = Clock::now();
  EXPECT_FALSE(reclock(areas, 2, [&] { return ++keys, true; }));
  EXPECT_LT(seconds_since(start), 1.0);
  EXPECT_EQ(keys, 4);  // four half-second waits, each ended (and counted) by a key
  other.signal();
  ASSERT_TRUE(other.wait_signal());
  other.signal();
  EXPECT_EQ(other.finish(), 0);
}

TEST_F(TableLocks, ADeadProcessLosesItsLocks) {
  Child other = holder(0);  // the whole table
  ASSERT_TRUE(other.wait_signal());
  Table t(path_);
  EXPECT_FALSE(t.lock_record());
  EXPECT_FALSE(t.append_blank());  // no append while the table is locked elsewhere
  other.kill_now();
  EXPECT_EQ(other.finish(), -1);
  EXPECT_TRUE(t.lock_record());
  EXPECT_TRUE(t.append_blank());
}

TEST_F(TableLocks, ExclusiveAndSharedOpensExcludeEachOther) {
  {
    Child other([this](Child& self) {
      Table t(path_, Access::Exclusive);
      self.signal();
      self.wait_signal();
      return 0;
    });
    ASSERT_TRUE(other.wait_signal());
    EXPECT_THROW(Table{path_}, TableBusy);
    WorkAreas areas;
    EXPECT_FALSE(netuse(areas, path_, false, 1));
    EXPECT_EQ(areas.table(1), nullptr);
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      other.signal();
    });
    EXPECT_TRUE(netuse(areas, path_, false, 0, "EMPRESAS"));  // for ever: until the other closes
    release.join();
    EXPECT_EQ(areas.alias(1), "EMPRESAS");
    EXPECT_EQ(other.finish(), 0);
  }
  Child other([this](Child& self) {
    Table t(path_);
    self.signal();
    self.wait_signal();
    return 0;
  });
  ASSERT_TRUE(other.wait_signal());
  EXPECT_THROW((Table{path_, Access::Exclusive}), TableBusy);
  WorkAreas areas;
  EXPECT_FALSE(netuse(areas, path_, true, 0.5));
  EXPECT_TRUE(netuse(areas, path_, false));
  EXPECT_THROW(netuse(areas, at("NOSUCH.DBF"), false), TableError);  // not retried
  other.signal();
  EXPECT_EQ(other.finish(), 0);
}

TEST_F(TableLocks, LockingARecordReleasesTheOthersAndAppendLeavesTheNewRecordLocked) {
  // Two opens of the table behave as two workstations.
  WorkAreas mine;
  mine.use(path_);
  Table theirs(path_);
  Table& t = mine.current();
  t.go_to(1);
  ASSERT_TRUE(t.lock_record());
  theirs.go_to(1);
  EXPECT_FALSE(theirs.lock_record());
  t.go_to(2);
  ASSERT_TRUE(t.lock_record());  // releases record 1
  EXPECT_TRUE(theirs.lock_record());
  theirs.unlock();

  ASSERT_TRUE(addrec(mine, 0));
  EXPECT_EQ(t.recno(), 4u);
  EXPECT_TRUE(t.record_locked());
  EXPECT_EQ(t.get("NUMERO").number(), 0);
  theirs.go_to(4);
  EXPECT_FALSE(theirs.lock_record());
  theirs.go_to(2);
  EXPECT_TRUE(theirs.lock_record());  // the append released record 2
  EXPECT_FALSE(t.lock_table());
  theirs.unlock();
  mine.unlock_all();
  EXPECT_TRUE(theirs.lock_record());
}

}  // namespace
}  // namespace rt
