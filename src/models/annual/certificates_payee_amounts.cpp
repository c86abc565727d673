/*
 * Folds a payee's income lines into the certificate figures. Each line's key picks work income,
 * key L's exempt totals or one of five further groups. Keys in none of these lists are dropped.
 * Earlier-year work lines go to arrears or refunds by the sign of their money. The incapacity
 * amounts are added once in a second pass.
 */
#include "models/annual/certificates_payee_amounts.h"

#include <algorithm>
#include <string_view>

namespace taxelia {
namespace {

constexpr std::string_view kWorkKeys = "ABCDEFM";
constexpr std::string_view kExemptKey = "L";
// The keys of groups 2 to 6, in group order.
constexpr std::string_view kOtherGroupKeys = "KGHIJ";

bool one_of(char key, std::string_view keys) { return keys.find(key) != std::string_view::npos; }

void add_line(IncomeGroup& group, const IncomeLine& line) {
  group.money += line.money;
  group.withheld += line.withheld;
  group.in_kind += line.in_kind;
  group.on_account += line.on_account;
  group.passed_on += line.passed_on;
}

// The next entry of a list of at most `entries`, or the last one when it is full.
template <typename Entry>
Entry& next_entry(std::vector<Entry>& list, std::size_t entries, int year) {
  // Once the list is full, further years add into the last entry, which keeps its own year.
  // Example: a fifth arrear's money joins the fourth.
  if (list.size() < entries) list.push_back(Entry{.year = year});
  return list.back();
}

void add_work_line(PayeeCertificate& certificate, const IncomeLine& line) {
  if (line.year == 0) {
    add_line(certificate.groups[0], line);
  } else if (line.money > 0) {
    Arrear& arrear = next_entry(certificate.arrears, kArrearEntries, line.year);
    arrear.money += line.money;
    arrear.withheld += line.withheld;
  } else {
    next_entry(certificate.refunds, kRefundEntries, line.year).money += line.money;
  }
}

}  // namespace

PayeeCertificate payee_certificate(const PayeeFigures& payee, std::span<const IncomeLine> lines) {
  PayeeCertificate certificate;
  for (const IncomeLine& line : lines) {
    if (one_of(line.key, kWorkKeys)) {
      certificate.groups[0].present = true;
      // Assigned rather than added, so several work lines still copy the payee's figures only
      // once.
      certificate.plans = payee.plans;
      certificate.reductions = payee.reductions;
      certificate.expenses = payee.expenses;
      add_work_line(certificate, line);
    } else if (one_of(line.key, kExemptKey)) {
      certificate.groups[0].present = true;
      (line.subkey == 1 ? certificate.allowances : certificate.other_exempt) += line.money + line.in_kind;
    } else if (const auto group = kOtherGroupKeys.find(line.key); line.key != ' ' && group != std::string_view::npos) {
      // The position in "KGHIJ" plus one is the group index: G at position 1 fills groups[2],
      // group 3.
      certificate.groups[group + 1].present = true;
      add_line(certificate.groups[group + 1], line);
    }
  }
  // A separate pass, so the incapacity amounts count once however many A or B lines there are.
  if (std::ranges::any_of(lines, [](const IncomeLine& line) { return line.key == 'A' || line.key == 'B'; })) {
    IncomeGroup& work = certificate.groups[0];
    work.money += payee.ilt_money;
    work.withheld += payee.ilt_withheld;
    work.in_kind += payee.ilt_in_kind;
    work.on_account += payee.ilt_on_account;
  }
  return certificate;
}

}  // namespace taxelia
