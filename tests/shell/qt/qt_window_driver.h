#pragma once

// The one harness of the program's window on Qt: frmMain on the offscreen platform, driven with
// Qt's simulated keys and mouse clicks, its message boxes recorded and answered with OK. The
// behaviour test that both toolkits share drives it as a WindowDriver; the Qt window's own
// tests (frm_main_*_test.cpp) derive from FrmMainWindowTest and reach the widgets as well.

#include "conversion/number_text.h"
#include "shell/frm_main.h"
#include "tests/support/window_controls.h"
#include "tests/support/window_driver.h"

#include <QAccessible>
#include <QMainWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class QAccessibleInterface;

namespace testsupport {

// A message box as the Qt driver saw it: what every driver tells, and what a screen reader
// reads with it.
struct QtMessageSeen {
    MessageSeen seen;
    QAccessible::Role role = QAccessible::NoRole;
    std::string spoken;
    QString copied; // by Strg+C in the box
};

class QtWindowDriver final : public WindowDriver {
public:
    QtWindowDriver();
    // Drives a window that the program opened itself; open() replaces it by one of its own.
    explicit QtWindowDriver(QMainWindow* opened) : QtWindowDriver() { m_window = opened; }
    ~QtWindowDriver() override;

    void openWithRows(const conversion::NumberFormat& format,
                      std::span<const shell::frmMain::Row> rows) override;
    bool isOpen() override;
    void type(std::string_view control, std::string_view characters) override;
    void typeHere(std::string_view characters) override;
    void press(Key key) override;
    void click(std::string_view control) override;
    void pickFan(std::string_view listText) override;
    void paste(std::string_view control, std::string_view text) override;
    bool copyByContextMenu(std::string_view control) override;
    std::string clipboardText() override;
    std::string text(std::string_view control) override;
    std::string focus() override;
    std::string accessibleName(std::string_view control) override;
    std::string accessibleDescription(std::string_view control) override;
    TextDrawn drawn(std::string_view control) override;
    std::optional<MessageSeen> answerMessage() override;
    bool copyMessage() override;
    bool messageWaiting() override;

    // The window opened last, and its control with this name; the test stops if it has none.
    QMainWindow* window() const { return m_window; }
    template <typename T> T* widget(std::string_view name) const
    {
        return testsupport::control<T>(m_window, std::string(name).c_str());
    }
    // The next message box, as answerMessage() waits for it, with what a screen reader read.
    std::optional<QtMessageSeen> nextMessage();

private:
    QAccessibleInterface* accessibleOf(std::string_view control);
    QWidget* target() const;
    void activateAgain();

    std::unique_ptr<shell::frmMain> m_form;
    QMainWindow* m_window = nullptr;
    std::deque<QtMessageSeen> m_messages;
};

// The Qt window's own tests: a German frmMain opened anew for each test.
class FrmMainWindowTest : public testing::Test {
protected:
    void SetUp() override { openWindow(); }

    // Opens a new frmMain in the format, in place of the one before, and waits until it is
    // active.
    void openWindow(const conversion::NumberFormat& format = conversion::germanFormat())
    {
        driver.open(format);
        window = driver.window();
    }

    template <typename T> T* find(std::string_view name) const { return driver.widget<T>(name); }

    // Whether the last action showed a message box with this title (kept in shown), answered
    // with OK; says what came up instead.
    testing::AssertionResult messageBoxShown(std::string_view title)
    {
        shown = driver.nextMessage();
        if (!shown)
            return testing::AssertionFailure()
                   << "expected a message box titled \"" << title << "\" within 5 s, saw none";
        if (shown->seen.title != title)
            return testing::AssertionFailure() << "expected a message box titled \"" << title
                                               << "\", saw \"" << shown->seen.title << "\"";
        return testing::AssertionSuccess();
    }

    QtWindowDriver driver;
    QMainWindow* window = nullptr; // the form's
    std::optional<QtMessageSeen> shown;
};

} // namespace testsupport
