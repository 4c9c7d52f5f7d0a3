// The board certificate (entry 1.6.3): the model of certificate, the meeting date (section
// CE) and the certificate's data (section CJ: a fixed first record, then the result
// application lines and the lines the model asks for).
#pragma once

namespace mx::accountsentry {

// Asks for the model, shows the certificate of the company in work (edit mode when it has
// none) and saves it when accepted after editing or when another model was chosen; the save
// sets MEMORIA back to "  ".
void boardCertificate();

}  // namespace mx::accountsentry
