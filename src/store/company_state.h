// What every save of an entry screen does to the company record and the tables: the state
// fields its data affect go back to "being entered", and the tables are flushed to disk when
// the settings ask for it.
#pragma once

#include <string_view>

#include "platform/table.h"

namespace mx::store {

// ESTADO (and, with `accountsToo`, CUENTA and MEMORIA) of the company become two blanks,
// under the record's lock (one the declaration already holds is kept). Nothing happens when
// the company has no record.
void resetCompanyStates(platform::Table& empre, int company, bool accountsToo);

// ESTADO of the company becomes `state` ("L " once the tax is computed), under the record's
// lock as above. Nothing happens when the company has no record.
void setTaxState(platform::Table& empre, int company, std::string_view state);

// One state field of the company ("ESTADO", "CUENTA" or "MEMORIA") becomes `state`, under
// the record's lock as above. Nothing happens when the company has no record.
void setCompanyState(platform::Table& empre, int company, std::string_view field,
                     std::string_view state);

// Flushes every table of the work areas when the setting MMEMDOS is "-".
void flushWhenAsked(platform::WorkAreas& areas);

}  // namespace mx::store
