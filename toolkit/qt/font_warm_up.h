#pragma once

#include <QtGlobal>

#include <pthread.h>

namespace toolkit::qt {

// Qt has fontconfig read its configuration, and then lists every font family, when the window
// first needs a font: most of what the first frame waits for beyond a bare window. A FontWarmUp
// reads them on a thread of its own while the main thread waits elsewhere: fontconfig's
// configuration from its making on, while Qt connects to the display; the font list from
// readFontList() on, which needs the application object, while the accessibility bridge waits
// on the session bus. finish() (or the destructor) waits for it. The thread takes a small stack
// and no allocator arena of its own (see ProcessSetup), so it costs the address space hardly
// anything. It reads numbers in a C locale of its own, never the process's, which Qt sets
// while the thread runs.
class FontWarmUp {
public:
    FontWarmUp() noexcept;
    ~FontWarmUp();
    Q_DISABLE_COPY_MOVE(FontWarmUp)

    void readFontList() noexcept;
    void finish() noexcept;

private:
    void start(void* (*work)(void*)) noexcept;

    pthread_t m_thread{};
    bool m_running = false;
};

} // namespace toolkit::qt
