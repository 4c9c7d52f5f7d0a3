// The screens of joint taxation: the volume of operations by territory (section "TR"), run
// from the other-data menu, and the apportionment of the foral part of the result among the
// four foral territories (section "L6"), the liquidation's last screen.
#pragma once

namespace mx::taxcalc {

// The "TR" screen; saved after an edit pass with sound volumes. False when abandoned.
bool F_SOCCONJU();
// The "L6" screen from the latest "TR" and "L5"; saved when confirmed. False when abandoned.
bool F_LIQCONJU();

}  // namespace mx::taxcalc
