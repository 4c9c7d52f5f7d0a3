// What an input field is bound to: a text, number or date variable, or one element of a list
// of them, together with the name the screens know it by ("MNUMERO", "A_ACTI1[3]"). Numbers
// are amounts (whole cents), exact decimals (rates, percentages) or whole numbers; the form
// engine sees each as an exact decimal.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/money.h"

namespace mx::shell {

class Var {
 public:
  Var(std::string name, std::string& text) : name_(std::move(name)), target_(&text) {}
  Var(std::string name, platform::Money& amount) : name_(std::move(name)), target_(&amount) {}
  Var(std::string name, platform::Decimal& number) : name_(std::move(name)), target_(&number) {}
  Var(std::string name, int& whole) : name_(std::move(name)), target_(&whole) {}
  Var(std::string name, platform::Date& date) : name_(std::move(name)), target_(&date) {}

  // Element `position` (1-based, as in the name shown) of a list: binds list[position - 1]
  // under the name "LIST[position]".
  template <typename T>
  static Var element(const std::string& list, std::vector<T>& values, std::size_t position) {
    return Var(list + "[" + std::to_string(position) + "]", values.at(position - 1));
  }

  const std::string& name() const { return name_; }
  bool isText() const { return std::holds_alternative<std::string*>(target_); }
  bool isNumber() const { return !isText() && !isDate(); }
  bool isDate() const { return std::holds_alternative<platform::Date*>(target_); }
  std::string& text() const { return *std::get<std::string*>(target_); }
  // The number's value, exact.
  platform::Decimal number() const;
  // Sets the number: an amount takes it rounded once to the cent, a whole number rounded to
  // a whole, a decimal as it is.
  void setNumber(platform::Decimal value) const;
  platform::Date& date() const { return *std::get<platform::Date*>(target_); }

 private:
  std::string name_;
  std::variant<std::string*, platform::Money*, platform::Decimal*, int*, platform::Date*> target_;
};

inline platform::Decimal Var::number() const {
  if (const auto* m = std::get_if<platform::Money*>(&target_)) return (*m)->decimal();
  if (const auto* d = std::get_if<platform::Decimal*>(&target_)) return **d;
  return *std::get<int*>(target_);
}

inline void Var::setNumber(platform::Decimal value) const {
  if (const auto* m = std::get_if<platform::Money*>(&target_))
    **m = platform::Money::of(value);
  else if (const auto* d = std::get_if<platform::Decimal*>(&target_))
    **d = value;
  else
    *std::get<int*>(target_) = static_cast<int>(value.toInteger());
}

}  // namespace mx::shell
