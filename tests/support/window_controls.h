#pragma once

// What the tests of the Qt window and of its controls need to find and drive the controls,
// to wait for what they do, and to say what they saw.

#include "tests/support/fan_picks.h"

#include <QApplication>
#include <QByteArray>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

// How GoogleTest prints the Qt values that the tests compare.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}
inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}
inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}
inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.width() << " x " << rect.height() << " at (" << rect.x() << ", " << rect.y()
         << ')';
}
template <typename T> void PrintTo(const QList<T>& items, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < items.size(); ++i) {
        *out << (i ? ", " : "") << testing::PrintToString(items[i]);
    }
    *out << '}';
}

namespace testsupport {

// How long a test waits for what a window does in answer to a key or a click.
inline constexpr std::chrono::milliseconds kDeadline{5000};

// Lets the event loop run until the condition holds or the deadline has passed; whether it
// holds.
template <typename Condition>
[[nodiscard]] bool waitUntil(Condition condition, std::chrono::milliseconds deadline = kDeadline)
{
    return QTest::qWaitFor(condition, static_cast<int>(deadline.count()));
}

// The object name of the widget with the focus, for a failure to name it; "none" if none.
inline QString focusName()
{
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("none");
}

// Chooses an item of an open menu, as the keyboard does: highlighted, then Enter. Qt 6.8's
// menus take no simulated mouse click on an item (the menu closes without choosing it),
// where 6.4's did; keys choose alike on both. False when the menu did not close.
[[nodiscard]] inline bool chooseFromMenu(QMenu* menu, QAction* item)
{
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_Return);
    return waitUntil([menu] { return !menu->isVisible(); });
}

// The window's control with this object name; the test stops when there is none.
template <typename T> T* control(QWidget* window, const char* name)
{
    auto* widget = window->findChild<T*>(QString::fromUtf8(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// The texts of txtCFM, txtCFM2, txtKubik and txtKubik2, in that order.
inline QStringList boxTexts(QWidget* window)
{
    QStringList texts;
    for (const char* name : {"txtCFM", "txtCFM2", "txtKubik", "txtKubik2"})
        texts << control<QLineEdit>(window, name)->text();
    return texts;
}

// The four boxes that picking this fan shows, in the order of boxTexts().
inline QStringList boxTexts(const FanPick& pick)
{
    QStringList texts;
    for (const char* text : pick.boxes)
        texts << QString::fromUtf8(text);
    return texts;
}

// Where a line edit draws its text: inside its frame, its text margins and the small margin
// that QLineEdit keeps around the text.
inline QRect textArea(QLineEdit* box)
{
    QStyleOptionFrame panel;
    panel.initFrom(box);
    panel.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, box) : 0;
    panel.state |= QStyle::State_Sunken;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &panel, box);
    return contents.marginsRemoved(box->textMargins()).adjusted(2, 1, -2, -1);
}

// Types as a keyboard would, key by key, characters outside ASCII included.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

// Notches of the mouse wheel over a widget (positive: towards the user), delivered as the
// platform delivers them.
inline void turnWheel(QWidget* widget, int notches)
{
    const QPointF local = QRectF(widget->rect()).center();
    QWheelEvent wheel(local, widget->mapToGlobal(local), {}, {0, notches * -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(widget, &wheel);
}

} // namespace testsupport
