#pragma once
// The reliability tests' shim over the calls that change files: write, pwrite, writev, linkat
// and rename (the program's own calls, not those inside the C library). Disarmed it only counts
// them; armed at call n, the process is killed (SIGKILL) as that call begins, so a test can stop
// a writer at each of its file changes in turn.
#include <cstdint>

namespace testing_support {

// Starts counting from 0; with kill_at > 0 the kill_at-th call kills the process.
void arm_write_shim(std::uint64_t kill_at);
// The calls counted since the shim was armed.
std::uint64_t shim_write_calls();

}  // namespace testing_support
