#include "toolkit/qt/combo_box.h"

#include "toolkit/qt/line_edit_text.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

#include <set>

namespace toolkit::qt {

namespace {

// Whether the style draws the combo box's arrow, and so its button, at the option's size:
// Adwaita's styles, for one, draw a box lower than they would make it as a flat bar with
// neither. Drawn into a picture of its own, the arrow's part shows more than one colour.
bool drawsArrow(const QStyle& style, const QStyleOptionComboBox& option, const QWidget* box)
{
    QImage picture(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        style.drawComplexControl(QStyle::CC_ComboBox, &option, &painter, box);
    }
    const QRect arrow =
        style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box) &
        picture.rect();
    std::set<QRgb> colours;
    for (int y = arrow.top(); y <= arrow.bottom() && colours.size() < 2; ++y)
        for (int x = arrow.left(); x <= arrow.right() && colours.size() < 2; ++x)
            colours.insert(picture.pixel(x, y));
    return colours.size() > 1;
}

// Fusion, made once and kept as long as the application.
QStyle* fusion()
{
    static QStyle* const style = [] {
        QStyle* made = QStyleFactory::create(QStringLiteral("Fusion"));
        if (made)
            made->setParent(qApp);
        return made;
    }();
    return style;
}

// Keeps keys from the list's view while the list is closed. A screen reader's bridge to the
// accessibility bus holds each key press back until the reader has seen it and then hands it
// to the widget it was meant for: a Return that picked an item from the open list comes back
// to the list after it closed, and Qt would pick the item a second time.
class ClosedListKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (auto* view = qobject_cast<QWidget*>(watched); view && !view->isVisible())
                return true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The text part; it knows when it is finishing an edit, which is when QComboBox would match
// the typed text against the list.
class ComboBox::TextPart : public QLineEdit {
public:
    explicit TextPart(QWidget* parent) : QLineEdit(parent) {}

    bool finishingEdit() const { return m_finishing; }

    // A name wider than the text part shows from its first character, the maker's name, rather
    // than from its end: the caret goes to the start, and a whole text selected stays selected.
    void showFromStart()
    {
        const auto length = static_cast<int>(text().size());
        if (hasSelectedText() && selectionLength() == length)
            setSelection(length, -length);
        else
            setCursorPosition(0);
    }

    // What a screen reader meets when the combo box takes the focus, since the text part is
    // what then has it.
    class Accessible;
    static QAccessibleInterface* accessibleFor(const QString& className, QObject* object);

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool commit = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const FinishingScope scope(m_finishing, commit);
        QLineEdit::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        const FinishingScope scope(m_finishing, true);
        QLineEdit::focusOutEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        // Tab selects the whole text; a click or a return from the menu bar keeps the caret.
        if (hasSelectedText() && selectionLength() == text().size())
            showFromStart();
    }

private:
    struct FinishingScope {
        FinishingScope(bool& flag, bool on) : m_flag(flag), m_was(flag) { m_flag = m_flag || on; }
        ~FinishingScope() { m_flag = m_was; }
        FinishingScope(const FinishingScope&) = delete;
        FinishingScope& operator=(const FinishingScope&) = delete;
        bool& m_flag;
        bool m_was;
    };

    bool m_finishing = false;
};

// The text part speaks for the combo box: it bears the combo box's name and is labelled by
// the combo box's label. Qt's own line edit interface would leave it nameless and name the
// combo box as its controller once for each of the combo box's internal connections.
class ComboBox::TextPart::Accessible final : public LineEditAccessible,
                                             public QAccessibleEditableTextInterface {
public:
    explicit Accessible(TextPart* part) : LineEditAccessible(part) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return LineEditAccessible::interface_cast(type);
    }

    using LineEditText::text;
    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name) {
            if (QWidget* combo = part()->parentWidget();
                combo && !combo->accessibleName().isEmpty())
                return combo->accessibleName();
            const auto labels = relations(QAccessible::Label);
            if (!labels.isEmpty())
                return labels.front().first->text(QAccessible::Name);
        }
        return LineEditAccessible::text(type);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(part()->parentWidget());
        if (!combo || !(match & QAccessible::Label))
            return {};
        return combo->relations(QAccessible::Label);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !part()->isReadOnly();
        state.readOnly = part()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    void deleteText(int start, int end) override
    {
        part()->setSelection(start, end - start);
        part()->del();
    }
    void insertText(int offset, const QString& text) override
    {
        part()->setCursorPosition(offset);
        part()->insert(text);
    }
    void replaceText(int start, int end, const QString& text) override
    {
        part()->setSelection(start, end - start);
        part()->insert(text);
    }

private:
    TextPart* part() const { return static_cast<TextPart*>(widget()); }
};

QAccessibleInterface* ComboBox::TextPart::accessibleFor(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    if (auto* part = dynamic_cast<TextPart*>(object))
        return new Accessible(part);
    return nullptr;
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    static const bool accessible = [] {
        QAccessible::installFactory(&TextPart::accessibleFor);
        return true;
    }();
    Q_UNUSED(accessible);
    // Handing over the text part makes the combo box editable. setEditable(true) first would
    // also build a default line edit, its completer and the list's view, all at start.
    m_textPart = new TextPart(this);
    setLineEdit(m_textPart);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // completion would pick an item from typing as well
    // Qt's default lets a wheel notch over the closed box take the focus and pick a fan.
    setFocusPolicy(Qt::StrongFocus);

    connect(this, &QComboBox::activated, this, [this] {
        if (m_textPart->finishingEdit())
            return;
        m_textPart->showFromStart();
        if (m_click)
            m_click();
    });
}

void ComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    keepDrawnWhole();
}

void ComboBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::StyleChange && !m_choosingStyle)
        keepDrawnWhole();
}

void ComboBox::keepDrawnWhole()
{
    if (size().isEmpty())
        return;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.rect = rect();
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    QStyle* wanted = nullptr; // the application's
    if (!drawsArrow(*QApplication::style(), option, this) && fusion() &&
        drawsArrow(*fusion(), option, this))
        wanted = fusion();
    if (wanted == (testAttribute(Qt::WA_SetStyle) ? style() : nullptr))
        return;
    m_choosingStyle = true;
    setStyle(wanted);
    m_choosingStyle = false;
}

void ComboBox::showPopup()
{
    // The list's view is made when it first opens; the filter goes in ahead of QComboBox's own.
    if (!m_closedListKeys) {
        m_closedListKeys = new ClosedListKeys(this);
        view()->installEventFilter(m_closedListKeys);
    }
    QComboBox::showPopup();
}

void ComboBox::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void ComboBox::setClickHandler(ClickHandler handler)
{
    m_click = std::move(handler);
}

} // namespace toolkit::qt
