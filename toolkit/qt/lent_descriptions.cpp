#include "toolkit/qt/lent_descriptions.h"

#include <QApplication>

#include <algorithm>
#include <utility>

namespace toolkit::qt {

namespace {

// Whether the focus is in the control, or in a popup it opened (the combo box's list).
bool holdsFocus(const QWidget& control, const QWidget* focus)
{
    for (const QWidget* widget = focus; widget; widget = widget->parentWidget()) {
        if (widget == &control)
            return true;
    }
    return false;
}

} // namespace

LentDescriptions::LentDescriptions(Changed changed) : m_changed(std::move(changed))
{
    // Given back once the focus has moved: a reader that hears of the new focus first passes
    // over a description change of the control it left, which it would otherwise speak.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!m_lent.empty())
            QMetaObject::invokeMethod(this, &LentDescriptions::giveBack, Qt::QueuedConnection);
    });
}

void LentDescriptions::lend(QWidget& told, QWidget& control, const QString& text)
{
    const auto lent = std::find_if(m_lent.begin(), m_lent.end(),
                                   [&told](const Lent& kept) { return kept.told == &told; });
    if (lent == m_lent.end())
        m_lent.push_back({&told, &control, told.accessibleDescription()});
    else
        lent->control = &control;
    if (told.accessibleDescription() == text)
        setDescription(told, QString());
    setDescription(told, text);
}

void LentDescriptions::setDescription(QWidget& widget, const QString& text)
{
    widget.setAccessibleDescription(text); // tells the screen reader
    if (m_changed)
        m_changed(widget);
}

void LentDescriptions::giveBack()
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    std::vector<Lent> back;
    std::erase_if(m_lent, [&](Lent& lent) {
        if (lent.told && lent.control && holdsFocus(*lent.control, focus))
            return false;
        back.push_back(std::move(lent));
        return true;
    });
    for (const Lent& lent : back) {
        if (lent.told)
            setDescription(*lent.told, lent.own);
    }
}

} // namespace toolkit::qt
