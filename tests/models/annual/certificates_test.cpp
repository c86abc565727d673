// The withholding certificates of print option 4: the bytes the print command gets for the
// payees' and the landlords' certificates on plain paper and on the continuous forms, which
// declarants and recipients are selected, and the output to a file shown in the viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "listings/listing_fixture.h"
#include "models/annual/certificates.h"
#include "runtime/keys/keys.h"
#include "runtime/printer/printer.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "shell/table_set.h"

namespace taxelia::testing {
namespace {

// An income line of a payee.
struct Line {
  const char* key;
  int subkey;
  double money, withheld, in_kind = 0, on_account = 0, passed_on = 0;
  int year = 0;
};

// A landlord's rent and withholdings, in money and in kind, with their accrual years.
struct Rent {
  double money, in_kind, withheld, kind_withheld;
  int money_year = 0, kind_year = 0;
};

class CertificatesTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    vars().set("MMEMIMPWIN", "-");  // to the printer, raw: CP850 and the control codes
    rt::printer().set_raw(true);
    vars().set("MRENTAINI", 0);
    vars().set("MRENTAFIN", 999);
    vars().set("MFECHA", rt::make_date(2023, 2, 28));
    open_in_area(4, "LIQPERCE", "PERCE");
    open_in_area(6, "LIQRETRI", "RETRI");
  }

  static void put_all(rt::Table& t, std::initializer_list<std::pair<const char*, rt::Value>> fields) {
    for (const auto& [name, value] : fields) t.put(name, value);
  }

  // A declarant with its address; state190 is the state of its payee summary.
  static void declarant(int number, const std::string& state190 = "+ ", const std::string& representative = "") {
    add_declarant_with(number, "TALLERES " + std::to_string(number) + " SL", {.retencion = "AC"}, state190);
    rt::Table& t = table("EMPRESAS");
    t.seek(rt::Value(number));
    t.lock_record();
    put_all(t, {{"NIF", rt::Value("B12345674")},
                {"CODIGVIA", rt::Value("CL")},
                {"NOMBRVIA", rt::Value("MAYOR")},
                {"NUMERVIA", rt::Value("7")},
                {"PISOVIA", rt::Value("2")},
                {"TELEFONO", rt::Value("912345678")},
                {"CODIGPOS", rt::Value("28001")},
                {"MUNIC", rt::Value("MADRID")},
                {"PROVI", rt::Value("MADRID")},
                {"REPRENOM", rt::Value(representative)},
                {"REPRECAR", rt::Value("ADMINISTRADOR")}});
    t.unlock();
  }

  // A payee with its address and the figures its certificate takes.
  static void payee(int declarant, int number, std::initializer_list<std::pair<const char*, rt::Value>> figures = {}) {
    add_numbered("PERCE", declarant, number, "GARCIA LOPEZ ANA");
    rt::Table& t = table("PERCE");
    t.lock_record();
    put_all(t, {{"NIF", rt::Value("12345678Z")},
                {"CODIGVIA", rt::Value("AV")},
                {"NOMBRVIA", rt::Value("DEL PARQUE")},
                {"NUMERVIA", rt::Value("12")},
                {"CODIGPOS", rt::Value("28004")},
                {"MUNIC", rt::Value("MADRID")}});
    put_all(t, figures);
    t.unlock();
  }

  static void line(int declarant, int payee, const Line& l) {
    rt::Table& t = table("RETRI");
    ASSERT_TRUE(t.append_blank());
    put_all(t, {{"NUMEMPRE", rt::Value(declarant)},
                {"NUMPERCE", rt::Value(payee)},
                {"CLAVE", rt::Value(l.key)},
                {"SUBCLAVE", rt::Value(l.subkey)},
                {"RETRIBUCI", rt::Value(l.money)},
                {"RETENCION", rt::Value(l.withheld)},
                {"ESPECIE", rt::Value(l.in_kind)},
                {"INGRESO", rt::Value(l.on_account)},
                {"REPERCUT", rt::Value(l.passed_on)},
                {"EJERCICIO", rt::Value(l.year)}});
    t.unlock();
  }

