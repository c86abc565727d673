/*
 * Retries table operations on the selected work area for a number of seconds, counted as
 * half-second waits. Each public routine wraps its operation in an attempt lambda and hands it to
 * keep_trying, which alternates attempts with waits that a key press may cut short. reclock,
 * addrec and fillock make one attempt before the loop; netuse leaves every attempt to it.
 */
#include "runtime/table/retry.h"

#include <chrono>
#include <thread>

#include "runtime/table/error.h"

namespace rt {
namespace {

using Clock = std::chrono::steady_clock;

// Half a second, ended early by a key.
void wait_half_second(const KeyPressed& key) {
  const auto end = Clock::now() + std::chrono::milliseconds(500);
  while (Clock::now() < end) {
    if (key && key()) return;
    // Sleeps in steps of at most 20 ms so the key is polled often, never sleeping past the end.
    std::this_thread::sleep_until(std::min(end, Clock::now() + std::chrono::milliseconds(20)));
  }
}

// The retry loop: while time is left (or for ever with 0), an attempt and a wait, or a wait
// and an attempt.
bool keep_trying(double seconds, bool wait_first, const std::function<bool()>& attempt, const KeyPressed& key) {
  // With 2 seconds the loop runs four times, at 2, 1.5, 1 and 0.5 left; with 0 it ends only when
  // an attempt succeeds.
  for (double left = seconds; seconds == 0 || left > 0; left -= 0.5) {
    if (wait_first) wait_half_second(key);
    if (attempt()) return true;
    if (!wait_first) wait_half_second(key);
  }
  return false;
}

}  // namespace

bool reclock(WorkAreas& areas, double seconds, const KeyPressed& key) {
  Table& table = areas.current();
  const auto attempt = [&] { return table.lock_record(); };
  return attempt() || keep_trying(seconds, false, attempt, key);
}

bool addrec(WorkAreas& areas, double seconds, const KeyPressed& key, std::string_view record) {
  Table& table = areas.current();
  const auto attempt = [&] { return record.empty() ? table.append_blank() : table.append_record(record); };
  return attempt() || keep_trying(seconds, false, attempt, key);
}

bool fillock(WorkAreas& areas, double seconds, const KeyPressed& key) {
  Table& table = areas.current();
  const auto attempt = [&] { return table.lock_table(); };
  return attempt() || keep_trying(seconds, true, attempt, key);
}

bool netuse(WorkAreas& areas, const std::filesystem::path& file, bool exclusive, double seconds,
            std::string_view alias, const KeyPressed& key) {
  const auto attempt = [&] {
    try {
      areas.use(file, alias, exclusive ? Access::Exclusive : Access::Shared);
      return true;
    } catch (const TableBusy&) {
      return false;
    }
  };
  return keep_trying(seconds, false, attempt, key);
}

}  // namespace rt
