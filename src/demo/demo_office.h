#pragma once
// A demonstration office: the edition laid into a folder and taken into use, with sample
// declarants and their declarations written through the table engine, so that a new user
// sees declarants, declarations and listings at once, and so that the benchmarks work on an
// office of the size of a busy one.
//
// The office is in the fourth quarter (December for monthly filers, the third instalment of
// the company tax), so the control panel also shows the year-end returns. Each declarant is a
// natural or a legal person with a valid tax identifier; between them the declarants hold
// every obligation letter. Every declaration due in the year up to the current period
// exists: those of earlier periods are printed, those of the current period unfinished,
// pending or printed (or all pending, for a batch). Withholding returns (111, 115, 123) carry
// amounts; the instalment, VAT and company-tax declarations carry their key and state.
#include <filesystem>
#include <string>

namespace taxelia {

struct DemoOffice {
  int declarants = 20;  // numbered 1.., at most 998
  // The declarations of the current period: in turn unfinished, pending and printed (false),
  // or all pending printing, ready for one batch of each model (true).
  bool current_pending = false;
};

// Lays the demo office into folder, which must not exist or be empty (an office is never
// written over). The office is laid in a hidden folder beside it and moved into place when
// complete, so a laying that is stopped leaves no office (what it left aside is removed by the
// next laying of the same folder). False with the reason in error.
[[nodiscard]] bool lay_demo_office(const std::filesystem::path& folder, const DemoOffice& demo, std::string& error);

}  // namespace taxelia
