// What an input field is bound to: a text, number or date variable, or one element of a list
// of them, together with the name the screens know it by ("MNUMERO", "A_ACTI1[3]").
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "platform/date.h"

namespace mx::shell {

class Var {
 public:
  Var(std::string name, std::string& text) : name_(std::move(name)), target_(&text) {}
  Var(std::string name, double& number) : name_(std::move(name)), target_(&number) {}
  Var(std::string name, platform::Date& date) : name_(std::move(name)), target_(&date) {}

  // Element `position` (1-based, as in the name shown) of a list: binds list[position - 1]
  // under the name "LIST[position]".
  template <typename T>
  static Var element(const std::string& list, std::vector<T>& values, std::size_t position) {
    return Var(list + "[" + std::to_string(position) + "]", values.at(position - 1));
  }

  const std::string& name() const { return name_; }
  bool isText() const { return std::holds_alternative<std::string*>(target_); }
  bool isNumber() const { return std::holds_alternative<double*>(target_); }
  bool isDate() const { return std::holds_alternative<platform::Date*>(target_); }
  std::string& text() const { return *std::get<std::string*>(target_); }
  double& number() const { return *std::get<double*>(target_); }
  platform::Date& date() const { return *std::get<platform::Date*>(target_); }

 private:
  std::string name_;
  std::variant<std::string*, double*, platform::Date*> target_;
};

}  // namespace mx::shell
