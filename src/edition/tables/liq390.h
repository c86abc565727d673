#pragma once
// LIQ390: the annual VAT summary 390, one record per declarant and year, filled by adding up
// the year's 303 returns and completed on its entry screens.
#include <string>
#include <vector>

#include "edition/tables/field_kinds.h"

namespace taxelia::tables {

inline std::vector<rt::FieldSpec> liq390() {
  std::vector<rt::FieldSpec> fields = {
      text("PERIODO", 4),
      text("MODELO", 3),
      number("EMPRESA", 3),
      text("ESTADO", 2),
      text("CARACTER", 2),
      // Six packed activities of 59 characters: description, type code, epigraph, pro-rata
      // type and percentage, CNAE, total operations, operations with right to deduct.
      text("ACTI1", 59),
      text("ACTI2", 59),
      text("ACTI3", 59),
      text("ACTI4", 59),
      text("ACTI5", 59),
      text("ACTI6", 59),
      // Cover: flags "+" or blank, group of entities, related entity, earlier return.
      text("TERCEROS", 1),
      text("CONCURSO", 1),
      text("CONCURREC", 1),
      text("GRUPNUM", 7),
      text("GRUPDOMI", 1),
      text("GRUPREGI", 1),
      text("GRUPNIF", 9),
      text("COMPLNIF", 9),
      text("COMPLRAZ", 37),
      text("NUMEROING", 13),
      // Accrued: ordinary regime, intra-group, cash criterion and used goods at the 4 %, 10 %
      // and 21 % lines (1, 2 and 3), the ordinary regime also at 0 % and 5 % (lines 0 and 5),
      // travel agencies, intra-Community acquisitions of goods and services.
      amount("ORDBAS1"),
      amount("ORDCUO1"),
      amount("ORDBAS2"),
      amount("ORDCUO2"),
      amount("ORDBAS3"),
      amount("ORDCUO3"),
      amount("ORDBAS0"),
      amount("ORDCUO0"),
      amount("ORDBAS5"),
      amount("ORDCUO5"),
      amount("GRUBAS1"),
      amount("GRUCUO1"),
      amount("GRUBAS2"),
      amount("GRUCUO2"),
      amount("GRUBAS3"),
      amount("GRUCUO3"),
      amount("CAJBAS1"),
      amount("CAJCUO1"),
      amount("CAJBAS2"),
      amount("CAJCUO2"),
      amount("CAJBAS3"),
      amount("CAJCUO3"),
      amount("USABAS1"),
      amount("USACUO1"),
      amount("USABAS2"),
      amount("USACUO2"),
      amount("USABAS3"),
      amount("USACUO3"),
      amount("VIABAS1"),
      amount("VIACUO1"),
      amount("ADQBAS1"),
      amount("ADQCUO1"),
      amount("ADQBAS2"),
      amount("ADQCUO2"),
      amount("ADQBAS3"),
      amount("ADQCUO3"),
      amount("ADQSEBAS1"),
      amount("ADQSECUO1"),
      amount("ADQSEBAS2"),
      amount("ADQSECUO2"),
      amount("ADQSEBAS3"),
      amount("ADQSECUO3"),
      // Reverse charge; modifications; the same intra-group and on insolvency.
      amount("INVSUJBAS"),
      amount("INVSUJCUO"),
      amount("MODBASIVA"),
      amount("MODCUOIVA"),
      amount("GRUBASIVA"),
      amount("GRUCUOIVA"),
      amount("QUIIVABAS"),
      amount("QUIIVACUO"),
      // Equivalence surcharge at 0.5 %, 1.4 %, 5.2 % and 1.75 %, modifications.
      amount("RECBAS1"),
      amount("RECCUO1"),
      amount("RECBAS2"),
      amount("RECCUO2"),
      amount("RECBAS3"),
      amount("RECCUO3"),
      amount("RECBAS4"),
      amount("RECCUO4"),
      amount("MODBASREC"),
      amount("MODCUOREC"),
      amount("QUIRECBAS"),
      amount("QUIRECCUO"),
  };
  const auto add = [&fields](std::initializer_list<rt::FieldSpec> more) { fields.insert(fields.end(), more); };

  // Deductible: nine groups (domestic current purchases, intra-group current purchases,
  // domestic investment goods, intra-group investment goods, imports of current and of
  // investment goods, intra-Community acquisitions of current goods, of investment goods,
  // of services), each with four lines of base and deductible quota and the group's totals.
  for (const std::string group : {"INTER", "GRUPO", "INTIN", "GRUIN", "IMPOR", "IMPIN", "ADQUI", "ADQIN", "ADQSE"}) {
    for (const char line : {'1', '2', '3', '4'}) add({amount("BAS" + group + line), amount("DED" + group + line)});
    add({amount("BAS" + group), amount("DED" + group)});
  }
  add({
      amount("BASAGRIC"),  // compensations of the agriculture regime
      amount("COMAGRIC"),
      amount("NOVIGBAS"),
      amount("NOVIGCUO"),
      amount("RECTIBAS"),  // rectification of deductions, and the same intra-group
      amount("RECTIDED"),
      amount("RECGRUBAS"),
      amount("RECGRUCUO"),
      amount("REGINVER"),  // regularisation of investment goods
      amount("REGUPRORR"), // regularisation by the definitive pro-rata
  });
  add_simplified_regime_rows(fields);  // simplified regime, as in the 303
  add({
      amount("SIMREDU1"),
      amount("SIMREDU2"),
      amount("SIMREDU3"),
      amount("SIMDEVADQ"),
      amount("SIMDEVSUJ"),
      amount("SIMDEVINM"),
      amount("SIMDEDINM"),
      amount("SIMDEDREG"),
      // Result, and its shares among Álava, Gipuzkoa, Bizkaia, Navarre and the common
      // territory.
      amount("REGU805"),
      amount("LIQUIADU"),
      amount("COMPENANT"),
      number("COEALA", 6, 2),
      number("COEGUI", 6, 2),
      number("COEVIZ", 6, 2),
      number("COENAV", 6, 2),
      number("COECOM", 6, 2),
      amount("RESULTCOM"),
      amount("COMPENCOM"),
      // Year totals: paid, refunds requested, refunds for means of transport, last period's
      // result to compensate and to refund; results of the group's returns.
      amount("INGTRIM"),
      amount("DEVTRIM"),
      amount("DEVTRANSP"),
      amount("FINCOMP"),
      amount("FINDEVO"),
      amount("GRUPOS322"),
      amount("GRUNEG322"),
      // Volume of operations.
      amount("OPEGEN"),
      amount("OPECAJDEV"),
      amount("OPECOM"),
      amount("OPEEXP"),
      amount("OPEEXE"),
      amount("OPENOSUJ"),
      amount("OPEINVSUJ"),
      amount("OPENOVENT"),
      amount("OPESIVENT"),
      amount("OPEINTGRU"),
      amount("OPESIM"),
      amount("OPEAGR"),
      amount("OPEREC"),
      amount("OPEUSA"),
      amount("OPEVIA"),
      amount("OPEINM"),
      amount("OPEINV"),
      // Other operations, and the cash-accounting criterion.
      amount("ADQINTEXE"),
      amount("ADQCOM"),
      amount("IMPEXE"),
      amount("BASIVANO"),
      amount("OPESUJ"),
      amount("ENTSUJ"),
      amount("SERINVSUJ"),
      amount("BASENTCAJ"),
      amount("CUOENTCAJ"),
      amount("BASADQCAJ"),
      amount("CUOADQCAJ"),
  });
  // Deductions of up to three differentiated sectors: bases (BD) and quotas (CD) of the
  // deductible lines, and the sector's rectification and regularisation quotas.
  for (const char sector : {'1', '2', '3'}) {
    const std::string bd = std::string("BD") + sector + "_";
    const std::string cd = std::string("CD") + sector + "_";
    for (const std::string line : {"INTER", "INTIN", "IMPOR", "IMPIN", "ADQUI", "ADQIN", "AGRIC"}) add({amount(bd + line)});
    for (const std::string line : {"INTER", "INTIN", "IMPOR", "IMPIN", "ADQUI", "ADQIN", "AGRIC", "RECTI", "REGUL"})
      add({amount(cd + line)});
  }
  add({
      amount("INGCOMPLE"),
      text("CODIGOELE", 16),
      text("BANCO", 22),
  });
  // Kept at zero. They complete the 329 fields by which the start of a new edition tells
  // this structure from an older one; a table with fewer is set aside, not migrated.
  for (int spare = 1; fields.size() < 329; ++spare) add({amount("RESERVA" + std::to_string(spare))});
  return fields;
}

}  // namespace taxelia::tables
