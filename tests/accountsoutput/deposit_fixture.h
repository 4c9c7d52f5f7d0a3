// A company for the deposit file's tests, with its record, sections, presenter and figures as
// the tables hold them (code page 850, fields at their widths), and readers of the file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accountsoutput/deposit_xml.h"
#include "platform/cp850.h"

namespace mx::accountsoutput::testing {

using namespace platform::literals;

// A stored text: blank-padded (or cut) to the field's width.
inline std::string field(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

// A 78-character section line with `parts` placed at their 1-based positions.
inline std::string sectionLine(
    std::initializer_list<std::pair<std::size_t, std::string_view>> parts) {
  std::string line(78, ' ');
  for (const auto& [at, text] : parts) line.replace(at - 1, text.size(), text);
  return line;
}

// An "I4" pair: the first line with the name at 11-45 and `certifies` as "+" at 49.
inline void addAdministrator(std::vector<std::string>& i4, std::string_view name, bool certifies) {
  i4.push_back(sectionLine({{1, "12345678Z"}, {11, name}, {47, "5"}, {49, certifies ? "+" : " "}}));
  i4.push_back(sectionLine({{1, "01-06-15"}, {9, " 5"}}));
}

inline DepositData fixtureCompany() {
  DepositData d;
  DepositCompany& c = d.company;
  c.NIF = field("B26123456", 10);
  c.NOMBRE = field("PEÑA & CÍA <GRUPO>, S.L."_cp, 35);
  c.CODIGVIA = "CL";
  c.NOMBRVIA = field("MAYOR", 30);
  c.NUMERVIA = "12 ";
  c.ESCALVIA = "  ";
  c.PISOVIA = "3 ";
  c.PUERTVIA = "B ";
  c.MUNIC = field("LOGROÑO"_cp, 25);
  c.CODIGPOS = "26001";
  c.TELEFONO = field("941000000", 10);
  c.CNAE = "6920";
  c.TOMO = field("123", 6);
  c.FOLIO = field("45", 6);
  c.HOJA = field("LO-1234", 8);
  c.PERINI = platform::Date::fromYmd(2019, 1, 1);
  c.PERFIN = platform::Date::fromYmd(2019, 12, 31);

  DepositPresenter& p = d.presenter;
  p.MMEMPRENOM = field("GESTORÍA LÓPEZ"_cp, 40);
  p.MMEMPRENIF = "12345678Z";
  p.MMEMPREDIR = field("AVDA. DE LA PAZ", 30);
  p.MMEMPRENUM = "7   ";
  p.MMEMPRECOD = "26002";
  p.MMEMPREMUN = field("LOGROÑO"_cp, 30);
  p.MMEMPRETEL = "941111111";
  p.MMEMPRECOR = field("a@b.es", 50);

  d.I2 = {sectionLine({{1, "ASESORIA FISCAL Y CONTABLE"}, {51, "X"}})};
  d.I3 = {
      sectionLine({{1, "0"}, {15, "  12.5"}, {21, "    11"}, {27, "     3"}, {33, "     0"}}),
      sectionLine({{1, "     2"},
                   {7, "     6"},
                   {13, "     1"},
                   {19, "     4"},
                   {31, "     1"},
                   {37, "     7"},
                   {43, "     2"},
                   {49, "     5"},
                   {55, "     1"}}),
      sectionLine({{1, "PRIMERA LINEA"}, {65, "NO SE LEE"}}),
      sectionLine({{1, "SEGUNDA"}}),
  };
  addAdministrator(d.I4, "ALVAREZ RUIZ, ANA", true);
  addAdministrator(d.I4, "BENITO SOLA, LUIS", false);
  addAdministrator(d.I4, "CANO & HIJOS <ADM>", true);

  d.ws.A_DIST1[0] = platform::Money::fromCents(123450);
  d.ws.A_DIST1[1] = platform::Money::fromCents(-700);
  d.ws.A_DIST1[2] = platform::Money::fromCents(5);
  d.ws.A_ACTI1[0] = platform::Money::fromCents(-1);
  d.ws.A_PASI2[31] = platform::Money::fromCents(99999999999);
  d.ws.A_RESU1[49] = platform::Money::fromCents(-25);
  d.notesCurrent = platform::Money::fromCents(1000);
  return d;
}

// The lines of a file (the CR LF between them taken away).
inline std::vector<std::string> fileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(bytes.substr(from, at - from));
  lines.push_back(bytes.substr(from));
  return lines;
}

// The coded values of a file in their order: code and value text.
inline std::vector<std::pair<std::int64_t, std::string>> codedValues(const std::string& bytes) {
  std::vector<std::pair<std::int64_t, std::string>> values;
  const std::string head = "<Clave><Codigo>", mid = "</Codigo><Valor>", tail = "</Valor></Clave>";
  for (const std::string& line : fileLines(bytes)) {
    if (!line.starts_with(head)) continue;
    const std::size_t m = line.find(mid);
    EXPECT_TRUE(m != std::string::npos && line.ends_with(tail)) << line;
    if (m == std::string::npos || !line.ends_with(tail)) continue;
    values.emplace_back(std::stoll(line.substr(head.size(), m - head.size())),
                        line.substr(m + mid.size(), line.size() - m - mid.size() - tail.size()));
  }
  return values;
}

// The value written under a code; nothing when the file has no line for it.
inline std::optional<std::string> valueOf(const std::string& bytes, std::int64_t code) {
  std::optional<std::string> found;
  for (const auto& [c, v] : codedValues(bytes)) {
    if (c != code) continue;
    EXPECT_FALSE(found) << "code " << code << " written twice";
    found = v;
  }
  return found;
}

}  // namespace mx::accountsoutput::testing
