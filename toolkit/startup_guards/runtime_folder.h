#pragma once

namespace toolkit::guards {

// Qt looks for a file in the user's runtime folder while it makes the application object,
// and where XDG_RUNTIME_DIR names no folder that it can use, it makes one: under TMPDIR, or
// at the top of the file system where TMPDIR names no folder. The program keeps nothing
// there. Called before any thread starts, this points TMPDIR, for the rest of the program,
// at a place where no folder can be made, so that Qt makes none; the program makes no
// temporary files. Returns whether it did.
bool spareRuntimeFolder();

// Whether spareRuntimeFolder() kept Qt from making one.
bool runtimeFolderSpared() noexcept;

} // namespace toolkit::guards