  // Deletes every record of a table, so that the next case starts afresh.
  static void clear(std::string_view alias) {
    rt::Table& t = table(alias);
    for (t.go_top(); !t.eof(); t.go_top()) {
      ASSERT_TRUE(t.lock_record());
      t.delete_record();
      t.unlock();
    }
  }

  // The landlords' table in area 6, where the payees' lines were.
  static void open_landlords() { open_in_area(6, "LIQARREN", "ARREN"); }

  static void landlord(int declarant, int number, const Rent& r) {
    add_numbered("ARREN", declarant, number, "RUIZ PEREZ JUAN");
    rt::Table& t = table("ARREN");
    t.lock_record();
    put_all(t, {{"NIF", rt::Value("87654321X")},
                {"CODIGVIA", rt::Value("PZ")},
                {"NOMBRVIA", rt::Value(rt::cp("ESPAÑA"))},
                {"NUMERVIA", rt::Value("3")},
                {"CODIGPOS", rt::Value("41001")},
                {"MUNIC", rt::Value("SEVILLA")},
                {"RENDIDIN", rt::Value(r.money)},
                {"RENDIESP", rt::Value(r.in_kind)},
                {"RETENDIN", rt::Value(r.withheld)},
                {"RETENESP", rt::Value(r.kind_withheld)},
                {"EJERCDIN", rt::Value(r.money_year)},
                {"EJERCESP", rt::Value(r.kind_year)}});
    t.unlock();
  }

  // Prints every certificate of the type: limits accepted, the type, its keys accepted, the
  // maximum accepted, printed, the alignment test confirmed.
  void print(void (*certificates)(), char type) {
    keys("||||");
    keys(std::string(1, type));
    if (certificates == IMPRCERT && type == '0') keys("|");
    keys("||+");
    certificates();
  }

  // The bytes of a page: its lines by row (UTF-8), CR LF from line to line, FF CR at its end.
  static std::string page(const std::map<int, std::string>& rows) {
    std::string bytes;
    int at = 1;
    for (const auto& [r, text] : rows) {
      for (; at < r; ++at) bytes += "\r\n";
      bytes += rt::cp(text);
    }
    return bytes + "\f\r";
  }
  // The first page of a run: the page length and the alignment test's lines before the page's.
  static std::string first_page(char length, std::map<int, std::string> rows) {
    rows.try_emplace(1, "    1");  // declarant 1 unless the page says otherwise
    rows[2] = at(49, ".");
    return std::string("\x1B" "C") + length + page(rows);
  }

  // The heading of the work and activities forms for payee `number` of declarant 1, with the
  // place and date and the signer on their rows.
  static std::map<int, std::string> form_heading(const char* number, int date_row, int signer_row) {
    return {{1, "    1"},
            {5, at(1, number)},
            {6, at(70, "2022")},
            {10, "   12345678Z      GARCIA LOPEZ ANA"},
            {14, "   B12345674      TALLERES 1 SL"},
            {16, "       CL MAYOR                               7       2      912345678"},
            {17, "       MADRID                            MADRID                     28001"},
            {date_row, "     MADRID                 28     febrero         2023"},
            {signer_row, "           TALLERES 1 SL"}};
  }

  static std::map<int, std::string> with(std::map<int, std::string> rows, const std::map<int, std::string>& more) {
    rows.insert(more.begin(), more.end());
    return rows;
  }
};

