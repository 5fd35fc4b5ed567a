#pragma once

#include <thread>

namespace toolkit {

// Work that the first frame waits for but that needs no window system: reading the font
// configuration, a good third of the start's instructions. It runs on a second core while
// Qt connects to the display and loads its plugins; wait() joins it before fonts are used.
class WarmUp {
public:
    WarmUp();
    ~WarmUp();
    WarmUp(const WarmUp&) = delete;
    WarmUp& operator=(const WarmUp&) = delete;

    void wait();

private:
    std::thread m_fonts;
};

} // namespace toolkit
