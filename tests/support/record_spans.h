#pragma once
// Expected records put together from the published layout: 1-based position, length and
// content of each piece, checked to follow one another and to fill the record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/record_pieces.h"

namespace testing_support {

struct Span {
  std::size_t position;
  std::size_t length;
  std::string content;
};

inline std::string assemble(const std::vector<Span>& spans, std::size_t record_length) {
  std::string record;
  for (const Span& s : spans) {
    EXPECT_EQ(s.position, record.size() + 1) << '"' << s.content << '"';
    EXPECT_EQ(s.content.size(), s.length) << '"' << s.content << '"';
    record += s.content;
  }
  EXPECT_EQ(record.size(), record_length);
  return record;
}

// The auxiliary block of a layout version 1.1.
inline std::string expected_aux() {
  return assemble({{1, 5, "<AUX>"},
                   {6, 70, std::string(70, ' ')},
                   {76, 17, "1.1     B10101010"},
                   {93, 213, std::string(213, ' ')},
                   {306, 6, "</AUX>"}},
                  taxelia::kAuxBlockLength);
}

}  // namespace testing_support
