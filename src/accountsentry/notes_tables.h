// The notes tables (entry 1.6.1): the figures of the six numeric tables of the notes, current
// and previous year side by side, entered screen by screen and saved once per section.
#pragma once

#include "accountsentry/notes_layout.h"

namespace mx::accountsentry {

// Runs the screens of one section for the company in work; the first screen abandoned ends
// the section. The screens accepted after editing are saved into the section's two records
// (current year, then previous year) and MEMORIA goes back to "  "; nothing is written when
// none was.
void editNoteSection(const NoteSection& section);

// The six sections in turn: leaving one with Esc only ends that one.
void notesTables();

}  // namespace mx::accountsentry
