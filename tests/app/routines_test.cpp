// The routines the menus run by name: every name the program runs is connected, and running one
// that is not is a programming error, never a quiet "not available".
#include "app/routines.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/menus.h"

namespace taxelia {
namespace {

TEST(Routines, EveryNameTheMenusRunIsConnectedAndNoOtherRuns) {
  connect_routines();
  for (const char* name : {"LIQENTRA", "ENTRALIS", "ENTRAMAN", "LIQIMPRE", "IMPDIREC", "VISUAERR"})
    EXPECT_TRUE(routine_connected(name)) << name;
  EXPECT_THROW(run_routine("F_DISCODEC"), std::logic_error);
}

}  // namespace
}  // namespace taxelia
