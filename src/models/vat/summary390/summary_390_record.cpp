// The record of the annual VAT summary 390: the auxiliary block, then page 1 (identification),
// pages 2, 3 and 4 (accrued and deductible VAT, general-regime result) when the general regime
// has any amount, page 5 (simplified regime) when it has data, page 6 (result, year totals,
// volume of operations), page 7 (other operations and pro-rata activities) and page 8 (special
// sectors) when they have something to say. The outer tags go around it as for every return.
#include <array>
#include <utility>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "models/vat/simplified/simplified_rows.h"
#include "models/vat/summary390/summary_390.h"
#include "models/vat/summary390/summary_390_activities.h"
#include "output/field_output.h"
#include "output/record_file.h"
#include "runtime/text/strings.h"
#include "runtime/value/date.h"
#include "runtime/value/number.h"
#include "shell/model_catalogue.h"
#include "shell/tax_id_rules.h"

namespace taxelia {
namespace {

// Passed to checked() in record_390 as the layout's version text.
constexpr std::string_view kLayoutVersion = "2.0";
// The width of the 390's amounts, as its catalogue entry gives it.
std::size_t amount_width() { return static_cast<std::size_t>(model_entry("390").amounts.width); }
// The blanks close_page writes before the closing tag of pages 2 to 8; page 1 uses its own filler
// of 204.
constexpr std::size_t kTrailingBlanks = 150;

using Pieces = std::vector<Piece>;
using Names = std::vector<std::string>;

// ---- values of the record being written ----

double num(const RecordContext& c, const std::string& field) { return c.declaration.number(field); }
// Text of a field of the declaration record, as opposed to the declarant's record read by
// declarant().
std::string txt(const RecordContext& c, const std::string& field) { return c.declaration.get(field).text(); }
std::string declarant(const RecordContext& c, const std::string& field) { return c.declarant.get(field).text(); }
bool blank(const std::string& text) { return rt::is_blank(text); }
// Rounds to two decimals, half away from zero. Every computed total of the record passes through
// it.
double cents(double value) { return rt::round_half_away(value, 2); }

// Adds the named declaration amounts and rounds once at the end; an empty list gives 0.
double sum(const RecordContext& c, const Names& fields) {
  double total = 0;
  for (const std::string& f : fields) total += num(c, f);
  return cents(total);
}
// Stops at the first nonzero field. The page conditions in record_390 rely on it, so a page whose
// amounts are all zero is not written.
bool any_amount(const RecordContext& c, const Names& fields) {
  for (const std::string& f : fields)
    if (num(c, f) != 0) return true;
  return false;
}
// An identifier right-aligned in nine characters with leading zeros.
std::string zero_padded_id(const std::string& id) { return rt::padl(rt::alltrim(id), 9, '0'); }
// One character, chosen by the condition: flag(true, '1', '0') gives "1".
std::string flag(bool on, char yes, char no) { return std::string(1, on ? yes : no); }

// ---- pieces ----

Piece amount(std::string field) { return amount_field(std::move(field), amount_width()); }
Piece computed(std::string name, std::function<double(const RecordContext&)> value) {
  return computed_amount(std::move(name), amount_width(), std::move(value));
}
// Characters written as they are: the value must already be converted and of the width.
Piece raw(std::string name, std::size_t width, std::function<std::string(const RecordContext&)> value) {
  return raw_text(std::move(name), width, std::move(value));
}
// A run of '0' characters of count kind, written where the record reserves boxes that carry no
// value here.
Piece zeros(std::size_t width) { return constant("CERO", BoxKind::Count, std::string(width, '0')); }
Piece count(std::string name, std::size_t width, std::function<double(const RecordContext&)> value) {
  return computed_count(std::move(name), width, std::move(value));
}
// A text of the record, converted and cut or padded to the width.
std::string as_text(const std::string& value, std::size_t width, bool name = false) {
  // With name set, record_field treats the value as alphabetic; only the natural person's surnames
  // and first name use this.
  return record_field(rt::Value(value), {.width = static_cast<int>(width), .alphabetic = name}, {});
}
void append(Pieces& to, Pieces more) {
  for (Piece& p : more) to.push_back(std::move(p));
}
Pieces amounts(const Names& fields) {
  Pieces out;
  for (const std::string& f : fields) out.push_back(amount(f));
  return out;
}
// numbered("CAJBAS", 1, 3) gives CAJBAS1, CAJBAS2, CAJBAS3; the list is empty when from is greater
// than to.
Names numbered(const std::string& stem, int from, int to) {
  Names out;
  for (int n = from; n <= to; ++n) out.push_back(stem + std::to_string(n));
  return out;
}
Names concat(std::initializer_list<Names> lists) {
  Names out;
  for (const Names& l : lists) out.insert(out.end(), l.begin(), l.end());
  return out;
}
// The blanks and the closing tag of a page.
void close_page(Pieces& pieces, int page) {
  // Every page from 2 to 8 ends with the same filler, then its own tag, e.g. page 5 gets
  // "</T39005000>".
  pieces.push_back(filler(kTrailingBlanks));
  pieces.push_back(tag("</T3900" + std::to_string(page) + "000>"));
}
// Page 2 opens with "<T39002000>" and one blank; page 1 asks for two blanks.
Pieces start_of_page(int page, std::size_t blanks = 1) {
  return {tag("<T3900" + std::to_string(page) + "000>"), filler(blanks)};
}

// ---- page 1 ----

// A piece of a block that holds its value only when the block is filled, and `empty` (blanks
// or zeros) otherwise.
using Present = std::function<bool(const RecordContext&)>;
using Text = std::function<std::string(const RecordContext&)>;
// When the block is empty the piece writes `width` copies of `empty`. When it is filled, the value
// callback alone must produce exactly `width` characters.
Piece part(std::string name, std::size_t width, Present filled, Text value, char empty = ' ') {
  return raw(std::move(name), width, [width, filled = std::move(filled), value = std::move(value), empty](const RecordContext& c) {
    return filled(c) ? value(c) : std::string(width, empty);
  });
}
Text declarant_text(std::string field, std::size_t width) {
  return [field = std::move(field), width](const RecordContext& c) { return as_text(declarant(c, field), width); };
}

// The declarant's name: a natural person's name up to its last blank in 60 and the rest (15 at
// most) in 20; any other name's first 45 characters in 80.
bool natural_person(const RecordContext& c) { return is_natural_person_id(declarant(c, "NIF")); }
std::string trimmed_name(const RecordContext& c) { return rt::alltrim(declarant(c, "NOMBRE")); }
std::size_t last_blank(const std::string& name) { return name.rfind(' '); }
// For a natural person the surnames are everything up to and including the last blank, and the
// first name is what follows it. "AAA BBB CCC" gives "AAA BBB " and "CCC". A one-word name leaves
// the surnames empty and puts the whole word in the first name.
Pieces name_pieces() {
  return {raw("APELLIDOS", 60,
              [](const RecordContext& c) {
                const std::string name = trimmed_name(c);
                // Any other declarant writes only the first 45 characters of its name, padded to
                // 60; the first-name piece then writes 20 blanks.
                if (!natural_person(c)) return as_text(rt::substr(name, 1, 45), 60);
                const std::size_t at = last_blank(name);
                return as_text(at == std::string::npos ? std::string() : name.substr(0, at + 1), 60, true);
              }),
          part("NOMBREPILA", 20, natural_person, [](const RecordContext& c) {
            const std::string name = trimmed_name(c);
            const std::size_t at = last_blank(name);
            // The first name is cut to 15 characters before it is padded to 20.
            return as_text(rt::substr(at == std::string::npos ? name : name.substr(at + 1), 1, 15), 20, true);
          })};
}

// The group of entities counts as filed whenever GRUPNUM holds text.
bool group_filed(const RecordContext& c) { return !blank(txt(c, "GRUPNUM")); }
// The group of entities: filed or not, its number, whether the parent is domiciled, the
// regime and the parent's identifier.
Pieces group_of_entities() {
  // GRUPNUM is always written, but the other pieces depend on whether the group is filed. Filed:
  // GRUPO is '1', GRUPDOMI is "01" when blank and "10" otherwise, and GRUPREGI is '2' when blank
  // and '1' otherwise. Unfiled: they read '0', "00" and '0'. GRUPNIF also needs the identifier and
  // is otherwise nine blanks.
  return {raw("GRUPO", 1, [](const RecordContext& c) { return flag(group_filed(c), '1', '0'); }),
          raw("GRUPNUM", 7, [](const RecordContext& c) { return as_text(txt(c, "GRUPNUM"), 7); }),
          part("GRUPDOMI", 2, group_filed,
               [](const RecordContext& c) { return std::string(blank(txt(c, "GRUPDOMI")) ? "01" : "10"); }, '0'),
          part("GRUPREGI", 1, group_filed,
               [](const RecordContext& c) { return flag(blank(txt(c, "GRUPREGI")), '2', '1'); }, '0'),
          part("GRUPNIF", 9, [](const RecordContext& c) { return group_filed(c) && !blank(txt(c, "GRUPNIF")); },
               [](const RecordContext& c) { return zero_padded_id(txt(c, "GRUPNIF")); })};
}

// The activity n (1..6): description in 40, key, epigraph; blanks without a description.
Pieces activity(int n) {
  const std::string field = "ACTI" + std::to_string(n);
  // Each piece unpacks the packed field again when it is written.
  const auto of = [field](const RecordContext& c) { return unpack_activity(txt(c, field)); };
  // The description alone decides. An activity with a type or epigraph but a blank description
  // writes 47 blanks: 40 + 3 + 4.
  const Present described = [of](const RecordContext& c) { return !blank(of(c).description); };
  return {part(field, 40, described, [of](const RecordContext& c) { return as_text(of(c).description, 40); }),
          part("CLAVE" + std::to_string(n), 3, described, [of](const RecordContext& c) { return activity_key(of(c).type); }),
          part("EPIGRAFE" + std::to_string(n), 4, described,
               [of](const RecordContext& c) { return activity_epigraph(of(c).epigraph); })};
}

Pieces related_entity() {
  // The identifier and the name (9 + 37) are written only when COMPLNIF is given, and the name
  // follows that same test.
  const Present given = [](const RecordContext& c) { return !blank(txt(c, "COMPLNIF")); };
  return {part("COMPLNIF", 9, given, [](const RecordContext& c) { return zero_padded_id(txt(c, "COMPLNIF")); }),
          part("COMPLRAZ", 37, given, [](const RecordContext& c) { return as_text(txt(c, "COMPLRAZ"), 37); })};
}

bool legal_person(const RecordContext& c) { return !blank(declarant(c, "JURIDICA")); }

// A natural person's representative and address (168 characters), blank without one.
Pieces natural_representative() {
  // These widths add up to 79. With the 9 of the identifier and the 80 of the name, they make the
  // 168 of this block.
  static const std::array<std::pair<const char*, std::size_t>, 10> kAddress{{{"CODIGVIA", 2},
                                                                             {"NOMBRVIA", 17},
                                                                             {"NUMERVIA", 5},
                                                                             {"ESCALVIA", 2},
                                                                             {"PISOVIA", 2},
                                                                             {"PUERTVIA", 2},
                                                                             {"TELEFONO", 9},
                                                                             {"MUNIC", 20},
                                                                             {"PROVI", 15},
                                                                             {"CODIGPOS", 5}}};
  // Only a natural person, meaning a blank JURIDICA, with a representative identifier fills the
  // block. Otherwise all 168 characters are blanks.
  const Present given = [](const RecordContext& c) { return !legal_person(c) && !blank(declarant(c, "REPRENIF")); };
  Pieces p{part("REPRENIF", 9, given, [](const RecordContext& c) { return zero_padded_id(declarant(c, "REPRENIF")); }),
           part("REPRENOM", 80, given, declarant_text("REPRENOM", 80))};
  for (const auto& [field, width] : kAddress) p.push_back(part(field, width, given, declarant_text(field, width)));
  return p;
}

// A legal person's representative of the set 1, 2 or 3 (109 characters): name, identifier,
// date of the power of attorney as day, month and four-digit year, notary.
Pieces legal_representative(int n) {
  // Set 1 reads REPRENOM, REPRENIF, REPREPOD and REPRENOT; sets 2 and 3 read the same names
  // followed by their number.
  const std::string set = n == 1 ? "" : std::to_string(n);
  const std::string name = "REPRENOM" + set, nif = "REPRENIF" + set, date = "REPREPOD" + set, notary = "REPRENOT" + set;
  // Each set is tested on its own name, so set 2 can be written while set 1 stays blank.
  const Present given = [name](const RecordContext& c) { return legal_person(c) && !blank(declarant(c, name)); };
  const auto cut_to = [](std::string field, std::size_t length, std::size_t width) {
    return [field, length, width](const RecordContext& c) {
      // The trimmed text is cut to `length` and then padded to `width`: a name is cut to 36 and
      // written in 80, a notary in 12.
      return as_text(rt::substr(rt::alltrim(declarant(c, field)), 1, length), width);
    };
  };
  const std::string suffix = "_" + std::to_string(n);
  // The four pieces take 80 + 9 + 8 + 12 = 109 characters.
  return {part("JURIDICA_NOMBRE" + suffix, 80, given, cut_to(name, 36, 80)),
          part("JURIDICA_NIF" + suffix, 9, given, [nif](const RecordContext& c) { return zero_padded_id(declarant(c, nif)); }),
          part("JURIDICA_PODER" + suffix, 8, given,
               [date](const RecordContext& c) {
                 // The dtos text, year-month-day, is reordered as day, month and four-digit year.
                 // A blank date text is returned unchanged; when the set is not given, the piece
                 // is eight zeros.
                 const std::string yyyymmdd = rt::dtos(c.declarant.get(date).date());
                 return blank(yyyymmdd) ? yyyymmdd
                                        : yyyymmdd.substr(6, 2) + yyyymmdd.substr(4, 2) + yyyymmdd.substr(0, 4);
               },
               '0'),
          part("JURIDICA_NOTARIO" + suffix, 12, given, cut_to(notary, 12, 12))};
}

// Pieces are written in exactly this order, so the order and widths fix where each box falls
// within the page's 1187 characters.
Pieces page_1() {
  Pieces p = start_of_page(1, 2);
  append(p, {declarant_nif(9)});
  append(p, name_pieces());
  append(p, {exercise_year(), filler(2),
             raw("CRITERIOCAJA", 1,
                 [](const RecordContext& c) { return flag(declarant(c, "IVA").find('C') != std::string::npos, '1', '0'); })});
  append(p, group_of_entities());
  // CONCURSO is '2' when blank and '1' otherwise. CAJA and DESTCAJA are '1' when any of their
  // amounts is nonzero and '2' otherwise. The kBoxComplementary box is '1' when NUMEROING holds
  // text, and CONCURREC is '1' when it holds text.
  append(p, {raw("CONCURSO", 1, [](const RecordContext& c) { return flag(blank(txt(c, "CONCURSO")), '2', '1'); }),
             raw("CAJA", 1,
                 [](const RecordContext& c) {
                   return flag(any_amount(c, concat({numbered("CAJBAS", 1, 3), numbered("CAJCUO", 1, 3),
                                                     {"OPECAJDEV", "BASENTCAJ", "CUOENTCAJ"}})),
                               '1', '2');
                 }),
             raw("DESTCAJA", 1,
                 [](const RecordContext& c) { return flag(any_amount(c, {"BASADQCAJ", "CUOADQCAJ"}), '1', '2'); }),
             raw(std::string(kBoxComplementary), 1,
                 [](const RecordContext& c) { return flag(blank(txt(c, "NUMEROING")), '0', '1'); }),
             raw("CONCURREC", 1, [](const RecordContext& c) { return flag(blank(txt(c, "CONCURREC")), '0', '1'); }),
             text_field("NUMEROING", 13)});
  // Six activities of 47 characters each, in the order ACTI1 to ACTI6.
  for (int n = 1; n <= kSummaryActivities; ++n) append(p, activity(n));
  p.push_back(raw("TERCEROS", 1, [](const RecordContext& c) { return flag(txt(c, "TERCEROS") == "+", '1', '0'); }));
  append(p, related_entity());
  append(p, natural_representative());
  for (int n = 1; n <= 3; ++n) append(p, legal_representative(n));
  // Page 1 closes with 204 blanks rather than kTrailingBlanks.
  append(p, {filler(204), tag("</T39001000>")});
  return p;
}

// ---- pages 2 to 4: the general regime ----

// Only the ordinary regime has lines of its own at 0 % and 5 % (0 and 5).
bool has_zero_and_five(const std::string& bases) { return bases == "ORDBAS"; }

// A rate group: base and quota at 0 %, 4 % (line 1), 5 %, 10 % (2) and 21 % (3); a group without
// lines at 0 % and 5 % writes them without figures.
Pieces rate_group(const std::string& bases, const std::string& quotas) {
  // Groups other than ORDBAS fill the 0 % and 5 % positions with 34 zeros instead of a base and a
  // quota.
  const auto own_line = [&](const std::string& line) {
    return has_zero_and_five(bases) ? amounts({bases + line, quotas + line}) : Pieces{zeros(34)};
  };
  // A group's lines are written in the order 0, 1, 5, 2, 3, not in the numeric order of the field
  // names.
  Pieces p = own_line("0");
  append(p, amounts({bases + "1", quotas + "1"}));
  append(p, own_line("5"));
  append(p, amounts({bases + "2", quotas + "2", bases + "3", quotas + "3"}));
  return p;
}
// Each entry holds the base stem at index 0 and the quota stem at index 1. Page 2 writes the first
// four groups, then the VIA line, then the last two.
const Names kRateGroups[] = {{"ORDBAS", "ORDCUO"}, {"GRUBAS", "GRUCUO"}, {"CAJBAS", "CAJCUO"},
                             {"USABAS", "USACUO"}, {"ADQBAS", "ADQCUO"}, {"ADQSEBAS", "ADQSECUO"}};
const Names kOtherAccrued = {"INVSUJBAS", "INVSUJCUO", "MODBASIVA", "MODCUOIVA",
                             "GRUBASIVA", "GRUCUOIVA", "QUIIVABAS", "QUIIVACUO"};
const Names kSurcharges = {"RECBAS1", "RECCUO1", "RECBAS2", "RECCUO2", "RECBAS3",   "RECCUO3",
                           "RECBAS4", "RECCUO4", "MODBASREC", "MODCUOREC", "QUIRECBAS", "QUIRECCUO"};

// The bases (0) or quotas (1) of the accrued lines, before the surcharges.
Names accrued(int quota) {
  // accrued(0) lists ORDBAS1..3, ORDBAS0, ORDBAS5, then GRUBAS1..3 and so on up to ADQSEBAS1..3,
  // then VIABAS1, INVSUJBAS, MODBASIVA, GRUBASIVA and QUIIVABAS. accrued(1) is the same walk over
  // the quota stems.
  Names out;
  for (const Names& g : kRateGroups) {
    const std::string& name = g[static_cast<std::size_t>(quota)];
    const Names lines = numbered(name, 1, 3);
    out.insert(out.end(), lines.begin(), lines.end());
    if (has_zero_and_five(g[0])) out.insert(out.end(), {name + "0", name + "5"});
  }
  out.push_back(quota ? "VIACUO1" : "VIABAS1");
  // kOtherAccrued alternates base and quota, so stepping by two from `quota` picks only bases (0)
  // or only quotas (1).
  for (std::size_t n = static_cast<std::size_t>(quota); n < kOtherAccrued.size(); n += 2) out.push_back(kOtherAccrued[n]);
  return out;
}
// The accrued quota plus the six surcharge quotas. It feeds both TOTALDEVENGADO and the general
// result.
double accrued_quota_with_surcharges(const RecordContext& c) {
  return cents(sum(c, accrued(1)) + sum(c, {"RECCUO1", "RECCUO2", "RECCUO3", "RECCUO4", "MODCUOREC", "QUIRECCUO"}));
}
// Every amount of page 2, used to decide whether the page is written and whether the general
// regime is present.
Names page_2_amounts() { return concat({accrued(0), accrued(1), kSurcharges}); }

Pieces page_2() {
  Pieces p = start_of_page(2);
  // Groups 0 to 3 are ORD, GRU, CAJ and USA; the VIA pair follows them, and ADQ and ADQSE come
  // after.
  for (std::size_t g = 0; g < 4; ++g) append(p, rate_group(kRateGroups[g][0], kRateGroups[g][1]));
  append(p, amounts({"VIABAS1", "VIACUO1"}));
  for (std::size_t g = 4; g < 6; ++g) append(p, rate_group(kRateGroups[g][0], kRateGroups[g][1]));
  append(p, amounts(kOtherAccrued));
  // These totals are recomputed from the stored figures rather than read from a stored total.
  p.push_back(computed("BASEDEVENGADA", [](const RecordContext& c) { return sum(c, accrued(0)); }));
  p.push_back(computed("CUOTADEVENGADA", [](const RecordContext& c) { return sum(c, accrued(1)); }));
  append(p, amounts(kSurcharges));
  p.push_back(computed("TOTALDEVENGADO", accrued_quota_with_surcharges));
  close_page(p, 2);
  return p;
}

// Nine deduction groups, written in this order on page 3.
const Names kDeductionGroups = {"INTER", "GRUPO", "INTIN", "GRUIN", "IMPOR", "IMPIN", "ADQUI", "ADQIN", "ADQSE"};
// deduction_group("INTER") gives BASINTER1, DEDINTER1 through BASINTER4, DEDINTER4, then BASINTER
// and DEDINTER: ten fields.
Names deduction_group(const std::string& group) {
  Names out;
  for (int line = 1; line <= 4; ++line) {
    out.push_back("BAS" + group + std::to_string(line));
    out.push_back("DED" + group + std::to_string(line));
  }
  out.push_back("BAS" + group);
  out.push_back("DED" + group);
  return out;
}
Names page_3_amounts() {
  Names out;
  // Nine groups of ten fields each give the page's 90 amounts, in group order.
  for (const std::string& g : kDeductionGroups) out = concat({out, deduction_group(g)});
  return out;
}

Pieces page_3() {
  Pieces p = start_of_page(3);
  append(p, amounts(page_3_amounts()));
  close_page(p, 3);
  return p;
}

const Names kOtherDeductions = {"BASAGRIC", "COMAGRIC", "NOVIGBAS",  "NOVIGCUO",  "RECTIBAS",
                                "RECTIDED", "RECGRUBAS", "RECGRUCUO", "REGINVER", "REGUPRORR"};
// Only each group's total quota DED<group> is counted, not its numbered lines, plus the quotas of
// the other deductions; their bases are left out.
double total_deductible(const RecordContext& c) {
  Names quotas;
  for (const std::string& g : kDeductionGroups) quotas.push_back("DED" + g);
  return cents(sum(c, quotas) +
               sum(c, {"COMAGRIC", "NOVIGCUO", "RECTIDED", "RECGRUCUO", "REGINVER", "REGUPRORR"}));
}

// True as soon as any amount of pages 2, 3 or 4 is nonzero.
bool general_regime_present(const RecordContext& c) {
  return any_amount(c, concat({page_2_amounts(), page_3_amounts(), kOtherDeductions}));
}
// GR: nothing when the general-regime pages are not written.
double general_result(const RecordContext& c) {
  // Zero when the general regime has no amount, so the total result then rests on the simplified
  // regime and REGU805 only.
  return general_regime_present(c) ? cents(accrued_quota_with_surcharges(c) - total_deductible(c)) : 0.0;
}

// Page 4 is written whenever the general regime is present, even if all of its own amounts are
// zero.
Pieces page_4() {
  Pieces p = start_of_page(4);
  append(p, amounts(kOtherDeductions));
  p.push_back(computed("TOTALDEDUCIR", total_deductible));
  p.push_back(computed("RESULTADOGENERAL", general_result));
  close_page(p, 4);
  return p;
}

// ---- page 5: the simplified regime ----

std::string packed_row(const RecordContext& c, int row) { return txt(c, "SIM" + std::to_string(row)); }
// The quota stored for the row, read directly rather than computed from its modules.
double row_quota(const RecordContext& c, int row) { return num(c, "SIMCUO" + std::to_string(row)); }
// The decoded row, taken from the declaration's packed field.
SimplifiedRow row_of(const RecordContext& c, int row) { return declared_simplified_row(c.declaration, row); }
// A row is written when its epigraph (module rows: first three characters) or its code (income
// rows: first two) is given.
bool code_blank(const RecordContext& c, int row) {
  // Module rows test the first three characters (the epigraph) and income rows the first two (the
  // code). A row whose test characters are blank takes no slot.
  return rt::is_blank(rt::substr(packed_row(c, row), 1, is_module_row(row) ? 3 : 2));
}

// The rows written in the slots of a kind: rows first..last whose code is given, at most `slots`.
std::vector<int> slotted_rows(const RecordContext& c, int first, int last, std::size_t slots) {
  // The scan stops once `slots` rows are found, so rows further on are never looked at.
  std::vector<int> rows;
  for (int r = first; r <= last && rows.size() < slots; ++r)
    if (!code_blank(c, r)) rows.push_back(r);
  return rows;
}

// Formatted with the 390 catalogue's amount settings, the same ones amount_width reads.
std::string amount_text(double value) { return record_field(rt::Value(value), {}, model_entry("390").amounts); }
std::string count_text(double value, std::size_t width) {
  // The value is rounded to a whole number before it is formatted, e.g. 12.5 becomes 13.
  return record_field(rt::Value(rt::round_half_away(value, 0)), {.width = static_cast<int>(width)}, {});
}

// The row written in a slot of a kind: the slot-th of rows first..last whose code is given.
std::optional<int> slot_row(const RecordContext& c, int first, int last, std::size_t slot) {
  // It asks for slot + 1 rows and takes the last one. Slot 1 is the second row whose code is
  // given, and there is none when fewer rows are given.
  const std::vector<int> rows = slotted_rows(c, first, last, slot + 1);
  return slot < rows.size() ? std::optional<int>(rows[slot]) : std::nullopt;
}

// A piece of a slot: its value from the slot's row, zeros when the slot has none.
using RowValue = std::function<std::string(const RecordContext&, int row)>;
Piece slot_piece(std::string name, std::size_t width, int first, int last, std::size_t slot, RowValue value) {
  // Captured by value, because the lambda outlives this call; the row is looked up again each time
  // the record is written.
  return raw(std::move(name), width, [=](const RecordContext& c) {
    const std::optional<int> row = slot_row(c, first, last, slot);
    return row ? value(c, *row) : std::string(width, '0');
  });
}
// Padded with blanks to kPackedRowLength, so a shorter stored row reads as blanks at the fixed
// offsets used below.
std::string packed_of(const RecordContext& c, int row) { return rt::padr(packed_row(c, row), kPackedRowLength); }

// A module activity: epigraph, seven modules (units × 100 and quota), the sum of the module
// quotas, the reduction, the amount deducted before the index, the index, the quota after it,
// the percentage, the addition, the minimum quota and the row's quota.
Pieces module_slot(std::size_t slot) {
  // Module slots draw from rows 1 to kModuleRows only.
  const auto piece = [slot](std::string name, std::size_t width, RowValue value) {
    return slot_piece(std::move(name), width, 1, kModuleRows, slot, std::move(value));
  };
  const auto amount_of = [piece](std::string name, std::function<double(const RecordContext&, const SimplifiedRow&, int)> value) {
    return piece(std::move(name), amount_width(),
                 [value](const RecordContext& c, int row) { return amount_text(value(c, row_of(c, row), row)); });
  };
  Pieces p{raw("EPIGRAFE", 4, [slot](const RecordContext& c) {
    const std::optional<int> row = slot_row(c, 1, kModuleRows, slot);
    // The epigraph comes from the first five characters of the packed row. An empty slot writes
    // four blanks here, unlike the zeros of its other pieces.
    return row ? activity_epigraph(packed_of(c, *row).substr(0, 5)) : std::string(4, ' ');
  })};
  for (std::size_t k = 0; k < 7; ++k) {
    const std::string n = std::to_string(k + 1);
    // A module without units and quota is written as zeros whatever its units would read.
    const auto none = [k](const SimplifiedRow& r) { return r.units[k] == 0 && r.amounts[k] == 0; };
    // Units are written multiplied by 100 and rounded, so 2.5 units become 250 in ten digits.
    p.push_back(piece("UNIDADES" + n, 10, [k, none](const RecordContext& c, int row) {
      const SimplifiedRow r = row_of(c, row);
      return none(r) ? std::string(10, '0') : count_text(r.units[k] * 100, 10);
    }));
    p.push_back(piece("CUOTA" + n, amount_width(), [k, none](const RecordContext& c, int row) {
      const SimplifiedRow r = row_of(c, row);
      return none(r) ? std::string(amount_width(), '0') : amount_text(r.amounts[k]);
    }));
  }
  append(p, {amount_of("SUMAMODULOS", [](const RecordContext&, const SimplifiedRow& r, int) { return r.imp(8); }),
             amount_of("REDUCCION", [](const RecordContext& c, const SimplifiedRow&, int row) {
               return num(c, "SIMREDU" + std::to_string(row));
             }),
             amount_of("DEDUCIDO", [](const RecordContext&, const SimplifiedRow& r, int) { return r.imp(9); }),
             piece("INDICE", 3, [](const RecordContext& c, int row) {
               // Five characters from offset 148 are read as a number and multiplied by 100 into
               // three digits, so 1.25 becomes 125.
               return count_text(rt::val(packed_of(c, row).substr(148, 5)) * 100, 3);
             }),
             amount_of("CUOTAINDICE", [](const RecordContext&, const SimplifiedRow& r, int) { return r.imp(10); }),
             piece("PORCENTAJE", 5, [](const RecordContext& c, int row) {
               // Two characters from offset 154 are multiplied by 100 into five digits, so 20
               // becomes 2000.
               return count_text(rt::val(packed_of(c, row).substr(154, 2)) * 100, 5);
             }),
             amount_of("INCREMENTO", [](const RecordContext&, const SimplifiedRow& r, int) { return r.imp(11); }),
             amount_of("CUOTAMINIMA", [](const RecordContext&, const SimplifiedRow& r, int) { return minimum_quota(r); }),
             amount_of("CUOTAFILA", [](const RecordContext& c, const SimplifiedRow&, int row) { return row_quota(c, row); })});
  return p;
}

// An income activity: its code, the income, the rate, the quota, the amount deducted and the
// row's quota.
Pieces income_slot(std::size_t slot) {
  const auto piece = [slot](std::string name, std::size_t width, RowValue value) {
    return slot_piece(std::move(name), width, kModuleRows + 1, kSimplifiedRows, slot, std::move(value));
  };
  // The code is trimmed and zero-filled on the left, so "7 " becomes "07".
  return {piece("ACTIVIDAD", 2,
                [](const RecordContext& c, int row) { return rt::padl(rt::alltrim(packed_of(c, row).substr(0, 2)), 2, '0'); }),
          piece("INGRESOS", amount_width(), [](const RecordContext& c, int row) { return amount_text(row_of(c, row).mod(1)); }),
          piece("TIPO", 6,
                [](const RecordContext& c, int row) { return count_text(rt::val(packed_of(c, row).substr(148, 6)) * 100000, 6); }),
          piece("CUOTADEVENGADA", amount_width(), [](const RecordContext& c, int row) { return amount_text(row_of(c, row).imp(8)); }),
          piece("DEDUCIDO", amount_width(), [](const RecordContext& c, int row) { return amount_text(row_of(c, row).imp(9)); }),
          piece("CUOTAFILA", amount_width(), [](const RecordContext& c, int row) { return amount_text(row_quota(c, row)); })};
}

const Names kSimplifiedAccrued = {"SIMDEVADQ", "SIMDEVSUJ", "SIMDEVINM"};
const Names kSimplifiedDeductible = {"SIMDEDINM", "SIMDEDREG"};

// MQ and IQ: the quotas of every module row and every income row, so that the declared result
// is the one the returns of the year added up.
double module_quotas(const RecordContext& c) { return sum(c, numbered("SIMCUO", 1, kModuleRows)); }
// The sums run over every row, so the quotas of rows beyond the slots still count in CUOTAMODULOS
// and CUOTAINGRESOS.
double income_quotas(const RecordContext& c) { return sum(c, numbered("SIMCUO", kModuleRows + 1, kSimplifiedRows)); }
// Module quotas, income quotas and the three other accrued amounts, rounded once.
double simplified_accrued(const RecordContext& c) {
  return cents(module_quotas(c) + income_quotas(c) + sum(c, kSimplifiedAccrued));
}

// Present when any row has a code, or when any of the other simplified amounts is nonzero.
bool simplified_present(const RecordContext& c) {
  return !slotted_rows(c, 1, kSimplifiedRows, kSimplifiedRows).empty() ||
         any_amount(c, concat({kSimplifiedAccrued, kSimplifiedDeductible}));
}
// Zero when the simplified regime is absent, as general_result does for the general regime.
double simplified_result(const RecordContext& c) {
  return simplified_present(c) ? cents(simplified_accrued(c) - sum(c, kSimplifiedDeductible)) : 0.0;
}

Pieces page_5() {
  Pieces p = start_of_page(5);
  // Two module slots and five income slots; further rows with a code are not written as slots.
  for (std::size_t slot = 0; slot < 2; ++slot) append(p, module_slot(slot));
  for (std::size_t slot = 0; slot < 5; ++slot) append(p, income_slot(slot));
  p.push_back(computed("CUOTAMODULOS", module_quotas));
  p.push_back(computed("CUOTAINGRESOS", income_quotas));
  append(p, amounts(kSimplifiedAccrued));
  p.push_back(computed("DEVENGADOSIMPLIFICADO", simplified_accrued));
  append(p, amounts(kSimplifiedDeductible));
  p.push_back(computed("DEDUCIBLESIMPLIFICADO", [](const RecordContext& c) { return sum(c, kSimplifiedDeductible); }));
  p.push_back(computed("RESULTADOSIMPLIFICADO", simplified_result));
  close_page(p, 5);
  return p;
}

// ---- page 6: result, year totals, volume ----

double total_result(const RecordContext& c) { return cents(general_result(c) + simplified_result(c) + num(c, "REGU805")); }
// The State-only layout applies when COECOM is exactly 100.
bool state_only(const RecordContext& c) { return num(c, "COECOM") == 100; }
template <typename F>
Piece state_only_amount(std::string name, F value) {
  // Of the paired blocks, exactly one carries values and the other writes zeros, chosen by
  // state_only.
  return computed(std::move(name), [value](const RecordContext& c) { return state_only(c) ? value(c) : 0.0; });
}
template <typename F>
Piece shared_amount(std::string name, F value) {
  return computed(std::move(name), [value](const RecordContext& c) { return state_only(c) ? 0.0 : value(c); });
}
Piece shared_percentage(const std::string& field) {
  return count(field, 5, [field](const RecordContext& c) {
    // In the shared block each percentage is written multiplied by 100 and rounded, so 62.5
    // becomes 6250.
    return state_only(c) ? 0.0 : rt::round_half_away(num(c, field) * 100, 0);
  });
}

// The State-only block's five amounts take the place of the shared block's 85 zeros, and the
// shared block's percentages and amounts that of the State-only block's 127 zeros.
Pieces result_block() {
  // Builds a reader for one declaration amount; the name pointer must stay valid, which holds for
  // the literals passed below.
  const auto field = [](const char* name) { return [name](const RecordContext& c) { return num(c, name); }; };
  Pieces p{state_only_amount("REGU805", field("REGU805")),
           state_only_amount("RESULTADO", total_result),
           state_only_amount("LIQUIADU", field("LIQUIADU")),
           state_only_amount("COMPENANT", field("COMPENANT")),
           state_only_amount(std::string(kBoxResult), [](const RecordContext& c) {
             // Total result plus LIQUIADU, minus COMPENANT.
             return cents(total_result(c) + num(c, "LIQUIADU") - num(c, "COMPENANT"));
           })};
  for (const char* f : {"COECOM", "COEALA", "COEGUI", "COEVIZ", "COENAV"}) p.push_back(shared_percentage(f));
  append(p, {shared_amount("REGU805", field("REGU805")), shared_amount("RESULTADO", total_result),
             shared_amount("RESULTCOM", field("RESULTCOM")), shared_amount("LIQUIADU", field("LIQUIADU")),
             shared_amount("COMPENCOM", field("COMPENCOM")), shared_amount("RESULTADOCOMUN", [](const RecordContext& c) {
               // RESULTCOM plus LIQUIADU, minus COMPENCOM; the total result itself is not part of
               // it.
               return cents(num(c, "RESULTCOM") + num(c, "LIQUIADU") - num(c, "COMPENCOM"));
             })});
  return p;
}

// The same test as group_filed: GRUPNUM holds text.
bool group_of_entities_filed(const RecordContext& c) { return !blank(txt(c, "GRUPNUM")); }
Pieces year_totals() {
  Pieces p;
  // The quarterly totals are zeroed when the group of entities is filed, and the two 322 amounts
  // are written only then; one zero amount sits between them.
  for (const char* f : {"INGTRIM", "DEVTRIM", "DEVTRANSP", "FINCOMP", "FINDEVO"})
    p.push_back(computed(f, [f](const RecordContext& c) { return group_of_entities_filed(c) ? 0.0 : num(c, f); }));
  p.push_back(zeros(amount_width()));
  for (const char* f : {"GRUPOS322", "GRUNEG322"})
    p.push_back(computed(f, [f](const RecordContext& c) { return group_of_entities_filed(c) ? num(c, f) : 0.0; }));
  return p;
}

// Seventeen volume fields. Only the first fifteen, up to OPEVIA, enter VOLUMEN.
const Names kVolume = {"OPEGEN", "OPECAJDEV", "OPECOM",    "OPEEXP",    "OPEEXE", "OPENOSUJ",
                       "OPEINVSUJ", "OPENOVENT", "OPESIVENT", "OPEINTGRU", "OPESIM", "OPEAGR",
                       "OPEREC", "OPEUSA",    "OPEVIA",    "OPEINM",    "OPEINV"};

Pieces page_6() {
  Pieces p = start_of_page(6);
  append(p, result_block());
  append(p, year_totals());
  append(p, amounts(kVolume));
  p.push_back(computed("VOLUMEN", [](const RecordContext& c) {
    // The first fifteen fields minus OPEINM and OPEINV, which are the last two in the list. With
    // OPEGEN 1000 and OPEINV 200 and the rest zero, the volume is 800.
    return cents(sum(c, Names(kVolume.begin(), kVolume.begin() + 15)) - num(c, "OPEINM") - num(c, "OPEINV"));
  }));
  close_page(p, 6);
  return p;
}

// ---- page 7: other operations and pro-rata activities ----

const Names kOtherOperations = {"ADQINTEXE", "ADQCOM",    "IMPEXE",    "BASIVANO",  "OPESUJ",   "ENTSUJ",
                                "SERINVSUJ", "BASENTCAJ", "CUOENTCAJ", "BASADQCAJ", "CUOADQCAJ"};
// Only five slots, though there are six activities: a sixth activity with a CNAE is not written.
constexpr std::size_t kProrataSlots = 5;

// Keeps, in ACTI order, the activities whose CNAE code is given; has_cnae treats blank and ".00"
// as none.
std::vector<Activity> prorata_activities(const RecordContext& c) {
  std::vector<Activity> out;
  for (int n = 1; n <= kSummaryActivities; ++n) {
    Activity a = unpack_activity(txt(c, "ACTI" + std::to_string(n)));
    if (has_cnae(a.cnae)) out.push_back(std::move(a));
  }
  return out;
}

// The pro-rata activity of a slot: description, CNAE, operations, deductible operations, general
// or special pro-rata and its percentage; blanks and zeros without one.
Pieces prorata_slot(std::size_t slot) {
  // The list is rebuilt for every piece. A slot past its end fills its width with `empty`.
  const auto piece = [slot](std::string name, std::size_t width, char empty, std::function<std::string(const Activity&)> value) {
    return raw(std::move(name), width, [=](const RecordContext& c) {
      const std::vector<Activity> activities = prorata_activities(c);
      return slot < activities.size() ? value(activities[slot]) : std::string(width, empty);
    });
  };
  return {piece("DESCRIPCION", 40, ' ', [](const Activity& a) { return as_text(a.description, 40); }),
          piece("CNAE", 3, ' ', [](const Activity& a) { return rt::padr(a.cnae, 3); }),
          piece("OPERACIONES", amount_width(), '0', [](const Activity& a) { return amount_text(a.operations); }),
          piece("DEDUCIBLES", amount_width(), '0', [](const Activity& a) { return amount_text(a.deductible); }),
          piece("PRORRATA", 1, ' ', [](const Activity& a) { return flag(a.prorata == "G", 'G', 'E'); }),
          piece("PORCENTAJE", 5, '0', [](const Activity& a) { return count_text(a.percentage * 100, 5); })};
}

Pieces page_7() {
  Pieces p = start_of_page(7);
  append(p, amounts(kOtherOperations));
  for (std::size_t slot = 0; slot < kProrataSlots; ++slot) append(p, prorata_slot(slot));
  close_page(p, 7);
  return p;
}

// ---- page 8: special sectors ----

const Names kSectorLines = {"INTER", "INTIN", "IMPOR", "IMPIN", "ADQUI", "ADQIN", "AGRIC"};
// Seven line quotas plus RECTI and REGUL: nine quotas per sector.
Names sector_quotas(int s) {
  Names out;
  for (const std::string& l : kSectorLines) out.push_back("CD" + std::to_string(s) + "_" + l);
  out.push_back("CD" + std::to_string(s) + "_RECTI");
  out.push_back("CD" + std::to_string(s) + "_REGUL");
  return out;
}
// The three sectors' bases and quotas, used only for the page 8 test.
Names sector_amounts() {
  Names out;
  for (int s = 1; s <= 3; ++s) {
    for (const std::string& l : kSectorLines) out.push_back("BD" + std::to_string(s) + "_" + l);
    out = concat({out, sector_quotas(s)});
  }
  return out;
}

Pieces page_8() {
  Pieces p = start_of_page(8);
  for (int s = 1; s <= 3; ++s) {
    const std::string n = std::to_string(s);
    // Per line, a base followed by its quota; then one zero amount, RECTI, REGUL, and the sector
    // total, which is the sum of its nine quotas.
    for (const std::string& l : kSectorLines) append(p, amounts({"BD" + n + "_" + l, "CD" + n + "_" + l}));
    p.push_back(zeros(amount_width()));
    append(p, amounts({"CD" + n + "_RECTI", "CD" + n + "_REGUL"}));
    p.push_back(computed("SECTOR" + n, [s](const RecordContext& c) { return sum(c, sector_quotas(s)); }));
  }
  close_page(p, 8);
  return p;
}

}  // namespace

// The layout is built once, on the first call, and kept. Pages 1 and 6 are always written. Pages 2
// and 3 need the general regime and an amount of their own, while page 4 needs only the general
// regime.
const RecordLayout* record_390() {
  static const RecordLayout record = checked(
      {"390",
       std::string(kLayoutVersion),
       {Page{1187, page_1()},
        Page{1619, page_2(),
             [](const RecordContext& c) { return general_regime_present(c) && any_amount(c, page_2_amounts()); }},
        Page{1704, page_3(),
             [](const RecordContext& c) { return general_regime_present(c) && any_amount(c, page_3_amounts()); }},
        Page{378, page_4(), general_regime_present},
        Page{1364, page_5(), simplified_present},
        Page{828, page_6()},
        Page{776, page_7(),
             [](const RecordContext& c) { return any_amount(c, kOtherOperations) || !prorata_activities(c).empty(); }},
        Page{1092, page_8(), [](const RecordContext& c) { return any_amount(c, sector_amounts()); }}}});
  return &record;
}

// Writes the 390 record using the single shared layout.
void IP3901() { write_model_record(*record_390()); }

}  // namespace taxelia
