#pragma once

namespace toolkit::guards {

// Settings for the whole process, made before the program starts any thread of its own or
// Qt's: room for the open files that the window needs, one allocator arena and small thread
// stacks, so that the program's address space does not grow by tens of megabytes with each
// thread, and a German report of a crash instead of the shell's "Speicherzugriffsfehler".
void setUpProcess() noexcept;

} // namespace toolkit::guards
