#include "toolkit/qt/font_warm_up.h"

#include <QFontDatabase>
#include <QStringList>

#include <dlfcn.h>

namespace toolkit::qt {

namespace {

// Fontconfig's parser and Qt's font list need far less than this.
constexpr std::size_t kStackSize = 256 * 1024;

extern "C" void* readConfiguration(void*)
{
    // Fontconfig comes with Qt's own libraries; where it does not, there is nothing to read.
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
        init();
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
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    pthread_attr_setstacksize(&attributes, kStackSize);
    m_running = pthread_create(&m_thread, &attributes, work, nullptr) == 0;
    pthread_attr_destroy(&attributes);
}

} // namespace toolkit::qt
