/*
 * Keeps up to ten open tables, one per numbered area, each under an upper-case alias, with one
 * selected area that use and current act on. Every access goes through at, which turns an area
 * number outside 1..kCount into a TableError. An alias counts only while its area holds a table.
 */
#include "runtime/table/work_areas.h"

#include "runtime/table/error.h"
#include "runtime/text/strings.h"

namespace rt {

WorkAreas::Area& WorkAreas::at(int area) {
  // The non-const at reuses the const one, and with it the range check.
  return const_cast<Area&>(static_cast<const WorkAreas&>(*this).at(area));
}

const WorkAreas::Area& WorkAreas::at(int area) const {
  if (area < 1 || area > kCount) throw TableError("no work area " + std::to_string(area));
  return areas_[static_cast<std::size_t>(area - 1)];
}

Table& WorkAreas::open(int area, const std::filesystem::path& path, std::string_view alias, Access access) {
  Area& a = at(area);
  const std::string name = upper(alias.empty() ? path.stem().string() : alias);
  // An alias already held by this same area is allowed, so an area can be reopened under its own
  // alias.
  if (const int other = area_of(name); other != 0 && other != area)
    throw TableError("alias " + name + " already in use in area " + std::to_string(other));
  // The old table is closed before the new one opens, and if the Table constructor throws, the
  // area is left empty with no alias.
  a.table.reset();
  a.alias.clear();
  a.table = std::make_unique<Table>(path, access);
  a.alias = name;
  return *a.table;
}

void WorkAreas::close(int area) {
  Area& a = at(area);
  a.table.reset();
  a.alias.clear();
}

void WorkAreas::close_all() {
  for (int n = 1; n <= kCount; ++n) close(n);
}

void WorkAreas::select(int area) {
  // at is called only for its range check, so a bad number leaves the selection unchanged.
  at(area);
  selected_ = area;
}

void WorkAreas::select(std::string_view alias) {
  const int area = area_of(alias);
  if (area == 0) throw TableError("no work area has the alias " + upper(alias));
  selected_ = area;
}

Table& WorkAreas::current() {
  Table* t = table(selected_);
  if (!t) throw TableError("no table open in work area " + std::to_string(selected_));
  return *t;
}

Table* WorkAreas::table(int area) { return at(area).table.get(); }

Table* WorkAreas::find(std::string_view alias) {
  const int area = area_of(alias);
  return area == 0 ? nullptr : table(area);
}

int WorkAreas::area_of(std::string_view alias) const {
  // The alias is compared upper-cased, as open stores it, so "abc" finds ABC.
  const std::string name = upper(alias);
  for (int n = 1; n <= kCount; ++n)
    if (at(n).table && at(n).alias == name) return n;
  return 0;
}

const std::string& WorkAreas::alias(int area) const { return at(area).alias; }

void WorkAreas::flush_all() {
  for (auto& a : areas_)
    if (a.table) a.table->flush();
}

void WorkAreas::unlock_all() {
  for (auto& a : areas_)
    if (a.table) a.table->unlock();
}

}  // namespace rt
