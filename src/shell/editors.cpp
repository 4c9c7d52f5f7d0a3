/*
 * Builds a field editor from the kind of variable: number, date, or text otherwise. Each editor
 * fills its buffer on load, which must come before keys, and then answers each key with a
 * KeyEffect. It writes the buffer back to the variable on store, while the caller draws the field
 * from display and cursor. The shared modified_ flag is reset by load and set by each change.
 */
#include "shell/editors.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/console.h"
#include "shell/picture.h"

namespace mx::shell {
namespace key = platform::key;

namespace {

// Keys 32 to 255 are characters to type; any other key is a movement or editing key.
bool printable(int k) {
  return k >= 32 && k <= 255;
}

// Text: one picture character per position; "@!" and no picture span the variable's width.
class TextEditor : public FieldEditor {
 public:
  // With no picture, the field gets one 'X' per character of the variable's text; with "@!" it
  // gets one '!'. Either way the field is as wide as the text at construction.
  TextEditor(const Var& var, std::string_view picture) : var_(var) {
    if (picture.empty() || picture == "@!")
      positions_.assign(var.text().size(), picture.empty() ? 'X' : '!');
    else
      positions_ = std::string(picture);
  }

  void load() override {
    // Longer text is cut to the field and shorter text is padded with blanks, so buffer_ always
    // holds one character per position.
    buffer_ = var_.text().substr(0, std::min(var_.text().size(), positions_.size()));
    buffer_.resize(positions_.size(), ' ');
    pos_ = 0;
    modified_ = false;
  }

  // A variable longer than the field keeps its characters beyond the field.
  bool store() override {
    std::string& text = var_.text();
    // For example, text "ABCDEFG" with the 4-wide buffer "WXYZ" becomes "WXYZEFG"; text no longer
    // than the field is replaced by the whole padded buffer.
    if (text.size() <= buffer_.size())
      text = buffer_;
    else
      text.replace(0, buffer_.size(), buffer_);
    return true;
  }

  KeyEffect key(int k) override {
    const int width = static_cast<int>(buffer_.size());
    if (width == 0) return KeyEffect::Ignored;
    if (printable(k)) {
      // acceptText checks the key against this position's picture character and returns the
      // character to store; an empty result refuses the key.
      const auto c = acceptText(positions_[pos_], static_cast<unsigned char>(k));
      if (!c) return KeyEffect::Ignored;
      buffer_[pos_] = *c;
      modified_ = true;
      // Typing the last position leaves the cursor there and reports Filled.
      if (pos_ == width - 1) return KeyEffect::Filled;
      ++pos_;
      return KeyEffect::Edited;
    }
    switch (k) {
      case key::kLeft:
        pos_ = std::max(pos_ - 1, 0);
        break;
      case key::kRight:
        pos_ = std::min(pos_ + 1, width - 1);
        break;
      case key::kHome:
        pos_ = 0;
        break;
      case key::kEnd: {
        const auto last = buffer_.find_last_not_of(' ');
        // End goes just after the last non-blank, limited to the last position; for example, "AB
        // " puts the cursor at 2, and an all-blank buffer puts it at 0.
        pos_ = last == std::string::npos ? 0 : std::min(static_cast<int>(last) + 1, width - 1);
        break;
      }
      case key::kBackspace:
        if (pos_ == 0) return KeyEffect::Ignored;
        --pos_;
        erase();
        break;
      case key::kDel:
        erase();
        break;
      default:
        return KeyEffect::Ignored;
    }
    return KeyEffect::Edited;
  }

  std::string display() const override { return buffer_; }
  int cursor() const override { return pos_; }

 private:
  // The rest of the buffer shifts left and a blank is added at the end, so the width never
  // changes.
  void erase() {
    buffer_.erase(pos_, 1);
    buffer_.push_back(' ');
    modified_ = true;
  }

  Var var_;
  std::string positions_;
  std::string buffer_;
  int pos_ = 0;
};

// Number: integer digits come in from the right of the integer part, decimals after the
// point key. The sign takes one integer position.
class NumberEditor : public FieldEditor {
 public:
  NumberEditor(const Var& var, std::string_view picture)
      : var_(var), picture_(numberPicture(picture)) {}

