#pragma once

#include <QtGlobal>

#include <thread>

namespace toolkit::qt {

// Work that the first frame waits for, done on a second core while the main thread does
// something else. Construction starts reading the font configuration, the largest single
// piece of the start, while Qt connects to the display and loads its plugins. Once the
// application object exists, readFontDatabase() lets Qt list the fonts in the background.
// wait() joins what runs.
class WarmUp {
public:
    WarmUp();
    ~WarmUp();
    Q_DISABLE_COPY_MOVE(WarmUp)

    void readFontDatabase();
    void wait();

private:
    std::thread m_fonts;
};

} // namespace toolkit::qt
