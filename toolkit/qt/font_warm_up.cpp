#include "toolkit/qt/font_warm_up.h"

#include "toolkit/startup_guards/small_thread.h"

#include <QFontDatabase>
#include <QStringList>

#include <clocale>
#include <dlfcn.h>

namespace toolkit::qt {

namespace {

// Fontconfig's parser and Qt's font list need far less than this.
constexpr std::size_t kStackSize = 256 * 1024;

extern "C" void* readConfiguration(void*)
{
    // Fontconfig's parser reads numbers through localeconv() and strtod(), which read the
    // thread's locale; the process's is Qt's to set meanwhile.
    const locale_t own = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (own)
        uselocale(own);
    // Fontconfig comes with Qt's own libraries; where it does not, there is nothing to read.
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
        init();
    if (own) {
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(own);
    }
    return nullptr;
}

extern "C" void* readList(void*)
{
    try {
        // Thread-safe: a main thread that needs a font meanwhile waits for the list.
        static_cast<void>(QFontDatabase::families());
    } catch (...) {
        // The main thread reads it itself then.
    }
    return nullptr;
}

} // namespace

FontWarmUp::FontWarmUp() noexcept
{
    start(readConfiguration);
}

FontWarmUp::~FontWarmUp()
{
    finish();
}

void FontWarmUp::readFontList() noexcept
{
    finish();
    start(readList);
}

void FontWarmUp::finish() noexcept
{
    if (m_running)
        pthread_join(m_thread, nullptr);
    m_running = false;
}

void FontWarmUp::start(void* (*work)(void*)) noexcept
{
    m_running = guards::startSmallThread(kStackSize, work, nullptr, &m_thread);
}

} // namespace toolkit::qt
