/*
 * Keeps the active colour set in the shell state and applies its normal attribute to the console.
 * With colour off, the set chosen by setColorMode stays in place and each setter is a no-op.
 */
#include "shell/colors.h"

#include "platform/console.h"
#include "shell/state.h"

namespace mx::shell {
namespace {
void use(const ColorSet& set) {
  auto& s = shellState();
  // Colour off: the monochrome set stays, and the console attribute is left untouched.
  if (!s.colorOn) return;
  s.colors = set;
  platform::console().setAttr(set.normal);
}
}  // namespace

void setColorMode(bool on) {
  auto& s = shellState();
  s.colorOn = on && platform::console().hasColor();
  s.colors = s.colorOn ? colors::kNormal : colors::kMonochrome;
  platform::console().setAttr(s.colors.normal);
}

void useNormalColor() {
  use(colors::kNormal);
}
void useTitleColor() {
  use(colors::kTitle);
}
void useTitleScreenColor() {
  use(colors::kTitleScreen);
}
std::uint8_t editFieldAttr() {
  return shellState().colors.edit;
}
std::uint8_t otherFieldAttr() {
  return shellState().colors.unselected;
}

}  // namespace mx::shell
