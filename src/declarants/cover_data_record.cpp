#include "declarants/cover_data_record.h"

#include <cstddef>
#include <string>

#include "runtime/text/strings.h"
#include "runtime/value/variables.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

// Fields edited through a working copy of the same name with M in front.
constexpr const char* kPlainFields[] = {
    "DELEG",   "ADMIN",    "CODIGADM", "NOMBRE", "JURIDICA", "LETRAS",   "CODIGVIA", "NOMBRVIA", "NUMERVIA", "ESCALVIA",
    "PISOVIA", "PUERTVIA", "TELEFONO", "MUNIC",  "PROVI",    "CODIGPOS", "CNAE",     "REPRECAR", "IBAN"};

// The account BANCO as the screen edits it, part after part.
struct AccountPart {
  const char* var;
  std::size_t width;
};
constexpr AccountPart kAccountParts[] = {{"MBANCO1", 4}, {"MBANCO2", 4}, {"MBANCO3", 2}, {"MBANCO4", 10}};

// The repeated lines, read and written by field position: a list per field of the line.
struct RepeatedLines {
  std::size_t first_pos;  // position of the first field of line 1
  int count;              // lines
  const char* lists[4];   // one list per field of a line, in field order
  std::size_t width;      // fields per line
};
constexpr RepeatedLines kLines[] = {
    {20, kRepresentatives, {"A_REPRENIF", "A_REPRENOM", "A_REPREPOD", "A_REPRENOT"}, 4},
    {32, kActivities, {"A_ACTI", "A_ACTICLA", "A_ACTIEPI", nullptr}, 3},
};

constexpr std::size_t kTaxIdWidth = 9;

std::string working_name(const char* field) { return std::string("M") + field; }

std::string tax_id_for_screen(const std::string& stored) {
  const std::string id = rt::alltrim(stored);
  return id.empty() ? std::string(kTaxIdWidth, ' ') : rt::padl(id, kTaxIdWidth, '0');
}

std::size_t position(const RepeatedLines& lines, int line, std::size_t field) {
  return lines.first_pos + static_cast<std::size_t>(line - 1) * lines.width + field;
}

}  // namespace

void load_cover_data(const rt::Table& declarants) {
  for (const char* field : kPlainFields) vars().declare(working_name(field), declarants.get(field));
  vars().declare("MDECLANIF", tax_id_for_screen(declarants.get("NIF").text()));

  const std::string account = declarants.get("BANCO").text();
  std::size_t start = 1;
  for (const auto& part : kAccountParts) {
    vars().declare(part.var, rt::padr(rt::substr(account, start, part.width), part.width));
    start += part.width;
  }

  for (const auto& lines : kLines) {
    for (std::size_t field = 0; field < lines.width; ++field) {
      rt::List values;
      for (int line = 1; line <= lines.count; ++line) values.push_back(declarants.get(position(lines, line, field)));
      vars().declare(lines.lists[field], std::move(values));
    }
  }
  rt::List& ids = vars().ref("A_REPRENIF").list();
  for (rt::Value& id : ids) id = tax_id_for_screen(id.text());
}

void store_cover_data(rt::Table& declarants) {
  std::string record(declarants.record());
  for (const char* field : kPlainFields) declarants.fill(record, field, vars().get(working_name(field)));
  declarants.fill(record, "NIF", vars().get("MDECLANIF"));

  std::string account;
  for (const auto& part : kAccountParts) account += rt::padr(vars().text(part.var), part.width);
  declarants.fill(record, "BANCO", account);

  for (const auto& lines : kLines) {
    for (std::size_t field = 0; field < lines.width; ++field) {
      const rt::List& values = vars().get(lines.lists[field]).list();
      for (int line = 1; line <= lines.count; ++line)
        declarants.fill(record, position(lines, line, field), values[static_cast<std::size_t>(line - 1)]);
    }
  }
  declarants.write_record(record);
}

}  // namespace taxelia
