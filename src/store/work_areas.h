// The program's work areas: the four tables of this run, opened in their slots at start-up.
#pragma once

#include "platform/table.h"

namespace mx::store {

platform::WorkAreas& areas();

}  // namespace mx::store