// Two key-A lines get the incapacity amounts once, as the summary declares them; arrears of an
// earlier year have their own row, and a refund shows its amount with the sign reversed; prizes
// go in their own boxes.
TEST_F(CertificatesTest, WorkIncomeAndPrizesFormAgreesWithTheSummary) {
  declarant(1);
  payee(1, 1, {{"ILTRETRI", rt::Value(300.0)}, {"ILTRETEN", rt::Value(30.0)}, {"ILTESPEC", rt::Value(10.0)}});
  line(1, 1, {"A", 1, 1000, 150});
  line(1, 1, {"A", 2, 500, 50, 20, 5});
  payee(1, 2);
  line(1, 2, {"A", 1, -100, 0, 0, 0, 0, 2021});
  line(1, 2, {"A", 1, 400, 60, 0, 0, 0, 2020});
  payee(1, 3);
  line(1, 3, {"K", 1, 600, 120});
  print(IMPRCERT, '1');
  const std::map<int, std::string> work_zeros = {{27, at(69, "0.00")}, {29, at(69, "0.00")}, {31, at(69, "0.00")},
                                                 {48, at(69, "0.00")}, {49, at(69, "0.00")}};
  const std::string expected =
      first_page('H', with(form_heading("   1", 59, 66),
                           with(work_zeros, {{23, at(52, "230.00       1,800.00")},
                                             {25, at(39, "30.00          5.00           0.00")}}))) +
      page(with(form_heading("   2", 59, 66),
                with(work_zeros, {{23, at(54, "0.00           0.00")},
                                  {25, at(40, "0.00          0.00           0.00")},
                                  {36, at(41, "2020        60.00         400.00")},
                                  {43, at(56, "2021       100.00")}}))) +
      page(with(form_heading("   3", 59, 66),
                {{52, at(52, "120.00         600.00")}, {54, at(40, "0.00          0.00           0.00")}}));
  EXPECT_EQ(printed(), expected);
}

// The activities form takes keys G, H and I only, so group 6 (key J) adds nothing to the boxes
// it shares with group 5.
TEST_F(CertificatesTest, ActivitiesFormPrintsGroupsFiveAndSixTogether) {
  declarant(1);
  payee(1, 1);
  line(1, 1, {"G", 1, 2000, 300, 100, 15, 5});
  line(1, 1, {"I", 1, 700, 105});
  line(1, 1, {"J", 0, 900, 216});
  print(IMPRCERT, '2');
  EXPECT_EQ(printed(), first_page('B', with(form_heading("   1", 51, 60),
                                            {{22, at(52, "300.00       2,000.00")},
                                             {25, at(38, "100.00         15.00           5.00")},
                                             {43, at(52, "105.00         700.00")},
                                             {46, at(40, "0.00          0.00           0.00")}})));
}

// A payee with only a key-L line gets the work income part with zero amounts and its exempt
// income as allowances; the plain paper carries the certificate's wording.
TEST_F(CertificatesTest, PlainPaperCertificateOfAnExemptIncomePayee) {
  declarant(1);
  payee(1, 2);
  line(1, 2, {"L", 1, 80, 0});
  print(IMPRCERT, '0');
  const std::string zero = at(72, "0.00");
  EXPECT_EQ(printed(),
            first_page(72, {{3, "    2"},
                            {4, " CERTIFICADO DE RETENCIONES E INGRESOS A CUENTA DEL IMPUESTO SOBRE LA RENTA"},
                            {5, " DE LAS PERSONAS FÍSICAS"},
                            {7, " Rendimientos del trabajo, actividades económicas y premios Ejercicio 2022"},
                            {8, " DATOS DEL PERCEPTOR"},
                            {9, "             N.I.F.     Apellidos y nombre o razón social"},
                            {10, "             12345678Z  GARCIA LOPEZ ANA"},
                            {11, "             Vía      Nombre de la vía y número"},
                            {12, "             AV       DEL PARQUE 12"},
                            {13, "             C.Postal y municipio"},
                            {14, "             28004  MADRID"},
                            {15, " DATOS DEL PAGADOR"},
                            {16, "             N.I.F.     Apellidos y nombre o razón social"},
                            {17, "             B12345674  TALLERES 1 SL"},
                            {18, "             Vía Domicilio                                    Teléfono"},
                            {19, "             CL MAYOR 7 2                                     912345678"},
                            {20, "             C.Postal y municipio                   Provincia"},
                            {21, "             28001  MADRID                          MADRID"},
                            {23, " RENDIMIENTOS DEL TRABAJO"},
                            {24, "  Dinerarias                                        Retenciones      Importe"},
                            {25, at(59, "0.00         0.00")},
                            {26, "  En especie                            Valoración  Ingr.a cta. Ing.cta.rep."},
                            {27, at(46, "0.00         0.00         0.00")},
                            {28, "  Aportaciones del perceptor a planes de pensiones"},
                            {29, zero},
                            {30, "  Reducciones aplicadas"},
                            {31, zero},
                            {32, "  Gastos deducibles"},
                            {33, zero},
                            {34, "  Dietas y asignaciones para gastos de viaje exentas"},
                            {35, at(71, "80.00")},
                            {36, "  Otras rentas exentas"},
                            {37, zero},
                            {39, " El pagador certifica que los datos que anteceden son ciertos y que las"},
                            {40, " retenciones e ingresos a cuenta se han ingresado en el Tesoro Público."},
                            {41, " En   MADRID           , a        28 de febrero     de    2023."},
                            {46, at(25, "Fdo.: TALLERES 1 SL")}}));
}