  void load() override {
    // The value is laid out with the picture, and its digits are read back: those after the
    // point's offset are decimals. For example, layout "99,999.99" showing " 1,234.50" gives
    // integer "1234" and decimals "50".
    const std::string shown = formatNumber(var_.number(), picture_.layout);
    integer_.clear();
    decimals_.clear();
    negative_ = false;
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
      const char c = shown[i];
      if (c == '-') negative_ = true;
      if (c < '0' || c > '9') continue;
      (picture_.point >= 0 && i > picture_.point ? decimals_ : integer_).push_back(c);
    }
    // A "*" means the value did not fit the picture; it is then shown as stars, and store leaves
    // it alone.
    overflow_ = shown.find('*') != std::string::npos;
    inDecimals_ = false;
    decimalsFresh_ = false;
    fresh_ = true;
    modified_ = false;
  }

  bool store() override {
    if (overflow_) return true;
    std::int64_t mantissa = 0;
    // The digits join into one mantissa whose scale is the number of decimals typed; for example,
    // "12" and "5" give 125 at scale 1, which is 12.5.
    for (const char c : integer_ + decimals_) mantissa = mantissa * 10 + (c - '0');
    const auto value = platform::Decimal::fromParts(mantissa, static_cast<int>(decimals_.size()));
    var_.setNumber(negative_ ? -value : value);
    return true;
  }

  KeyEffect key(int k) override {
    if (k >= '0' && k <= '9') return digit(static_cast<char>(k));
    // A value too wide to show is only replaced, never edited in part.
    if (overflow_ && k != '-' && k != '+' && k != key::kDel) return KeyEffect::Ignored;
    switch (k) {
      case '-':
      case '+':
        // The first key of the field: a sign clears the value and sets the sign. After that, "+"
        // makes the value positive and "-" toggles the sign.
        if (fresh_) {
          clear();
          negative_ = k == '-';
        } else if (k == '+') {
          negative_ = false;
        } else if (!negative_ && significant() >= picture_.integerPositions) {
          return KeyEffect::Ignored;
        } else {
          negative_ = !negative_;
        }
        break;
      case '.':
        if (picture_.decimals == 0) return KeyEffect::Ignored;
        fresh_ = false;
        inDecimals_ = true;
        decimalsFresh_ = true;
        break;
      case key::kBackspace:
        fresh_ = false;
        decimalsFresh_ = false;
        // Backspace drops the last decimal, then leaves the decimals, then drops integer digits
        // from the right.
        if (inDecimals_ && !decimals_.empty())
          decimals_.pop_back();
        else if (inDecimals_)
          inDecimals_ = false;
        else if (!integer_.empty())
          integer_.pop_back();
        else
          return KeyEffect::Ignored;
        break;
      case key::kDel:
        clear();
        break;
      case key::kLeft:
      case key::kHome:
        // Left and Home return to the integer part without touching the value, so modified_ stays
        // as it was.
        inDecimals_ = false;
        return KeyEffect::Edited;
      default:
        return KeyEffect::Ignored;
    }
    modified_ = true;
    overflow_ = false;
    return KeyEffect::Edited;
  }

  std::string display() const override {
    if (overflow_) return std::string(picture_.layout.size(), '*');
    std::string integer = integer_;
    // Leading zeros are dropped only for display; integer_ keeps them, so they still count against
    // the room for digits.
    integer.erase(0, integer.find_first_not_of('0'));
    return layoutNumber(picture_, negative_, integer, decimals_);
  }

  int cursor() const override {
    // Right after the point key the cursor sits on the first decimal. Later it moves after the
    // decimals typed, but never past the last decimal position. In the integer part it stays just
    // left of the point, or on the last position when the picture has no decimals.
    if (inDecimals_ && decimalsFresh_) return picture_.point + 1;
    if (inDecimals_)
      return picture_.point + 1 + std::min<int>(decimals_.size(), picture_.decimals - 1);
    return picture_.point >= 0 ? picture_.point - 1 : static_cast<int>(picture_.layout.size()) - 1;
  }

 private:
  void clear() {
    integer_.clear();
    decimals_.clear();
    negative_ = false;
    inDecimals_ = false;
    fresh_ = false;
    modified_ = true;
    overflow_ = false;
  }

