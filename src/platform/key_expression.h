// Index key expressions of the program's tables: a field name ("NUMERO", "CLAVE") or a
// number turned to text followed by a text field ("str(EMPRESA)+APARTADO",
// "str(EMPRESA,3)+APARTADO"), evaluated on a stored record.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ndx_index.h"
#include "platform/table.h"

namespace mx::platform {

class KeyExpression {
 public:
  // Reads an expression over the fields of a table (field offsets as in the record, the
  // deletion flag being byte 0); TableError BadArgument when it is not one of the forms above
  // or names a field the table lacks or of the wrong type.
  static KeyExpression parse(std::string_view text, const std::vector<FieldDef>& fields,
                             const std::vector<int>& offsets, const std::filesystem::path& file);

  const std::string& text() const { return text_; }
  KeyType type() const { return type_; }
  // Width of a character key; 8 for numeric keys.
  int length() const { return length_; }
  // The key of a record, as stored in the index.
  std::string evaluate(std::string_view record) const;

 private:
  struct Part {
    int offset = 0;
    int length = 0;
    bool numberAsText = false;  // str(): the number right-aligned in strWidth
    int strWidth = 0;
    int strDecimals = 0;
  };
  std::string text_;
  KeyType type_ = KeyType::Character;
  int length_ = 0;
  std::vector<Part> parts_;
};

}  // namespace mx::platform
