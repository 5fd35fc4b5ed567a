// The behaviour test's driver on Qt: the program's window on the offscreen platform, driven
// with Qt's simulated keys and mouse clicks.
#include "shell/frm_main.h"
#include "tests/support/window_controls.h"
#include "tests/support/window_driver.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/message_box.h"
#include "toolkit/qt/native.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QtTest>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace testsupport {

namespace {

constexpr int kDeadlineMs = 5000;

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

toolkit::MessageIcon iconOf(const QMessageBox& box)
{
    switch (box.icon()) {
    case QMessageBox::Warning:
        return toolkit::MessageIcon::Warning;
    case QMessageBox::Critical:
        return toolkit::MessageIcon::Critical;
    default:
        return toolkit::MessageIcon::Information;
    }
}

Qt::Key qtKey(Key key, Qt::KeyboardModifiers& modifiers)
{
    modifiers = Qt::NoModifier;
    switch (key) {
    case Key::Tab:
        return Qt::Key_Tab;
    case Key::ShiftTab:
        modifiers = Qt::ShiftModifier;
        return Qt::Key_Backtab;
    case Key::F10:
        return Qt::Key_F10;
    case Key::Down:
        return Qt::Key_Down;
    case Key::Enter:
        return Qt::Key_Return;
    case Key::Escape:
        return Qt::Key_Escape;
    case Key::Space:
        return Qt::Key_Space;
    case Key::KeypadDecimal:
        // As German keyboard layouts write it.
        modifiers = Qt::KeypadModifier;
        return Qt::Key_Comma;
    case Key::KeypadEnter:
        modifiers = Qt::KeypadModifier;
        return Qt::Key_Enter;
    case Key::CtrlC:
        modifiers = Qt::ControlModifier;
        return Qt::Key_C;
    case Key::CtrlInsert:
        modifiers = Qt::ControlModifier;
        return Qt::Key_Insert;
    }
    return Qt::Key_unknown;
}

// The clipboard's text, or none.
QString clipboardHolds()
{
    return QGuiApplication::clipboard()->text();
}

void putOnClipboard(const QString& text)
{
    if (text.isEmpty())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(text);
}

// What Strg+C in the box puts on the clipboard, pressed where the box has its focus; the
// clipboard keeps what it held before.
QString copiedFrom(QMessageBox& box)
{
    const QString before = clipboardHolds();
    QGuiApplication::clipboard()->clear();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == &box ? focus : &box, Qt::Key_C,
                    Qt::ControlModifier);
    const QString copied = clipboardHolds();
    putOnClipboard(before);
    return copied;
}

class QtWindowDriver final : public WindowDriver {
public:
    // A modal box runs its own event loop, which a click that shows it returns from only once
    // the box is gone. So each box is answered from within its loop, as soon as it is up, and
    // Strg+C is pressed in it first: copyMessage() hands on what that copied.
    QtWindowDriver()
    {
        toolkit::qt::watchMessageBoxes([this](QMessageBox& box) {
            m_messages.push_back({{box.windowTitle().toStdString(), box.text().toStdString(),
                                   iconOf(box), static_cast<int>(box.buttons().size())},
                                  copiedFrom(box)});
            QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        });
    }

    ~QtWindowDriver() override { toolkit::qt::watchMessageBoxes({}); }

    void open(const conversion::NumberFormat& format) override
    {
        m_form.reset();
        m_form = std::make_unique<shell::frmMain>(format);
        m_window = &m_form->window().native().window();
        m_form->window().show();
        if (!QTest::qWaitForWindowActive(m_window))
            qFatal("frmMain did not become active");
    }

    bool isOpen() override { return m_window && m_window->isVisible(); }

    void type(std::string_view control, std::string_view characters) override
    {
        QWidget* widget = find<QWidget>(control);
        widget->setFocus(Qt::TabFocusReason);
        if (auto* box = qobject_cast<QLineEdit*>(widget))
            box->selectAll();
        typeHere(characters);
    }