  int significant() const {
    const auto first = integer_.find_first_not_of('0');
    // Counts the integer digits after the leading zeros; for example, "0042" gives 2.
    return first == std::string::npos ? 0 : static_cast<int>(integer_.size() - first);
  }

  KeyEffect digit(char d) {
    if (fresh_) clear();
    if (inDecimals_) {
      if (decimalsFresh_) decimals_.clear();
      decimalsFresh_ = false;
      if (static_cast<int>(decimals_.size()) >= picture_.decimals) return KeyEffect::Ignored;
      decimals_.push_back(d);
      modified_ = true;
      return static_cast<int>(decimals_.size()) == picture_.decimals ? KeyEffect::Filled
                                                                     : KeyEffect::Edited;
    }
    // A minus takes one integer position away from the digits; for example, 5 positions hold 5
    // digits, or 4 when negative.
    const int room = picture_.integerPositions - (negative_ ? 1 : 0);
    if (static_cast<int>(integer_.size()) >= room) return KeyEffect::Ignored;
    integer_.push_back(d);
    modified_ = true;
    // Only a picture without decimals is Filled by its integer digits; otherwise the field waits
    // for the point key.
    return picture_.decimals == 0 && static_cast<int>(integer_.size()) == room ? KeyEffect::Filled
                                                                               : KeyEffect::Edited;
  }

  Var var_;
  NumberPicture picture_;
  std::string integer_;   // as typed, leading zeros included (they count as typed positions)
  std::string decimals_;  // as typed
  bool negative_ = false;
  bool inDecimals_ = false;
  bool decimalsFresh_ = false;  // the point key was pressed: the next decimal replaces them
  bool fresh_ = true;           // nothing typed yet: a digit or sign replaces the value
  bool overflow_ = false;       // the value does not fit the picture and was not retyped
};

// Date "dd-mm-yy": the six digit positions, the dashes skipped.
class DateEditor : public FieldEditor {
 public:
  explicit DateEditor(const Var& var) : var_(var) {}

  void load() override {
    buffer_ = formatDate(var_.date());
    pos_ = 0;
    modified_ = false;
  }

  bool store() override {
    const auto date = parseDate(buffer_);
    if (!date) return false;
    var_.date() = *date;
    return true;
  }

  KeyEffect key(int k) override {
    // A blank is accepted like a digit, to clear one position.
    if ((k >= '0' && k <= '9') || k == ' ') {
      buffer_[kOffsets[pos_]] = static_cast<char>(k);
      modified_ = true;
      if (pos_ == 5) return KeyEffect::Filled;
      ++pos_;
      return KeyEffect::Edited;
    }
    switch (k) {
      case key::kLeft:
        pos_ = std::max(pos_ - 1, 0);
        break;
      case key::kRight:
        pos_ = std::min(pos_ + 1, 5);
        break;
      case key::kHome:
        pos_ = 0;
        break;
      case key::kEnd:
        pos_ = 5;
        break;
      case key::kBackspace:
        if (pos_ == 0) return KeyEffect::Ignored;
        // Backspace first moves back, then blanks that position; the dashes are never touched.
        buffer_[kOffsets[--pos_]] = ' ';
        modified_ = true;
        break;
      case key::kDel:
        buffer_[kOffsets[pos_]] = ' ';
        modified_ = true;
        break;
      default:
        return KeyEffect::Ignored;
    }
    return KeyEffect::Edited;
  }

  std::string display() const override { return buffer_; }
  int cursor() const override { return kOffsets[pos_]; }

 private:
  // Buffer offsets of the six digit positions in "dd-mm-yy"; for example, position 2, the first
  // month digit, is offset 3.
  static constexpr std::array<int, 6> kOffsets = {0, 1, 3, 4, 6, 7};
  Var var_;
  std::string buffer_;
  int pos_ = 0;
};

}  // namespace

// The variable's type picks the editor, and the date editor ignores the picture.
std::unique_ptr<FieldEditor> makeEditor(const Var& var, std::string_view picture) {
  if (var.isNumber()) return std::make_unique<NumberEditor>(var, picture);
  if (var.isDate()) return std::make_unique<DateEditor>(var);
  return std::make_unique<TextEditor>(var, picture);
}

}  // namespace mx::shell
