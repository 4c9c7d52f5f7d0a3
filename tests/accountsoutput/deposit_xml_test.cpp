// The deposit data file: its character conversion, its line structure, the coded values of the
// identification, staff, period and closing block, every figure under its code and its
// previous-year code, a real XML reader taking it, and the file written whole or not at all.
#include "accountsoutput/deposit_xml.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

#include "deposit_fixture.h"

namespace mx::accountsoutput::testing {
namespace {

namespace fs = std::filesystem;
using platform::Money;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// mkdtemp needs a writable template, which it fills in and uses to create a unique folder.
// remove_all with an error code keeps the destructor from throwing.
struct TempFolder {
  fs::path root;
  TempFolder() {
    char name[] = "/tmp/mx_deposit_XXXXXX";
    root = mkdtemp(name);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // Counts the top-level entries, so a count of 0 or 1 shows that a failed write left no extra
  // file behind.
  std::size_t entries() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(root), fs::directory_iterator()));
  }
};

// What a program prints (without the line end it adds), and its exit status.
std::pair<int, std::string> run(const std::string& command) {
  std::string out;
  // pclose returns the command's wait status, which is 0 when the command succeeded. Only one
  // trailing newline is removed from the output.
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (out.ends_with('\n')) out.pop_back();
  return {::pclose(pipe), out};
}

// Per the cases: ñ, ç and lowercase accented vowels become plain letters. Uppercase accented
// vowels, ü, ª, º and ^`{|}~ become blanks, and tab and DEL become blanks too. & < > are escaped.
// Trailing blanks are dropped but leading ones are kept, so an all-blank text becomes empty.
TEST(DepositConversion, EachCharacterBecomesWhatTheRuleSays) {
  struct Case {
    std::string_view in;
    std::string out;
  };
  const Case cases[] = {
      {"PEÑA & CÍA, S.L."_cp, "PENA &amp; C A, S.L."},
      {"Peña y Cía"_cp, "Pena y Cia"},
      {"ALFA & BETA, S.L.", "ALFA &amp; BETA, S.L."},
      {"A<B>C", "A&lt;B&gt;C"},
      {"ñÑÇçáéíóú"_cp, "nNCcaeiou"},
      {"ÉÁÍÓÚüªº"_cp, "        "},
      {"x^`{|}~y", "x      y"},
      {"a\tb\x7f"
       "c",
       "a b c"},
      {" !\"#$%'()*+,-./09:;=?@AZ[\\]_az", " !\"#$%'()*+,-./09:;=?@AZ[\\]_az"},
      {"  INICIO Y FIN   ", "  INICIO Y FIN"},
      {"ÉXITO É"_cp, " XITO  "},
      {"     ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(F_ALFAXML(c.in), c.out) << platform::toUtf8(c.in);
}

TEST(DepositFile, LinesAreJoinedByCrLfWithOneEmptyLineBetweenBlocksAndNoEndAfterTheLast) {
  const std::string bytes = depositBytes(fixtureCompany());
  EXPECT_TRUE(
      bytes.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                        "<Esquema xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                        "\r\n\r\n<Cabecera>\r\n<CIF>B26123456</CIF>\r\n"));
  EXPECT_TRUE(bytes.ends_with("</Valor></Clave>\r\n\r\n</Claves>\r\n\r\n</Esquema>"));
  // Every line feed must be preceded by a CR, so no bare LF line end slips in.
  for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && bytes[at - 1] == '\r') << "a line feed without CR at " << at;

  const std::vector<std::string> lines = fileLines(bytes);
  const std::vector<std::string> head(lines.begin(), lines.begin() + 14);
  EXPECT_EQ(head, (std::vector<std::string>{
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                      "<Esquema xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">",
                      "",
                      "<Cabecera>",
                      "<CIF>B26123456</CIF>",
                      "<RazonSocial>PENA &amp; C A &lt;GRUPO&gt;, S.L.</RazonSocial>",
                      "<Descripcion>PENA &amp; C A &lt;GRUPO&gt;,</Descripcion>",
                      "<TipoCuestionario>Pymes</TipoCuestionario>",
                      "<IdiomaCuestionario>Castellano</IdiomaCuestionario>",
                      "<MemoriaNormalizada>False</MemoriaNormalizada>",
                      "<Ejercicio>2019</Ejercicio>",
                      "</Cabecera>",
                      "",
                      "<Claves>",
                  }));
  // Between <Claves> and the end: only coded values, then the two closing tags apart.
  ASSERT_GE(lines.size(), 19u);
  for (std::size_t i = 14; i + 4 < lines.size(); ++i)
    EXPECT_TRUE(lines[i].starts_with("<Clave><Codigo>")) << i << ": " << lines[i];
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{"", "</Claves>", "", "</Esquema>"}));
}

