#pragma once

// What the tests of the Qt window and of its controls need to find and drive the controls.

#include "tests/support/fan_picks.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

namespace testsupport {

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