// A landlord with rent in money and in kind: both on one certificate, the earlier accrual year
// printed, the representative signing with the capacity in which he acts.
TEST_F(CertificatesTest, LandlordCertificatesOnPlainPaperAndOnTheForm) {
  declarant(2, "+ ", "PEREZ GIL LUIS");
  open_landlords();
  landlord(2, 4, {1200, 300, 228, 57, 0, 2021});
  add_declaration("RETEN", "221T", "180", 2, "+ ");
  print(CERTARRE, '0');
  EXPECT_EQ(printed(),
            first_page(72, {{1, "    2"},
                            {3, "    4"},
                            {4, " CERTIFICADO DE RETENCIONES E INGRESOS A CUENTA DEL IMPUESTO SOBRE LA RENTA"},
                            {5, " RENDIMIENTOS PROCEDENTES DEL ARRENDAMIENTO DE INMUEBLES URBANOS"},
                            {7, " Arrendamiento o subarrendamiento de locales de negocio"},
                            {9, at(56, "Ejercicio  2022")},
                            {11, " DATOS DEL ARRENDADOR"},
                            {12, "             N.I.F.     Apellidos y nombre o razón social"},
                            {13, "             87654321X  RUIZ PEREZ JUAN"},
                            {14, "             Vía Nombre de la vía y número"},
                            {15, "             PZ ESPAÑA 3"},
                            {16, "             C.Postal y municipio"},
                            {17, "             41001  SEVILLA"},
                            {19, " DATOS DEL ARRENDATARIO"},
                            {20, "             N.I.F.     Apellidos y nombre o razón social"},
                            {21, "             B12345674  TALLERES 2 SL"},
                            {22, "             Vía Domicilio                                    Teléfono"},
                            {23, "             CL MAYOR 7 2                                     912345678"},
                            {24, "             C.Postal y municipio                   Provincia"},
                            {25, "             28001  MADRID                          MADRID"},
                            {27, " RENDIMIENTOS SATISFECHOS Y RETENCIONES PRACTICADAS"},
                            {28, "  Dinerarias                       Retenciones      Importe    Ejerc."},
                            {29, at(40, "228.00     1,200.00")},
                            {31, "  En especie                       Ingr.a cta.   Valoración    Ejerc."},
                            {32, at(41, "57.00       300.00      2021")},
                            {35, " El arrendatario certifica que los datos que anteceden son ciertos y que"},
                            {36, " las retenciones e ingresos a cuenta se han ingresado en el Tesoro Público,"},
                            {37, " y expide el presente certificado a petición del interesado para los fines"},
                            {38, " que procedan."},
                            {39, " En   MADRID           , a        28 de febrero     de    2023."},
                            {44, at(25, "Fdo.: PEREZ GIL LUIS")},
                            {45, at(31, "ADMINISTRADOR")}}));
  std::filesystem::remove(printed_path());
  open_landlords();
  print(CERTARRE, '1');
  EXPECT_EQ(printed(), first_page('H', {{1, "    2"},
                                        {10, at(26, "18")},
                                        {12, "   4"},
                                        {16, "           87654321X          RUIZ PEREZ JUAN"},
                                        {22, "           B12345674          TALLERES 2 SL"},
                                        {25, "           CL       MAYOR                          7       2     912345678"},
                                        {28, "           MADRID                             MADRID                 28001"},
                                        {34, at(57, "228.00     1,200.00")},
                                        {37, at(26, "Ejercicio devengo 2021          57.00       300.00")},
                                        {48, "              MADRID                                   28-02-23"},
                                        {61, at(19, "PEREZ GIL LUIS")}}));
}

