#pragma once
// The contents of a record's fields as the published layouts give them: blank and zero fills,
// text left-aligned in its width, numbers right-aligned with leading zeros, and amounts of 17
// in cents, a negative one as "N" and 16 digits.
#include <cstddef>
#include <string>

#include "runtime/text/strings.h"

namespace testing_support::record_fields {

inline std::string blanks(std::size_t n) { return std::string(n, ' '); }
inline std::string zeros(std::size_t n) { return std::string(n, '0'); }
inline std::string text(const std::string& s, std::size_t width) { return rt::padr(s, width); }
inline std::string digits(const std::string& s, std::size_t width) { return rt::padl(s, width, '0'); }

// An amount given as its digits in cents.
inline std::string amount(const std::string& cents) { return digits(cents, 17); }
inline std::string negative(const std::string& cents) { return "N" + digits(cents, 16); }
// An amount given as a signed number of cents.
inline std::string amount(long cents) {
  return cents < 0 ? negative(std::to_string(-cents)) : amount(std::to_string(cents));
}

}  // namespace testing_support::record_fields
