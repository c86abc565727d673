// Pages 4 and 5 of the 303's record: the annual information a declarant exempt from the annual
// summary (letter G) files with the year's last return, read from its 390 record of the year.
#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "declarants/entry_cycle_record.h"
#include "models/vat/summary390/summary_390_activities.h"
#include "models/vat/vat303/vat_303_record_parts.h"
#include "runtime/table/field.h"
#include "runtime/table/field_names.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "edition/table_registry.h"
#include "runtime/system/paths.h"

namespace taxelia::vat303 {
namespace {

constexpr int kAnnualArea = 6;
constexpr int kActivities = 6;
constexpr int kProrataSlots = 5;
constexpr const char* kOperations[] = {"OPEGEN", "OPECAJDEV", "OPECOM",    "OPEEXP", "OPEEXE", "OPENOSUJ",
                                       "OPEINVSUJ", "OPENOVENT", "OPESIVENT", "OPEINTGRU", "OPESIM", "OPEAGR",
                                       "OPEREC", "OPEUSA",    "OPEVIA",    "OPEINM", "OPEINV"};
constexpr const char* kSectorLines[] = {"INTER", "INTIN", "IMPOR", "IMPIN", "ADQUI", "ADQIN", "AGRIC"};

// The 390 record of the declaration being written, read when page 4 is about to be written and
// kept for pages 4 and 5 of that record: its bytes, read through the layout of the table they
// came from (taken again only when that layout differs from the one kept).
struct AnnualRecord {
  std::vector<rt::Field> fields;
  rt::FieldNames names{fields};
  std::string bytes;
};

AnnualRecord& annual() {
  static AnnualRecord record;
  return record;
}

std::optional<rt::Value> annual_value(std::string_view name) {
  const AnnualRecord& a = annual();
  const std::size_t pos = a.bytes.empty() ? 0 : a.names.find(name);
  if (pos == 0) return std::nullopt;
  const rt::Field& f = a.fields[pos - 1];
  return rt::decode_field(f, std::string_view(a.bytes).substr(f.offset, f.length));
}

double annual_number(std::string_view name) {
  const auto value = annual_value(name);
  return value ? value->number() : 0.0;
}
std::string annual_text(std::string_view name) {
  const auto value = annual_value(name);
  return value ? value->text() : std::string();
}

void keep(const rt::Table& table) {
  AnnualRecord& a = annual();
  if (!std::equal(a.fields.begin(), a.fields.end(), table.fields().begin(), table.fields().end())) {
    a.fields = table.fields();
    a.names = rt::FieldNames(a.fields);
  }
  a.bytes = table.record();
}

// Looks up the declarant's 390 of the year, handing the record found to `found`: in area 6 when
// the 390 is open there, otherwise in an open of its own walked in blocks read ahead, which
// leaves the table set as it is (a batch of a whole office reads one 390 for each exempt
// declarant).
bool seek_annual_summary(int number, const std::function<void(const rt::Table&)>& found) {
  const std::string period = rt::globals().text("MMEMEJER") + "  ";
  if (areas().alias(kAnnualArea) == "LIQ390") {
    rt::Table& table = *areas().table(kAnnualArea);
    if (find_declaration(table, declaration_key(period, "390", number)) == 0) return false;
    found(table);
    return true;
  }
  rt::Table table(rt::dos_path(table_spec("LIQ390").name + ".DBF"));
  table.set_read_ahead(true);
  for (table.go_top(); !table.eof(); table.skip(1)) {
    if (table.get("PERIODO").text() == period && table.get("MODELO").text() == "390" &&
        static_cast<int>(table.get("EMPRESA").number()) == number) {
      found(table);
      return true;
    }
  }
  return false;
}

// Reads the declarant's 390 of the year into annual(). Without the record the 303 cannot be
// filed: its pages 4 and 5 would be empty.
void read_annual_summary(const RecordContext& c) {
  annual().bytes.clear();
  if (!seek_annual_summary(static_cast<int>(c.declaration.get("EMPRESA").number()), keep))
    throw std::runtime_error(rt::cp("¡ FALTA EL RESUMEN ANUAL 390 !"));
}

std::string activity(int n) { return rt::padr(annual_text("ACTI" + std::to_string(n)), 59); }

// An activity entry of page 4: its key and its epigraph, or blanks for an empty activity.
std::string activity_entry(int n) {
  const Activity a = unpack_activity(activity(n));
  if (rt::is_blank(a.description)) return std::string(7, ' ');
  return activity_key(a.type) + activity_epigraph(a.epigraph);
}

bool has_cnae(int n) { return !rt::is_blank(activity(n).substr(36, 3)); }

std::string sector_field(char kind, int sector, const char* line) {
  return std::string(1, kind) + "D" + std::to_string(sector) + "_" + line;
}

bool page_5_has_content() {
  for (int n = 1; n <= kActivities; ++n)
    if (has_cnae(n)) return true;
  for (int sector = 1; sector <= 2; ++sector) {
    for (const char* line : kSectorLines)
      if (annual_number(sector_field('B', sector, line)) != 0 || annual_number(sector_field('C', sector, line)) != 0)
        return true;
    for (const char* line : {"RECTI", "REGUL"})
      if (annual_number(sector_field('C', sector, line)) != 0) return true;
  }
  return false;
}

Piece annual_amount(std::string name) {
  return computed(name, [name](const RecordContext&) { return annual_number(name); });
}
Piece annual_rate(std::string name, bool hundred_is_zero = false) {
  return count(name, 5, [name, hundred_is_zero](const RecordContext&) {
    const double value = annual_number(name);
    return hundred_is_zero && value == 100 ? 0.0 : value * 100;
  });
}

Page page_4() {
  std::vector<Piece> p{tag("<T30304000>"), filler(1)};
  for (int n = 1; n <= kActivities; ++n)
    p.push_back(raw_text("ACTIVIDAD" + std::to_string(n), 7, [n](const RecordContext&) { return activity_entry(n); }));
  p.push_back(flag("TERCEROS", [](const RecordContext&) { return std::string(annual_text("TERCEROS") == "+" ? "X" : " "); }));
  for (const char* f : {"COEALA", "COEGUI", "COEVIZ", "COENAV"}) p.push_back(annual_rate(f));
  p.push_back(annual_rate("COECOM", true));
  for (const char* f : kOperations) p.push_back(annual_amount(f));
  p.push_back(computed("VOLUMEN", [](const RecordContext&) {
    double total = 0;
    for (int n = 0; n < 15; ++n) total += annual_number(kOperations[n]);
    return rt::round_half_away(total - annual_number("OPEINM") - annual_number("OPEINV"), 2);
  }));
  p.push_back(filler(600));
  p.push_back(tag("</T30304000>"));
  Page out{998, std::move(p)};
  out.present = [](const RecordContext& c) {
    if (!needs_annual_summary(c)) return false;
    read_annual_summary(c);
    return true;
  };
  return out;
}

// The pro-rata slot of the n-th activity with a CNAE code, or an empty slot.
std::string prorata_slot(int slot) {
  int seen = 0;
  for (int n = 1; n <= kActivities; ++n) {
    if (!has_cnae(n) || ++seen != slot) continue;
    const Activity a = unpack_activity(activity(n));
    // The amounts of operations are kept in whole euros.
    return a.cnae + record_amount(a.operations) + record_amount(a.deductible) + (a.prorata == "G" ? "G" : "E") +
           record_count(a.percentage * 100, 5);
  }
  return std::string(3, ' ') + std::string(34, '0') + " " + std::string(5, '0');
}

Page page_5() {
  std::vector<Piece> p{tag("<T30305000>"), filler(1)};
  for (int slot = 1; slot <= kProrataSlots; ++slot)
    p.push_back(raw_text("PRORRATA" + std::to_string(slot), 43, [slot](const RecordContext&) { return prorata_slot(slot); }));
  for (int sector = 1; sector <= 2; ++sector) {
    for (const char* line : kSectorLines) {
      p.push_back(annual_amount(sector_field('B', sector, line)));
      p.push_back(annual_amount(sector_field('C', sector, line)));
    }
    p.push_back(zeros(amount_width()));
    p.push_back(annual_amount(sector_field('C', sector, "RECTI")));
    p.push_back(annual_amount(sector_field('C', sector, "REGUL")));
    p.push_back(computed("SUMA_SECTOR" + std::to_string(sector), [sector](const RecordContext&) {
      double total = annual_number(sector_field('C', sector, "RECTI")) + annual_number(sector_field('C', sector, "REGUL"));
      for (const char* line : kSectorLines) total += annual_number(sector_field('C', sector, line));
      return rt::round_half_away(total, 2);
    }));
  }
  p.push_back(filler(672));
  p.push_back(tag("</T30305000>"));
  Page out{1523, std::move(p)};
  out.present = [](const RecordContext& c) { return has_letter(c, 'G') && last_period(c) && page_5_has_content(); };
  return out;
}

}  // namespace

bool needs_annual_summary(const RecordContext& c) { return has_letter(c, 'G') && last_period(c); }

bool annual_summary_exists(int declarant) {
  return seek_annual_summary(declarant, [](const rt::Table&) {});
}

std::vector<Page> annual_pages() { return {page_4(), page_5()}; }

}  // namespace taxelia::vat303
