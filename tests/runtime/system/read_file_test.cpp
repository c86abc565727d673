// A file read at once for the viewer: every byte whatever its size, and a file that cannot be
// read says why.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "runtime/system/files.h"
#include "support/temp_folder.h"

namespace rt {
namespace {

TEST(ReadFile, EveryByteOfFilesOfAnySize) {
  testing_support::TempFolder temp;
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{200'000}}) {
    std::string written(size, '\0');
    for (std::size_t i = 0; i < size; ++i) written[i] = static_cast<char>((i * 7919) % 256);
    const auto file = temp / ("F" + std::to_string(size));
    std::ofstream(file, std::ios::binary) << written;
    std::string bytes = "left over", error;
    ASSERT_TRUE(read_file(file, bytes, error)) << size << ": " << error;
    EXPECT_EQ(bytes, written) << size;
  }
}

TEST(ReadFile, AMissingFileSaysWhy) {
  testing_support::TempFolder temp;
  std::string bytes = "left over", error;
  EXPECT_FALSE(read_file(temp / "MISSING.TXT", bytes, error));
  EXPECT_EQ(bytes, "");
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

}  // namespace
}  // namespace rt