TEST(DepositFile, IdentificationStaffPeriodAndClosingValues) {
  const std::string bytes = depositBytes(fixtureCompany());
  struct Expect {
    std::int64_t code;
    std::optional<std::string> value;  // nothing: no line
  };
  // The address line joins its fields with single blanks after trimming each one. The blank
  // ESCALVIA therefore gives the double blank in "12  3 B". Code 1025 is the first two digits of
  // the postal code 26001. In the second I3 line the figures are not in code order: 4010 reads the
  // six characters at 13, but 40109 reads those at 1.
  const Expect expected[] = {
      {1010, "B26123456"},
      {1012, "1"},
      {1011, {}},
      {1013, {}},
      {1020, "PENA &amp; C A &lt;GRUPO&gt;, S.L."},
      {1022, "CL MAYOR 12  3 B"},
      {1023, "LOGRONO"},
      {1024, "26001"},
      {1025, "26"},
      {1031, "941000000"},
      {2010, "ASESORIA FISCAL Y CONTABLE"},
      {2001, "6920"},
      // Staff: first "I3" line, then the second; a zero figure gives no line.
      {4001, "12.50"},
      {40019, "11.00"},
      {4002, "3.00"},
      {40029, {}},
      {4010, "1.00"},
      {40109, "2.00"},
      {4120, "7.00"},
      {41209, "6.00"},
      {4121, "5.00"},
      {41219, "4.00"},
      {4122, "2.00"},
      {41229, "1.00"},
      {4123, "1.00"},
      {41239, {}},
      // Period of a calendar year, with the previous year's.
      {1102, "01.01.2019"},
      {1101, "31.12.2019"},
      {11021, "2019"},
      {11022, "1"},
      {11023, "1"},
      {11011, "2019"},
      {11012, "12"},
      {11013, "31"},
      {110219, "2018"},
      {110229, "1"},
      {110239, "1"},
      {110119, "2018"},
      {110129, "12"},
      {110139, "31"},
      {1903, "PRIMERA LINEA" + std::string(51, ' ') + "SEGUNDA"},
      {1902, "0"},
      // Closing block.
      {8080030, "31"},
      {8080020, "12"},
      {8080190, "2019"},
      {8080855, "1"},
      {8080819, "1"},
      {8091001, "ALVAREZ RUIZ, ANA"},
      {8091002, "CANO &amp; HIJOS &lt;ADM&gt;"},
      {8091003, {}},
      {8081010, std::string(kDepositIdentification)},
      {8081201, "GESTOR A L PEZ"},
      {8081202, "12345678Z"},
      {8081203, "AVDA. DE LA PAZ 7"},
      {8081205, "26002"},
      {8081204, "LOGRONO"},
      {8081206, "26"},
      {8081208, "941111111"},
      {8081002, "123"},
      {8081003, "45"},
      {8081004, "LO-1234"},
      {8081209, "a@b.es" + std::string(44, ' ')},
      {8081997, "B26311219"},
  };
  // 8081997 joins the first three NIF characters with the period end as ddmmyy: "B26" and 31-12-19
  // give "B26311219".
  for (const Expect& e : expected) EXPECT_EQ(valueOf(bytes, e.code), e.value) << e.code;
  EXPECT_EQ(kDepositIdentification.size(), 18u);
}

