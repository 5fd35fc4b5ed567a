#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace toolkit::qt {

// The descriptions that a window lends its controls to tell a screen reader news: a reader
// speaks a change of the focused control's description. Each control has its own back once
// the focus has left it, so that it is told apart by it again; the focus that leaves the
// program altogether leaves it the news.
class LentDescriptions final : public QObject {
public:
    // Runs after each description changed here, with the widget whose it is.
    using Changed = std::function<void(QWidget& widget)>;

    explicit LentDescriptions(Changed changed);

    // Gives `told` (the control, or a part of it that a reader may take as the focus) the text
    // as its description for as long as the focus stays in `control` or a popup of it. The same
    // text again is news as well: it comes after an empty description, since readers pass
    // over a description that matches the one they were told last.
    void lend(QWidget& told, QWidget& control, const QString& text);

private:
    void setDescription(QWidget& widget, const QString& text);
    // The controls that the focus has left get their own descriptions back.
    void giveBack();

    struct Lent {
        QPointer<QWidget> told;
        QPointer<QWidget> control;
        QString own;
    };
    std::vector<Lent> m_lent;
    Changed m_changed;
};

} // namespace toolkit::qt
