#pragma once
// LIQEMPRE: the register of declarants, one record per client of the office. It also holds the
// state of the declarant's model 190 and the mark that reserves the declarant for a
// workstation.
#include <vector>

#include "edition/tables/field_kinds.h"

namespace taxelia::tables {

inline std::vector<rt::FieldSpec> liqempre() {
  return {
      number("NUMERO", 3),
      text("NOMBRE", 35),
      text("NIF", 9),
      text("JURIDICA", 1),   // "+" legal person, blank natural person
      text("LETRAS", 4),     // the four letters of the fiscal label, for internet filing
      text("DELEG", 20),     // tax office delegation
      text("ADMIN", 20),     // tax administration
      text("CODIGADM", 5),   // administration code
      text("CODIGVIA", 2),   // street type
      text("NOMBRVIA", 30),
      text("NUMERVIA", 3),
      text("ESCALVIA", 2),
      text("PISOVIA", 2),
      text("PUERTVIA", 2),
      text("TELEFONO", 10),
      text("MUNIC", 25),
      text("PROVI", 20),
      text("CODIGPOS", 5),
      text("CNAE", 4),
      // Fields 20 to 37 are read and written by position: three representatives (tax
      // identifier, name, date of the power of attorney, notary), then two activities
      // (description, key 1..4, tax epigraph).
      text("REPRENIF", 9),
      text("REPRENOM", 35),
      date("REPREPOD"),
      text("REPRENOT", 15),
      text("REPRENIF2", 9),
      text("REPRENOM2", 35),
      date("REPREPOD2"),
      text("REPRENOT2", 15),
      text("REPRENIF3", 9),
      text("REPRENOM3", 35),
      date("REPREPOD3"),
      text("REPRENOT3", 15),
      text("ACTIV1", 25),
      text("ACTIVCLA1", 1),
      text("ACTIVEPI1", 6),
      text("ACTIV2", 25),
      text("ACTIVCLA2", 1),
      text("ACTIVEPI2", 6),
      text("REPRECAR", 15),   // capacity in which the representative acts
      text("BANCO", 20),      // entity, office, control digits, account number
      text("IBAN", 2),        // the IBAN check digits; the country "ES" is implied
      // Obligation letters, in alphabetical order: the returns the declarant files.
      text("RETENCION", 6),   // A..F: 111, 115, 123, quarterly or monthly
      text("FRACCIONA", 2),   // A 130, B 131
      text("IVA", 8),         // A..D: variant of the 303; E..H: period and exemption marks
      text("SOCIEDAD", 1),    // A 202
      text("ESTADO", 2),      // state of the model-190 summary
      text("CARACTER", 2),    // "R " reserved by a workstation, "I " in the print batch
      // Kept blank. They complete the 51 fields by which the start of a new edition tells
      // this structure from an older one of 50 fields or fewer.
      text("RESERVA1", 20),
      text("RESERVA2", 20),
      text("RESERVA3", 20),
      text("RESERVA4", 20),
      text("RESERVA5", 20),
  };
}

}  // namespace taxelia::tables
