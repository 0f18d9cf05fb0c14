// The surname found by the comma or the last word, and the slashes around it.
#include "exchange/person_names.h"

namespace exchange {
namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

GedcomName gedcom_name(const std::string& name) {
  GedcomName result;
  const std::string text = trimmed(name);
  if (text.empty()) return result;
  // A slash would be read as the surname's mark; the standard gives it no escape.
  std::string clean = text;
  for (char& c : clean)
    if (c == '/') c = '-';
  if (const auto comma = clean.find(','); comma != std::string::npos) {
    result.surname = trimmed(clean.substr(0, comma));
    result.given = trimmed(clean.substr(comma + 1));
    result.value = "/" + clean.substr(0, comma) + "/" + clean.substr(comma);
    return result;
  }
  const auto space = clean.rfind(' ');
  if (space == std::string::npos) {
    result.surname = clean;
    result.value = "/" + clean + "/";
    return result;
  }
  result.given = trimmed(clean.substr(0, space));
  result.surname = clean.substr(space + 1);
  result.value = clean.substr(0, space + 1) + "/" + result.surname + "/";
  return result;
}

std::string name_text(const std::string& value) {
  std::string out;
  for (const char c : value) {
    if (c == '/') continue;
    if ((c == ' ' || c == '\t') && (out.empty() || out.back() == ' ')) continue;
    out += c == '\t' ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // "Sjöberg /," reads as "Sjöberg ,": no space before the comma.
  for (std::size_t i = out.find(" ,"); i != std::string::npos; i = out.find(" ,")) out.erase(i, 1);
  return out;
}

}  // namespace exchange
