#include "accountsoutput/deposit_lines.h"

#include <cstdio>

#include "accountsoutput/deposit_xml.h"

namespace mx::accountsoutput {
namespace {

// The plain letter a code-page-850 byte becomes, 0 when it is no letter of the table.
char plainLetter(unsigned char c) {
  switch (c) {
    case 164:
      return 'n';  // ñ
    case 165:
      return 'N';  // Ñ
    case 128:
      return 'C';  // Ç
    case 135:
      return 'c';  // ç
    case 160:
      return 'a';  // á
    case 130:
      return 'e';  // é
    case 161:
      return 'i';  // í
    case 162:
      return 'o';  // ó
    case 163:
      return 'u';  // ú
    default:
      return 0;
  }
}

// The entity of a sign that would end a text or start markup, 0 for any other character.
const char* entity(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    default:
      return nullptr;
  }
}

bool keptAsIs(unsigned char c) {
  return (c >= 32 && c <= 93) || c == 95 || (c >= 97 && c <= 122);
}

}  // namespace

std::string F_ALFAXML(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // The signs that would break the file go as entities, so that any XML reader takes it.
    if (const char* e = entity(ch))
      out += e;
    else if (keptAsIs(c))
      out += ch;
    else if (const char plain = plainLetter(c))
      out += plain;
    else
      out += ' ';
  }
  return out;
}

std::string entitiesOnly(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    if (const char* e = entity(ch))
      out += e;
    else
      out += ch;
  }
  return out;
}

void F_XMLSIM(std::string& out, std::string_view line, int step) {
  if (!out.empty())
    for (int i = 0; i < step; ++i) out += "\r\n";
  out += line;
}

std::string codedLine(std::int64_t code, std::string_view value) {
  std::string line = "<Clave><Codigo>" + std::to_string(code) + "</Codigo><Valor>";
  line += value;
  line += "</Valor></Clave>";
  return line;
}

void F_XMLCOD(std::string& out, std::int64_t code, std::string_view value) {
  if (!value.empty()) F_XMLSIM(out, codedLine(code, value));
}

std::string amountValue(platform::Money amount) {
  return amount.isZero() ? std::string() : amount.toString();
}

std::string wholeValue(long number) {
  return number == 0 ? std::string() : std::to_string(number);
}

std::string dateValue(platform::Date date) {
  if (date.empty()) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day(), date.month(), date.year());
  return text;
}

std::string textValue(std::string_view text) {
  return std::string(trimmed(F_ALFAXML(text)));
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string positions(std::string_view line, std::size_t from, std::size_t to) {
  std::string part(to - from + 1, ' ');
  for (std::size_t p = from; p <= to && p <= line.size(); ++p) part[p - from] = line[p - 1];
  return part;
}

}  // namespace mx::accountsoutput
