#pragma once
// Producing one finished declaration at once, from its finishing question, and showing the
// conversion errors the plain-paper printing left for the declarant.
namespace taxelia {

// Writes the declaration current (and locked) in the selected area as the internet file of the
// tax agency's folders, \AEAT\<model>\<model><period>.<nnn>, after explaining where it goes and
// asking "¿ PREPARAR ?", and then asks whether to mark it printed ("+ ") or leave it pending
// ("- "). A file that cannot be written is reported and the declaration stays pending, without
// the marking question. Models without an internet file of their own yet are told so.
void IMPDIREC();

// Option 9 of the declaration menu: the error files .\PDF\<model>ERROR.<nnn> of the plain-paper
// models, one after the other in the read-only viewer, or a message when there are none.
void VISUAERR();

}  // namespace taxelia