TEST(DepositFile, GroupsFollowEachOtherInTheirOrder) {
  const auto values = codedValues(depositBytes(fixtureCompany()));
  std::vector<std::int64_t> codes;
  for (const auto& [code, value] : values) codes.push_back(code);
  // Landmarks of each group, in the order the file must have them.
  const std::int64_t landmarks[] = {1010,    1020,    2010,    2001,    4001,   41229, 1102,
                                    1101,    110139,  1903,    1902,    91000,  91004, 94705,
                                    11000,   10000,   327009,  300009,  41900,  49500, 8080030,
                                    8091001, 8091002, 8081010, 8081209, 8081997};
  std::size_t at = 0;
  // The scan only moves forward, so each landmark must be found after the previous one. Once one
  // is missing, every later landmark fails as well.
  for (const std::int64_t landmark : landmarks) {
    while (at < codes.size() && codes[at] != landmark) ++at;
    EXPECT_LT(at, codes.size()) << landmark << " missing or out of order";
  }
  EXPECT_EQ(codes.back(), 8081997);
}

TEST(DepositFile, WhatTheCompanyLacksLeavesItsLinesOut) {
  DepositData d = fixtureCompany();
  d.I2.clear();
  d.I3.clear();
  d.company.NIF = field("X1234567L", 10);
  d.company.PERINI = platform::Date::fromYmd(2019, 7, 1);
  d.company.PERFIN = platform::Date::fromYmd(2020, 6, 30);
  d.presenter.MMEMPRECOR = std::string(50, ' ');
  d.presenter.MMEMPRETEL = std::string(9, ' ');
  const std::string bytes = depositBytes(d);

  // Without I2 or I3 the section codes vanish. A period that is not a calendar year drops the
  // previous year's dates. A NIF led by X drops 1012 and 1011 and gives 1013 instead. A blank
  // telephone writes no line.
  for (const std::int64_t code : {2010, 4001, 40019, 4002, 4010, 4120, 41239, 1903, 110219, 110119,
                                  110139, 1012, 1011, 8081208})
    EXPECT_EQ(valueOf(bytes, code), std::nullopt) << code;
  EXPECT_EQ(valueOf(bytes, 1902), "0");
  EXPECT_EQ(valueOf(bytes, 1013), "1");
  EXPECT_EQ(valueOf(bytes, 1102), "01.07.2019");
  EXPECT_EQ(valueOf(bytes, 11013), "30");
  // "X12" from the NIF and 30-06-20 as ddmmyy give "X12300620".
  EXPECT_EQ(valueOf(bytes, 8081997), "X12300620");
  // The e-mail line is there even blank, at its full width.
  EXPECT_NE(bytes.find("<Codigo>8081209</Codigo><Valor>" + std::string(50, ' ') + "</Valor>"),
            std::string::npos);
}

TEST(DepositFile, TheFirstTenCertifyingAdministratorsAreWritten) {
  DepositData d = fixtureCompany();
  d.I4.clear();
  addAdministrator(d.I4, "NO CERTIFICA", false);
  // The leading administrator without "+" is skipped, so the eleven certifiers fill 8091001 onward
  // and the eleventh finds no code left.
  for (int i = 1; i <= 11; ++i) addAdministrator(d.I4, "CONSEJERO " + std::to_string(i), true);
  const std::string bytes = depositBytes(d);
  EXPECT_EQ(valueOf(bytes, 8091001), "CONSEJERO 1");
  EXPECT_EQ(valueOf(bytes, 8091010), "CONSEJERO 10");
  EXPECT_EQ(valueOf(bytes, 8091011), std::nullopt);
  EXPECT_EQ(bytes.find("CONSEJERO 11"), std::string::npos);
  EXPECT_EQ(bytes.find("NO CERTIFICA"), std::string::npos);
}

