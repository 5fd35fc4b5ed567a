#include "tests/shell/qt/qt_window_driver.h"

#include "shell/frm_main.h"
#include "tests/support/window_controls.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/message_box.h"
#include "toolkit/qt/native.h"

#include <QAbstractButton>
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
#include <QtTest>

#include <cmath>
#include <deque>

namespace testsupport {

namespace {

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

// The menu's item that reads the text, its access key's "&" left out.
QAction* itemReading(QMenu& menu, const QString& text)
{
    for (QAction* item : menu.actions()) {
        if (QString(item->text()).remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0) == text)
            return item;
    }
    return nullptr;
}

// What the key or the click set going, run: a change that waits on the event loop.
void settle()
{
    QCoreApplication::processEvents();
}

} // namespace

// Records each message box, with what a screen reader reads with it and what Strg+C in it
// copies, and answers it with OK. A modal box runs its own event loop, which a click that
// shows it returns from only once the box is gone: so each box is answered from within its
// loop, as soon as it is up.
QtWindowDriver::QtWindowDriver()
{
    toolkit::qt::watchMessageBoxes([this](QMessageBox& box) {
        QtMessageSeen seen;
        seen.seen = {box.windowTitle().toStdString(), box.text().toStdString(), iconOf(box),
                     static_cast<int>(box.buttons().size())};
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box)) {
            seen.role = accessible->role();
            seen.spoken = accessible->text(QAccessible::Description).toStdString();
        }
        seen.copied = copiedFrom(box);
        m_messages.push_back(std::move(seen));
        if (QAbstractButton* ok = box.button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box.reject();
    });
}

QtWindowDriver::~QtWindowDriver()
{
    toolkit::qt::watchMessageBoxes({});
}

void QtWindowDriver::openWithRows(const conversion::NumberFormat& format,
                                  std::span<const shell::frmMain::Row> rows)
{
    m_form.reset();
    m_form = std::make_unique<shell::frmMain>(format, rows);
    m_window = &m_form->window().native().window();
    m_form->window().show();
    if (!QTest::qWaitForWindowActive(m_window))
        qFatal("frmMain did not become active");
}

bool QtWindowDriver::isOpen()
{
    return m_window && m_window->isVisible();
}

void QtWindowDriver::type(std::string_view control, std::string_view characters)
{
    QWidget* found = widget<QWidget>(control);
    found->setFocus(Qt::TabFocusReason);
    if (auto* box = qobject_cast<QLineEdit*>(found))
        box->selectAll();
    typeHere(characters);
}

void QtWindowDriver::typeHere(std::string_view characters)
{
    // U+0001 to U+001A are Strg with a letter.
    for (const QChar c : fromUtf8(characters)) {
        if (c.unicode() >= 1 && c.unicode() <= 26)
            QTest::keyClick(target(), static_cast<Qt::Key>(Qt::Key_A + c.unicode() - 1),
                            Qt::ControlModifier);
        else
            testsupport::typeText(target(), QString(c));
    }
    settle();
}

void QtWindowDriver::press(Key key)
{
    Qt::KeyboardModifiers modifiers;
    const Qt::Key qt = qtKey(key, modifiers);
    QTest::keyClick(target(), qt, modifiers);
    activateAgain();
    settle();
}

void QtWindowDriver::click(std::string_view control)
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
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!waitUntil([menu] { return menu->isVisible(); }))
        qFatal("the menu of %s did not open within 5 s", qPrintable(name));
    // The item itself is chosen as the keyboard chooses it (chooseFromMenu).
    if (!chooseFromMenu(menu, item))
        qFatal("the menu of %s stayed open after choosing it", qPrintable(name));
    activateAgain();
}

