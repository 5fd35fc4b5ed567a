#pragma once

namespace toolkit::qt {

// Settings for the whole process, made before the program starts any thread of its own or
// Qt's: one allocator arena and small thread stacks, so that the program's address space does
// not grow by tens of megabytes with each thread, and a German report of a crash instead of
// the shell's "Speicherzugriffsfehler". Make one as the very first thing.
class ProcessSetup {
public:
    ProcessSetup() noexcept;
};

} // namespace toolkit::qt
