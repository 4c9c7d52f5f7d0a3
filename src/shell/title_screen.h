// The title screen: the product name in block letters over a shaded field, the product line
// and version, and the publisher's box.
#pragma once

namespace mx::shell {

void TITULSOC();

}  // namespace mx::shell