    void typeHere(std::string_view characters) override
    {
        for (const QChar c : fromUtf8(characters)) {
            if (c.unicode() >= 1 && c.unicode() <= 26)
                QTest::keyClick(target(), static_cast<Qt::Key>(Qt::Key_A + c.unicode() - 1),
                                Qt::ControlModifier);
            else
                testsupport::typeText(target(), QString(c));
        }
        settle();
    }

    void press(Key key) override
    {
        Qt::KeyboardModifiers modifiers;
        const Qt::Key qt = qtKey(key, modifiers);
        QTest::keyClick(target(), qt, modifiers);
        activateAgain();
        settle();
    }

    void click(std::string_view control) override
    {
        const QString name = fromUtf8(control);
        if (auto* button = m_window->findChild<QPushButton*>(name)) {
            QTest::mouseClick(button, Qt::LeftButton);
            activateAgain();
            settle();
            return;
        }
        auto* item = m_window->findChild<QAction*>(name);
        auto* menu = item ? qobject_cast<QMenu*>(item->parent()) : nullptr;
        if (!menu)
            qFatal("no button and no menu item %s", qPrintable(name));
        QMenuBar* bar = m_window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, kDeadlineMs))
            qFatal("the menu of %s did not open", qPrintable(name));
        // Onto the item first, as a hand moves the mouse, and through the menu's window, as the
        // platform delivers it: Qt 6.8 takes a click only on the item that the pointer made
        // active.
        const QPoint onItem = menu->actionGeometry(item).center();
        QTest::mouseMove(menu->windowHandle(), onItem);
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, onItem);
        activateAgain();
        settle();
    }

    void pickFan(std::string_view listText) override
    {
        auto* list = find<QComboBox>("cmbLüfter");
        const int position = list->findText(fromUtf8(listText), Qt::MatchExactly);
        if (position < 0)
            qFatal("no fan %s in the list", std::string(listText).c_str());
        list->showPopup();
        QAbstractItemView* view = list->view();
        if (!QTest::qWaitFor([view] { return view->isVisible(); }, kDeadlineMs))
            qFatal("the fan list did not open");
        const QRect item = view->visualRect(view->model()->index(position, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        settle();
        activateAgain();
        settle();
    }

    void paste(std::string_view control, std::string_view text) override
    {
        QGuiApplication::clipboard()->setText(fromUtf8(text));
        type(control, {});
        QTest::keyClick(target(), Qt::Key_Insert, Qt::ShiftModifier);
    }

    std::string text(std::string_view control) override
    {
        QWidget* widget = find<QWidget>(control);
        if (auto* list = qobject_cast<QComboBox*>(widget))
            return list->currentText().toStdString();
        return qobject_cast<QLineEdit*>(widget)->text().toStdString();
    }

    std::string focus() override
    {
        QWidget* focus = QApplication::focusWidget();
        // The combo box's text part holds the focus on the combo's behalf.
        if (focus && qobject_cast<QComboBox*>(focus->parentWidget()))
            focus = focus->parentWidget();
        if (!focus || focus->window() != m_window)
            return {};
        return focus->objectName().toStdString();
    }

    std::string accessibleName(std::string_view control) override
    {
        QAccessibleInterface* accessible = accessibleOf(control);
        // Qt names a combo box by its text; a screen reader names it by the label that the
        // relation gives.
        if (accessible->role() == QAccessible::ComboBox) {
            const auto labelledBy = accessible->relations(QAccessible::Label);
            if (!labelledBy.isEmpty())
                return labelledBy.front().first->text(QAccessible::Name).toStdString();
        }
        return accessible->text(QAccessible::Name).toStdString();
    }

    std::string accessibleDescription(std::string_view control) override
    {
        return accessibleOf(control)->text(QAccessible::Description).toStdString();
    }

    TextDrawn drawn(std::string_view control) override
    {
        auto* box = find<QLineEdit>(control);
        // Inside the frame, the text margins and the margin that QLineEdit keeps around the
        // text.
        QStyleOptionFrame panel;
        panel.initFrom(box);
        panel.lineWidth = box->hasFrame()
                              ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, box)
                              : 0;
        panel.state |= QStyle::State_Sunken;
        const QRect contents =
            box->style()->subElementRect(QStyle::SE_LineEditContents, &panel, box);
        const int room = contents.marginsRemoved(box->textMargins()).width() - 4;
        const qreal width = QFontMetricsF(box->font()).horizontalAdvance(box->text());
        return {box->font().pointSizeF(), static_cast<int>(std::ceil(width)), room};
    }

    std::optional<MessageSeen> answerMessage() override
    {
        if (!QTest::qWaitFor([this] { return !m_messages.empty(); }, kDeadlineMs))
            return std::nullopt;
        MessageSeen seen = m_messages.front().seen;
        m_messages.pop_front();
        return seen;
    }

    bool copyMessage() override
    {
        if (!QTest::qWaitFor([this] { return !m_messages.empty(); }, kDeadlineMs))
            return false;
        putOnClipboard(m_messages.front().copied);
        return true;
    }

    bool messageWaiting() override { return !m_messages.empty(); }

    bool copyByContextMenu(std::string_view control) override
    {
        // Through the window, as the platform delivers a click: a widget that is sent a click
        // of its own is not asked for a context menu.
        QWidget* box = find<QWidget>(control);
        QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, {},
                          box->mapTo(m_window, box->rect().center()));
        QMenu* menu = nullptr;
        QAction* copy = nullptr;
        const bool opened = QTest::qWaitFor(
            [&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                copy = menu ? itemReading(*menu, QStringLiteral("Kopieren")) : nullptr;
                return copy != nullptr;
            },
            kDeadlineMs);
        if (!opened) {
            if (menu)
                menu->close();
            return false;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
        const bool closed = QTest::qWaitFor(
            [menu = QPointer<QMenu>(menu)] { return !menu || !menu->isVisible(); }, kDeadlineMs);
        if (!closed)
            qFatal("the menu of %s stayed open after \"Kopieren\"", std::string(control).c_str());
        activateAgain();
        return true;
    }

    std::string clipboardText() override { return clipboardHolds().toStdString(); }

private:
    template <typename T> T* find(std::string_view name)
    {
        return testsupport::control<T>(m_window, std::string(name).c_str());
    }

    QAccessibleInterface* accessibleOf(std::string_view control)
    {
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(find<QWidget>(control));
        if (!accessible)
            qFatal("%s has no accessible interface", std::string(control).c_str());
        return accessible;
    }

    // An open menu takes the keys, else the control with the focus.
    QWidget* target() const
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup;
        if (QWidget* focus = QApplication::focusWidget())
            return focus;
        return m_window;
    }

    // The menu's item that reads the text, its access key's "&" left out.
    static QAction* itemReading(QMenu& menu, const QString& text)
    {
        for (QAction* item : menu.actions()) {
            if (QString(item->text()).remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0) ==
                text)
                return item;
        }
        return nullptr;
    }

    // What the key or the click set going, run: a change that waits on the event loop.
    static void settle() { QCoreApplication::processEvents(); }

    // A window manager activates the window again once a message box is gone; the offscreen
    // platform has none.
    void activateAgain()
    {
        if (!isOpen() || QApplication::activeWindow() == m_window ||
            QApplication::activePopupWidget() || QApplication::activeModalWidget())
            return;
        m_window->activateWindow();
        if (!QTest::qWaitForWindowActive(m_window))
            qFatal("frmMain did not become active again");
    }

    std::unique_ptr<shell::frmMain> m_form;
    QMainWindow* m_window = nullptr;
    struct Answered {
        MessageSeen seen;
        QString copied; // by Strg+C in the box
    };
    std::deque<Answered> m_messages;
};

} // namespace

std::unique_ptr<WindowDriver> makeWindowDriver()
{
    return std::make_unique<QtWindowDriver>();
}

} // namespace testsupport

// The application object lives as long as the tests run.
int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    toolkit::qt::setUpApplication(application);
    return RUN_ALL_TESTS();
}
