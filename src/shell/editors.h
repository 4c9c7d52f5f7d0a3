// The edit buffers of input fields: a text under its picture, a number typed calculator-style
// (the first digit or sign replaces the value, the point key moves to the decimals) and a date
// "dd-mm-yy". Each shows its buffer, places the cursor and writes the variable back.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "shell/var.h"

namespace mx::shell {

enum class KeyEffect {
  Ignored,  // not a key of this field, or refused by the picture
  Edited,   // the buffer or the cursor changed
  Filled,   // the last position was typed
};

class FieldEditor {
 public:
  virtual ~FieldEditor() = default;
  // The buffer from the variable, the cursor at the start, nothing typed yet.
  virtual void load() = 0;
  // The variable from the buffer; false (variable untouched) when the buffer is not a value.
  virtual bool store() = 0;
  virtual KeyEffect key(int k) = 0;
  virtual std::string display() const = 0;
  virtual int cursor() const = 0;  // offset of the cursor in the field
  // Whether a key changed the buffer since the last load.
  bool modified() const { return modified_; }

 protected:
  bool modified_ = false;
};

// The editor of a variable under a picture ("" for the variable's natural form).
std::unique_ptr<FieldEditor> makeEditor(const Var& var, std::string_view picture);

}  // namespace mx::shell