// Who is counted: declarants whose summary is marked printed, recipients with a line of a key
// chosen or with rent, never the landlords' header record.
TEST_F(CertificatesTest, TheSelectionTakesPrintedSummariesAndRecipientsWithSomethingToCertify) {
  const struct {
    const char* name;
    void (*lay)();
    void (*certificates)();
    char type;
    const char* message;  // on the message row after the counting
  } cases[] = {
      {"keys outside the set",
       [] {
         declarant(1);
         payee(1, 1);
         line(1, 1, {"A", 1, 1000, 150});
         payee(1, 2);
         line(1, 2, {"J", 0, 900, 216});
         declarant(2);
         payee(2, 1);
         line(2, 1, {"B", 1, 800, 80});
       },
       IMPRCERT, '3', "Empresas para imprimir entre límites =   1; Certificados =     1"},
      {"summary finished but not printed",
       [] {
         declarant(1, "- ");
         payee(1, 1);
         line(1, 1, {"A", 1, 1000, 150});
         declarant(2);
         for (int number : {1, 2}) {
           payee(2, number);
           line(2, number, {"A", 1, 1000, 150});
         }
       },
       IMPRCERT, '0', "Empresas para imprimir entre límites =   1; Certificados =     2"},
      {"nothing printed", [] { declarant(1, "  "); }, IMPRCERT, '0', "¡ NO HAY PARA IMPRIMIR ENTRE LOS LIMITES !"},
      {"landlords of printed summaries of the quarter",
       [] {
         open_landlords();
         declarant(1);
         landlord(1, 0, {0, 0, 0, 0});  // the summary's header
         landlord(1, 1, {0, 0, 0, 0});
         landlord(1, 2, {0, 0, 0, 57});
         add_declaration("RETEN", "221T", "180", 1, "+ ");
         declarant(2);
         landlord(2, 1, {1200, 0, 228, 0});
         add_declaration("RETEN", "221T", "180", 2, "- ");
         declarant(3);
         landlord(3, 1, {1200, 0, 228, 0});
         add_declaration("RETEN", "224T", "180", 3, "+ ");  // another quarter
       },
       CERTARRE, '0', "Empresas para imprimir entre límites =   1; Certificados =     1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.lay();
    keys("||||");
    keys(std::string(1, c.type));
    if (c.certificates == IMPRCERT && c.type == '0') keys("|");
    const std::string message = c.message;
    backend_.probe([message] { EXPECT_EQ(rt::rtrim(cells(23, 4, 70)), message); });
    keys(message.starts_with("¡") ? "x" : "|-");  // the notice's key; or the maximum, then leave
    c.certificates();
    EXPECT_FALSE(std::filesystem::exists(printed_path()));
    EXPECT_EQ(areas().alias(6), "SOCIE");  // the borrowed areas given back
    EXPECT_EQ(areas().alias(4), "FRACC");
    open_in_area(4, "LIQPERCE", "PERCE");
    open_landlords();
    for (const char* alias : {"EMPRESAS", "RETEN", "PERCE", "ARREN"}) clear(alias);
    open_in_area(6, "LIQRETRI", "RETRI");
    clear("RETRI");
  }
}

// The maximum counts declarants that get certificates: declarant 1, whose only payee has no
// key of the work form, takes no place in it.
TEST_F(CertificatesTest, TheMaximumCountsOnlyDeclarantsWithCertificates) {
  declarant(1);
  payee(1, 1);
  line(1, 1, {"G", 1, 2000, 300});
  for (int number : {2, 3}) {
    declarant(number);
    payee(number, 1);
    line(number, 1, {"A", 1, 1000, 150});
  }
  keys("||||1");
  keys("1||+");  // a maximum of one
  IMPRCERT();
  const std::string bytes = printed();
  EXPECT_TRUE(bytes.starts_with("\x1B" "CH    2\r\n")) << bytes.substr(0, 10);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), 1);
}

