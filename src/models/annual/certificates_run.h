#pragma once
// What the payee and the landlord certificates have in common: the dialog (declarant and
// recipient limits, certificate type, counts, maximum, last question), the loop over the
// selected declarants up to the maximum, and the output of the pages.
//
// Globals: MRENTAINI, MRENTAFIN (declarant limits, kept from earlier use of the print menu),
// MPERCEINI, MPERCEFIN (payee or landlord limits), MTIPOIMPRE (certificate type), MCANTIDAD
// (maximum of declarants), MCANTIDEC (declarants printed), MSUMHOJA (certificates printed for
// the current declarant), MNUMERO and MNOMBRE (the declarant printing).
#include <string>
#include <string_view>
#include <vector>

#include "models/annual/certificates_page.h"

namespace taxelia {

// A declarant of the selection and the certificates it gets.
struct DeclarantCertificates {
  int declarant;
  int certificates;
};

// Where the certificates go: the printer (the listings' print command), or, when the settings
// send listings to a file, a text file shown in the viewer at the end.
//
// On a raw printer (continuous forms) the first certificate of a run is preceded by the
// alignment test: the page
// length (ESC "C" and one byte), the declarant's number at the top left and a "." at column 50
// of the next line, handed to the printer at once, and "¿ CORRECTO ?" until the operator
// answers "+". Every later page starts with the declarant's number alone.
class CertificateOutput {
 public:
  explicit CertificateOutput(std::string_view file_name) : file_name_(file_name) {}
  // False, after telling the operator why, when the file cannot be created.
  bool open();
  // Starts the page of a certificate of `lines` lines for the declarant MNUMERO; false when the
  // operator stopped the run while the printer was not ready.
  bool start(int lines, CertificatePage& page);
  // Prints the page from its third line on and ends it.
  void finish(const CertificatePage& page);
  // Hands the printed pages to the print command, or closes the file and shows it.
  void close();

 private:
  bool alignment_test(int lines);

  std::string file_name_;
  int lines_ = 0;
  bool aligned_ = false;  // the operator confirmed the alignment test (MAJUSTE "+")
};

// One kind of certificate, as the common dialog runs it.
struct CertificateDialog {
  std::string_view caption;    // row 3 (UTF-8)
  std::string_view type_help;  // the message row while the type is asked (UTF-8)
  std::string_view types;      // the certificate types, "0".."n"
  const char* file_name;       // the text file when listings go to a file
  // Asks what the type leaves open (the payees' income keys), MTIPOIMPRE set; false on Esc.
  bool (*after_type)() = nullptr;
  // Before the limits are asked again after "+" at the last question.
  void (*review)() = nullptr;
  // The declarants within the limits that get at least one certificate, in number order.
  std::vector<DeclarantCertificates> (*select)() = nullptr;
  // Prints the certificates of the declarant MNUMERO (the declarant register on it), adding 1 to
  // MSUMHOJA for each; false when the operator stopped the run.
  bool (*print)(CertificateOutput& output) = nullptr;
};

// The dialog and the print loop of one kind of certificate.
void run_certificates(const CertificateDialog& dialog);

// Reads the dialog's fields defined with F_GET; false when the operator gave up with Esc.
bool read_fields();

// The page of a certificate of the type MTIPOIMPRE, in lines: the configured page length
// (MLONG) on plain paper, otherwise the continuous form's.
int page_lines(int form_lines);

}  // namespace taxelia