void QtWindowDriver::pickFan(std::string_view listText)
{
    auto* list = widget<QComboBox>("cmbLüfter");
    const int position = list->findText(fromUtf8(listText), Qt::MatchExactly);
    if (position < 0)
        qFatal("no fan %s in the list", std::string(listText).c_str());
    list->showPopup();
    QAbstractItemView* view = list->view();
    if (!waitUntil([view] { return view->isVisible(); }))
        qFatal("the fan list did not open within 5 s");
    const QRect item = view->visualRect(view->model()->index(position, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    settle();
    activateAgain();
    settle();
}

void QtWindowDriver::paste(std::string_view control, std::string_view text)
{
    QGuiApplication::clipboard()->setText(fromUtf8(text));
    type(control, {});
    QTest::keyClick(target(), Qt::Key_Insert, Qt::ShiftModifier);
}

std::string QtWindowDriver::text(std::string_view control)
{
    QWidget* found = widget<QWidget>(control);
    if (auto* list = qobject_cast<QComboBox*>(found))
        return list->currentText().toStdString();
    return qobject_cast<QLineEdit*>(found)->text().toStdString();
}

std::string QtWindowDriver::focus()
{
    QWidget* focus = QApplication::focusWidget();
    // The combo box's text part holds the focus on the combo's behalf.
    if (focus && qobject_cast<QComboBox*>(focus->parentWidget()))
        focus = focus->parentWidget();
    if (!focus || focus->window() != m_window)
        return {};
    return focus->objectName().toStdString();
}

std::string QtWindowDriver::accessibleName(std::string_view control)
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

std::string QtWindowDriver::accessibleDescription(std::string_view control)
{
    return accessibleOf(control)->text(QAccessible::Description).toStdString();
}

TextDrawn QtWindowDriver::drawn(std::string_view control)
{
    auto* box = widget<QLineEdit>(control);
    const int room = textArea(box).width();
    const qreal width = QFontMetricsF(box->font()).horizontalAdvance(box->text());
    return {box->font().pointSizeF(), static_cast<int>(std::ceil(width)), room};
}

std::optional<MessageSeen> QtWindowDriver::answerMessage()
{
    std::optional<QtMessageSeen> next = nextMessage();
    if (!next)
        return std::nullopt;
    return next->seen;
}

std::optional<QtMessageSeen> QtWindowDriver::nextMessage()
{
    if (!waitUntil([this] { return !m_messages.empty(); }))
        return std::nullopt;
    QtMessageSeen seen = m_messages.front();
    m_messages.pop_front();
    return seen;
}

bool QtWindowDriver::messageWaiting()
{
    return !m_messages.empty();
}

bool QtWindowDriver::copyByContextMenu(std::string_view control)
{
    // Through the window, as the platform delivers a click: a widget that is sent a click of
    // its own is not asked for a context menu.
    QWidget* box = widget<QWidget>(control);
    QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, {},
                      box->mapTo(m_window, box->rect().center()));
    QMenu* menu = nullptr;
    QAction* copy = nullptr;
    const bool opened = waitUntil([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        copy = menu ? itemReading(*menu, QStringLiteral("Kopieren")) : nullptr;
        return copy != nullptr;
    });
    if (!opened) {
        if (menu)
            menu->close();
        return false;
    }
    if (!chooseFromMenu(menu, copy))
        qFatal("the menu of %s stayed open after \"Kopieren\"", std::string(control).c_str());
    activateAgain();
    return true;
}

std::string QtWindowDriver::clipboardText()
{
    return clipboardHolds().toStdString();
}

bool QtWindowDriver::copyMessage()
{
    if (!waitUntil([this] { return !m_messages.empty(); }))
        return false;
    putOnClipboard(m_messages.front().copied);
    return true;
}

QAccessibleInterface* QtWindowDriver::accessibleOf(std::string_view control)
{
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(widget<QWidget>(control));
    if (!accessible)
        qFatal("%s has no accessible interface", std::string(control).c_str());
    return accessible;
}

// An open menu takes the keys, else the control with the focus.
QWidget* QtWindowDriver::target() const
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return m_window;
}

// A window manager activates the window again once a message box is gone; the offscreen
// platform has none.
void QtWindowDriver::activateAgain()
{
    if (!isOpen() || QApplication::activeWindow() == m_window ||
        QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window))
        qFatal("frmMain did not become active again");
}

std::unique_ptr<WindowDriver> makeWindowDriver()
{
    return std::make_unique<QtWindowDriver>();
}

} // namespace testsupport