// With listings sent to a file the certificates go to a text file shown in the viewer: no
// control codes, no alignment test, and every certificate takes its page's lines.
TEST_F(CertificatesTest, WithListingsToAFileTheCertificatesAreShownInTheViewer) {
  vars().set("MMEMIMPWIN", "+");
  declarant(1);
  for (int number : {1, 2}) {
    payee(1, number);
    line(1, number, {"A", 1, 1000, 150});
  }
  keys("||||1||");
  IMPRCERT();
  EXPECT_EQ(viewed(), "CERTIPER.TXT\n");
  EXPECT_FALSE(std::filesystem::exists(printed_path()));
  const std::vector<std::string> lines = lines_of("CERTIPER.TXT");
  ASSERT_EQ(lines.size(), 2 * 72 + 1u);
  for (const std::size_t first : {0u, 72u}) {
    EXPECT_EQ(lines[first], "    1");
    EXPECT_EQ(lines[first + 1], "");
  }
  EXPECT_EQ(lines[4], "    1");  // the payees' numbers on their forms
  EXPECT_EQ(lines[72 + 4], "    2");
  for (const std::string& text : lines) EXPECT_EQ(text.find('\x1B'), std::string::npos);
}

// A printer of text gets UTF-8 without control codes and no alignment test is asked.
TEST_F(CertificatesTest, APrinterOfTextGetsThePagesWithoutAnAlignmentTest) {
  rt::printer().set_raw(false);
  declarant(1);
  payee(1, 1);
  line(1, 1, {"A", 1, 1000, 150});
  keys("||||0|||");
  IMPRCERT();
  const std::string bytes = printed();
  EXPECT_TRUE(bytes.starts_with("    1\r\n\r\n    1\r\n CERTIFICADO")) << bytes.substr(0, 40);
  EXPECT_NE(bytes.find("Tesoro Público."), std::string::npos);  // UTF-8
  EXPECT_EQ(bytes.find('\x1B'), std::string::npos);
}

// Reversed payee limits are refused and asked again with the declarant limits; Esc leaves.
TEST_F(CertificatesTest, ReversedPayeeLimitsAreRefused) {
  keys("||5|1|");
  backend_.probe([] { EXPECT_EQ(cells(19, 2, 22), "¡ LIMITES NO VALIDOS !"); });
  press(rt::key::kEsc);
  const int bells = backend_.bells();
  IMPRCERT();
  EXPECT_GT(backend_.bells(), bells);
  EXPECT_EQ(areas().alias(4), "FRACC");
}

// "-" while the printer is not ready leaves before anything is printed.
TEST_F(CertificatesTest, APrinterNotReadyCanBeLeft) {
  rt::set_print_command(office_.root().string() + "/no-such-printer");
  declarant(1);
  payee(1, 1);
  line(1, 1, {"A", 1, 1000, 150});
  keys("||||1||");
  backend_.probe([] { EXPECT_EQ(rt::rtrim(cells(23, 4, 70)), "¡ IMPRESORA NO PREPARADA !  [-] Salir / Otra tecla continua"); });
  keys("-");
  IMPRCERT();
  EXPECT_FALSE(std::filesystem::exists(printed_path()));
}

}  // namespace
}  // namespace taxelia::testing