// The elements a range text of the model's tables names ("1-10", "12+13", "4 to 12").
std::uint64_t elementsOf(const std::string& range) {
  std::uint64_t set = 0;
  std::istringstream in(range);
  for (std::string part; std::getline(in, part, '+');) {
    std::size_t dash = part.find('-');
    if (dash == std::string::npos && part.find(" to ") != std::string::npos)
      dash = part.find(" to ");
    const int from = std::stoi(part.substr(0, dash));
    const int to =
        dash == std::string::npos ? from : std::stoi(part.substr(part.find_last_of("- ") + 1));
    for (int k = from; k <= to; ++k) set |= std::uint64_t{1} << (k - 1);
  }
  return set;
}

struct CodedRange {
  std::int64_t code;
  std::string range;
};

// The model's tables, each code with the elements of its value.
const CodedRange kDistribution[] = {
    {91000, "1"},        {91001, "2"}, {91003, "3"},  {91004, "1+2+3"}, {91007, "4+5"},
    {91008, "6+7+9+10"}, {91009, "8"}, {91010, "12"}, {91011, "11"},    {91012, "4 to 12"},
};
const CodedRange kAssets[] = {
    {11000, "1-10"},        {11100, "1+2"},   {11200, "3"},     {11300, "4"},     {11400, "5+6"},
    {11500, "7+8"},         {11600, "9"},     {11700, "10"},    {12000, "11-21"}, {12200, "11"},
    {12300, "12+13+14+15"}, {12380, "12+13"}, {12381, "12"},    {12382, "13"},    {12370, "14"},
    {12390, "15"},          {12400, "16+17"}, {12500, "18+19"}, {12600, "20"},    {12700, "21"},
    {10000, "1-21"},
};
const CodedRange kEquityAndLiabilities[] = {
    {20000, "1-13"},  {21000, "1-11"},  {21100, "1+2"},   {21110, "1"},        {21120, "2"},
    {21200, "3"},     {21300, "4+5+6"}, {21350, "4"},     {21360, "5+6"},      {21400, "7"},
    {21500, "8"},     {21600, "9"},     {21700, "10"},    {21800, "11"},       {22000, "12"},
    {23000, "13"},    {31000, "14-22"}, {31100, "14"},    {31200, "15+16+17"}, {31220, "15"},
    {31230, "16"},    {31290, "17"},    {31300, "18"},    {31400, "19"},       {31500, "20"},
    {31600, "21"},    {31700, "22"},    {32000, "23-32"}, {32200, "23"},       {32300, "24+25+26"},
    {32320, "24"},    {32330, "25"},    {32390, "26"},    {32400, "27"},       {32500, "28+29+30"},
    {32580, "28+29"}, {32581, "28"},    {32582, "29"},    {32590, "30"},       {32600, "31"},
    {32700, "32"},    {30000, "1-32"},
};
const CodedRange kProfitAndLoss[] = {
    {40100, "1"},        {40200, "2"},     {40300, "3"},     {40400, "4+5+6+7+8+9"},
    {40500, "10+11+12"}, {40600, "13-19"}, {40700, "20"},    {40800, "21"},
    {40900, "22"},       {41000, "23"},    {41100, "24-27"}, {41300, "28"},
    {49100, "1-28"},     {41400, "29-33"}, {41430, "33"},    {41490, "29+30+31+32"},
    {41500, "34+35+36"}, {41600, "37"},    {41700, "38"},    {41800, "39-46"},
    {42100, "47+48+49"}, {42110, "47"},    {42120, "48"},    {42130, "49"},
    {49200, "29-49"},    {49300, "1-49"},  {41900, "50"},    {49500, "1-50"},
};

// Element k of each current-year array holds 2^(k-1) cents, so that every sum names the
// elements it added; element k of the previous year holds -3 times as much.
template <std::size_t N>
void fillBits(std::array<Money, N>& current, std::array<Money, N>& previous) {
  for (std::size_t k = 0; k < N; ++k) {
    current[k] = Money::fromCents(std::int64_t{1} << k);
    previous[k] = Money::fromCents(-3 * (std::int64_t{1} << k));
  }
}

std::string centsText(std::int64_t cents) {
  return Money::fromCents(cents).toString();
}

