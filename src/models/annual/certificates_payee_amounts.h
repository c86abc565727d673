#pragma once
// What a payee's certificate shows, worked out from the payee's income lines: six income
// groups, the arrears and refunds of earlier years, and the payee's own figures.
//
// Groups: 1 work income (keys A, B, C, D, E, F, M, and key L for its exempt income), 2 prizes
// (K), 3 professional activities (G), 4 agricultural, livestock and objective-estimation
// activities (H), 5 intellectual property and similar (I), 6 image rights (J).
#include <array>
#include <span>
#include <vector>

#include "models/annual/certificates_page.h"

namespace taxelia {

struct IncomeLine {
  char key = ' ';
  int subkey = 0;
  Cents money = 0, withheld = 0, in_kind = 0, on_account = 0, passed_on = 0;
  int year = 0;  // accrual year of an earlier year; 0 for the fiscal year
};

// The payee record's figures the certificate takes.
struct PayeeFigures {
  Cents plans = 0, reductions = 0, expenses = 0;
  // Temporary incapacity: payments in money, withholdings, payments in kind and on account.
  Cents ilt_money = 0, ilt_withheld = 0, ilt_in_kind = 0, ilt_on_account = 0;
};

struct IncomeGroup {
  bool present = false;
  Cents money = 0, withheld = 0, in_kind = 0, on_account = 0, passed_on = 0;
};

struct Arrear {
  int year = 0;
  Cents money = 0, withheld = 0;
};

struct Refund {
  int year = 0;
  Cents money = 0;  // zero or less
};

inline constexpr std::size_t kArrearEntries = 4;
inline constexpr std::size_t kRefundEntries = 3;

struct PayeeCertificate {
  std::array<IncomeGroup, 6> groups{};
  std::vector<Arrear> arrears;  // the last entry takes all further ones
  std::vector<Refund> refunds;  // likewise
  Cents plans = 0, reductions = 0, expenses = 0;
  Cents allowances = 0;    // key L subkey 1: allowances and travel expenses
  Cents other_exempt = 0;  // key L, other subkeys
};

// The certificate of the payee's lines (those of the keys chosen). The incapacity amounts are
// added to the work income once, when a line is of key A or B, as the summary declares them
// once for the payee.
PayeeCertificate payee_certificate(const PayeeFigures& payee, std::span<const IncomeLine> lines);

}  // namespace taxelia