TEST(DepositFigures, EveryCodeCarriesItsElementsAndItsPreviousYearCodeLastYears) {
  DepositData d = fixtureCompany();
  fillBits(d.ws.A_ACTI1, d.ws.A_ACTI2);
  fillBits(d.ws.A_PASI1, d.ws.A_PASI2);
  fillBits(d.ws.A_RESU1, d.ws.A_RESU2);
  fillBits(d.ws.A_DIST1, d.ws.A_DIST2);
  d.notesCurrent = Money::fromCents(4242);
  d.notesPrevious = Money::fromCents(-4343);
  const auto values = codedValues(depositBytes(d));

  // The figures in the file's order: each table current year, then previous year.
  std::vector<std::pair<std::int64_t, std::string>> expected;
  // Previous-year rows take the code times 10 plus 9 and the sum times -3. The expected order
  // follows the file: distribution for both years, then notes, then the balance sheet for both
  // years, then profit and loss for both years.
  const auto add = [&](std::span<const CodedRange> table, bool previous) {
    for (const CodedRange& row : table) {
      const auto bits = static_cast<std::int64_t>(elementsOf(row.range));
      expected.emplace_back(previous ? row.code * 10 + 9 : row.code,
                            centsText(previous ? -3 * bits : bits));
    }
  };
  add(kDistribution, false);
  add(kDistribution, true);
  expected.emplace_back(94705, "42.42");
  expected.emplace_back(947059, "-43.43");
  add(kAssets, false);
  add(kEquityAndLiabilities, false);
  add(kAssets, true);
  add(kEquityAndLiabilities, true);
  add(kProfitAndLoss, false);
  add(kProfitAndLoss, true);

  auto first =
      std::find_if(values.begin(), values.end(), [](const auto& v) { return v.first == 91000; });
  ASSERT_NE(first, values.end());
  ASSERT_GE(static_cast<std::size_t>(values.end() - first), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(*(first + static_cast<std::ptrdiff_t>(i)), expected[i]) << "figure " << i;
  // The figures run without a gap, and the closing block's first code follows right after the last
  // one.
  EXPECT_EQ((first + static_cast<std::ptrdiff_t>(expected.size()))->first, 8080030);
}

TEST(DepositFigures, AmountsHaveTwoDecimalsASignAndZeroWritesNoLine) {
  struct Case {
    std::int64_t cents;
    std::optional<std::string> written;
  };
  const Case cases[] = {
      {123450, "1234.50"},           {-700, "-7.00"},       {5, "0.05"}, {-1, "-0.01"}, {0, {}},
      {99999999999, "999999999.99"}, {-100000, "-1000.00"},
  };
  for (const Case& c : cases) {
    DepositData d;
    // Element 8 (index 7) is the only element under 91009, so the value written is exactly this
    // amount.
    d.ws.A_DIST1[7] = Money::fromCents(c.cents);
    EXPECT_EQ(valueOf(depositBytes(d), 91009), c.written) << c.cents;
  }
}

TEST(DepositFigures, ElementsThatCancelOutWriteNoTotal) {
  DepositData d;
  d.ws.A_ACTI1[0] = Money::fromCents(500);
  d.ws.A_ACTI1[1] = Money::fromCents(-500);
  d.ws.A_ACTI1[2] = Money::fromCents(-1);
  const std::string bytes = depositBytes(d);
  // Elements 1 and 2 cancel, so their sum 11100 writes no line. Element 3's -1 cent still reaches
  // every total that holds it, and the zero previous year writes no line.
  EXPECT_EQ(valueOf(bytes, 11110), std::nullopt);
  EXPECT_EQ(valueOf(bytes, 11100), std::nullopt);
  EXPECT_EQ(valueOf(bytes, 11200), "-0.01");
  EXPECT_EQ(valueOf(bytes, 11000), "-0.01");
  EXPECT_EQ(valueOf(bytes, 10000), "-0.01");
  EXPECT_EQ(valueOf(bytes, 110009), std::nullopt);
}

TEST(DepositFile, MatchesTheHandCheckedFileByteForByte) {
  const std::string expected =
      readAll(fs::path(MX_SOURCE_DIR) / "tests" / "accountsoutput" / "deposito_fixture.xml");
  // An unreadable file would read as empty, so this check fails instead of comparing against
  // nothing.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(depositBytes(fixtureCompany()), expected);
}

TEST(DepositFile, AnXmlReaderTakesItWithTheNamesAsWritten) {
  // xmllint must be installed, otherwise the test stops here.
  ASSERT_EQ(run("xmllint --version >/dev/null 2>&1").first, 0) << "xmllint is not installed";
  TempFolder tmp;
  DepositData d = fixtureCompany();
  d.company.NOMBRE = field("ALFA & BETA <ñ> É, S.L."_cp, 35);
  d.presenter.MMEMPRECOR = field("a&b<c>@d.es", 50);
  const fs::path file = tmp.root / "DEPOSITO.XML";
  std::string failure;
  ASSERT_TRUE(writeDepositFile(file, d, failure)) << failure;

  const auto [status, messages] = run("xmllint --noout '" + file.string() + "' 2>&1");
  EXPECT_EQ(status, 0) << messages;
  EXPECT_EQ(
      run("xmllint --xpath 'string(/Esquema/Cabecera/RazonSocial)' '" + file.string() + "'").second,
      "ALFA & BETA <n>  , S.L.");
  EXPECT_EQ(
      run("xmllint --xpath 'string(//Clave[Codigo=8091002]/Valor)' '" + file.string() + "'").second,
      "CANO & HIJOS <ADM>");
  EXPECT_EQ(
      run("xmllint --xpath 'string(//Clave[Codigo=8081209]/Valor)' '" + file.string() + "'").second,
      "a&b<c>@d.es" + std::string(39, ' '));
  // The reader finds as many Clave elements as there are coded lines, so no value was broken
  // across lines or lost to an escape.
  EXPECT_EQ(run("xmllint --xpath 'count(//Clave)' '" + file.string() + "'").second,
            std::to_string(codedValues(readAll(file)).size()));
}

TEST(DepositWrite, AMissingFolderReturnsTheFailureAndWritesNothing) {
  TempFolder tmp;
  const fs::path file = tmp.root / "007" / "DEPOSITO.XML";
  std::string failure;
  EXPECT_FALSE(writeDepositFile(file, fixtureCompany(), failure));
  EXPECT_TRUE(failure.starts_with("¡ No se puede escribir DEPOSITO.XML"_cp)) << failure;
  EXPECT_EQ(tmp.entries(), 0u);
}

TEST(DepositWrite, AWriteRefusedHalfWayKeepsTheOldFileAndLeavesNoOther) {
  TempFolder tmp;
  const fs::path file = tmp.root / "DEPOSITO.XML";
  std::ofstream(file) << "el del Registro";
  // SIGXFSZ is ignored, so going past the size limit makes the write fail instead of ending the
  // process. The limit is restored before any check.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  // 1024 bytes is shorter than the file, so the write fails partway through.
  small.rlim_cur = 1024;  // the file is longer: the disk seems full half way
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string failure;
  const bool written = writeDepositFile(file, fixtureCompany(), failure);
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(written);
  EXPECT_TRUE(failure.starts_with("¡ No se puede escribir DEPOSITO.XML"_cp)) << failure;
  EXPECT_EQ(readAll(file), "el del Registro");
  // Exactly one entry remains: the old file, untouched, and no partly written copy.
  EXPECT_EQ(tmp.entries(), 1u);
}

TEST(DepositWrite, AWholeFileReplacesTheOldOne) {
  TempFolder tmp;
  const fs::path file = tmp.root / "DEPOSITO.XML";
  std::ofstream(file) << "el del Registro";
  std::string failure;
  ASSERT_TRUE(writeDepositFile(file, fixtureCompany(), failure)) << failure;
  EXPECT_EQ(readAll(file), depositBytes(fixtureCompany()));
  // Only the new file remains, with no second file beside it.
  EXPECT_EQ(tmp.entries(), 1u);
}

}  // namespace
}  // namespace mx::accountsoutput::testing
