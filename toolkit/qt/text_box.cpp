#include "toolkit/qt/text_box.h"

#include "toolkit/common/fit.h"
#include "toolkit/common/texts.h"
#include "toolkit/common/typing.h"
#include "toolkit/qt/clipboard_deadline.h"
#include "toolkit/qt/copy.h"
#include "toolkit/qt/qt_assumptions.h"
#include "toolkit/qt/readable_text.h"
#include "toolkit/qt/text.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace toolkit::qt {

namespace {

constexpr std::int16_t kBackspace = 8;
constexpr std::int16_t kEnter = 13;
constexpr std::int16_t kEscape = 27;
constexpr auto kCtrlBackspace = static_cast<std::int16_t>(common::kCtrlBackspace);

// QLineEdit keeps this many pixels between its contents' edges and the text.
constexpr int kLineEditTextMargin = 2;
// Characters inserted or removed that the undo steps hold before the older ones are
// forgotten: many times what the box is for, and far fewer than a long paste brings.
constexpr qsizetype kUndoReach = 4096;

// The start of a text that a room of so many UTF-16 units takes, cut between characters.
QString startThatFits(const QString& text, int room)
{
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<std::size_t>(text.size()));
    return text.left(static_cast<qsizetype>(common::typedThatFits(units, room).size()));
}

std::int16_t codeOf(QChar c) noexcept
{
    return static_cast<std::int16_t>(c.unicode());
}

bool isPrintable(const QString& text) noexcept
{
    return !text.isEmpty() && text.front().unicode() >= 32 && text.front().unicode() != 127;
}

// AltGr arrives as Ctrl+Alt on some platforms. It types a character of its own then, where a
// real Ctrl+Alt leaves the key's own character in the event's text.
bool typedWithAltGr(const QKeyEvent& event)
{
    const int key = event.key();
    if (key < 0x20 || key > 0xff)
        return true;
    return QChar(static_cast<char16_t>(key)).toCaseFolded() != event.text().front().toCaseFolded();
}

// The character code that a key press types, as a key-press handler receives it: printable
// characters by their UTF-16 code, Backspace 8, Enter 13, Esc 27, Ctrl+letter 1 to 26. Keys
// that type no character (arrows, Home, End, Delete, Tab, function keys, Ctrl with a digit or
// a sign) have none.
std::optional<std::int16_t> characterCode(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key();
    switch (key) {
    case Qt::Key_Backspace:
        return modifiers & Qt::ControlModifier ? kCtrlBackspace : kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kEnter;
    case Qt::Key_Escape:
        return kEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return std::nullopt;
    default:
        break;
    }
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    if (ctrl && !alt && key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<std::int16_t>(key - Qt::Key_A + 1);
    // Whatever else writes a character is typing, with Alt or AltGr held too: QLineEdit would
    // insert Alt+character as well.
    if (!isPrintable(event.text()))
        return std::nullopt;
    if (ctrl && !(alt && typedWithAltGr(event)))
        return std::nullopt;
    return codeOf(event.text().front());
}

// The commands of the line edit's context menu that it labels with a shortcut.
constexpr QKeySequence::StandardKey kMenuCommands[] = {
    QKeySequence::Undo, QKeySequence::Redo,  QKeySequence::Cut,
    QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll,
};

int modifierCount(QKeyCombination keys) noexcept
{
    return static_cast<int>(std::popcount(static_cast<unsigned>(keys.keyboardModifiers().toInt())));
}

// Function keys beyond the usual twelve stand for the extra keys of a few keyboards.
bool isCommonKey(QKeyCombination keys) noexcept
{
    return keys.key() < Qt::Key_F13 || keys.key() > Qt::Key_F35;
}

// A screen reader's bus carries no NUL: it would read a text only up to one, while the
// program reads all of it. A paste or a drop brings one at times (a C string's end); it is
// left out, whichever way the text came.
class WithoutNul : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        const QChar nul(u'\0');
        if (input.contains(nul)) {
            pos -= static_cast<int>(input.left(pos).count(nul));
            input.remove(nul);
        }
        return Acceptable;
    }
};

} // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent), m_ownFont(font())
{
    setValidator(new WithoutNul(this));
    connect(this, &QLineEdit::textChanged, this, &TextBox::fitText);
    keepDisabledTextReadable();
}

void TextBox::keepDisabledTextReadable()
{
    // From the palette that the box would have without its own disabled text colour.
    QPalette own = palette();
    own.setColor(QPalette::Disabled, QPalette::Text,
                 readableDisabledText(QApplication::palette(this)));
    setPalette(own);
}

QString TextBox::clipboardText(QClipboard::Mode mode)
{
    const ClipboardDeadline deadline;
    return QGuiApplication::clipboard()->text(mode);
}

void TextBox::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString pasted = clipboardText(mode);
    if (pasted.isEmpty())
        return;
    keepUndoBounded(pasted.size() + selectedText().size());
    insert(startThatFitsCapacity(pasted));
}

QString TextBox::startThatFitsCapacity(const QString& pasted) const
{
    // The line edit would cut it at its maximum length, in the middle of a pair if one
    // stands there.
    return startThatFits(pasted, common::roomForTyping(
                                     static_cast<std::size_t>(text().size()),
                                     static_cast<std::size_t>(selectedText().size()), maxLength()));
}

void TextBox::keepUndoBounded(qsizetype coming)
{
    m_undoReach += coming;
    if (m_undoReach <= kUndoReach)
        return;
    m_undoReach = coming;
    // Setting the same text forgets the steps and the selection; the selection comes back.
    const int caret = cursorPosition();
    const int start = selectionStart();
    const int length = static_cast<int>(selectedText().size());
    setText(text());
    if (length == 0)
        setCursorPosition(caret);
    else if (caret == start)
        setSelection(start + length, -length);
    else
        setSelection(start, length);
}

void TextBox::setKeyPressHandler(KeyPressHandler handler)
{
    m_keyPress = std::move(handler);
}

void TextBox::setTypingMaxLength(int length)
{
    m_typingMaxLength = length;
}

void TextBox::setKeypadDecimalCode(std::int16_t code)
{
    m_keypadDecimal = code;
}

void TextBox::focusWithTextSelected()
{
    setFocus();
    // The window's first activation hands the focus in without touching the selection.
    selectAll();
}

int TextBox::roomForTyping() const
{
    return common::roomForTyping(static_cast<std::size_t>(text().size()),
                                 static_cast<std::size_t>(selectedText().size()),
                                 m_typingMaxLength);
}

QString TextBox::filterTyped(const QString& typed)
{
    // The room is asked of the whole text afterwards: a keystroke goes in whole or not at all.
    common::TypingFilter filter;
    QString accepted;
    for (const QChar unit : typed) {
        if (const auto passed =
                filter.pass(unit.unicode(), m_keyPress, std::numeric_limits<int>::max()))
            accepted += QChar(*passed);
    }
    return accepted;
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    // The clipboard is read once, and only for a paste that the key-press handler lets through.
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        if (reachesEditing(event->keyCombination()))
            pasteFrom(QClipboard::Clipboard);
        return;
    }
    const auto typed = characterCode(*event);
    if (!typed) {
        // QLineEdit would type Ctrl+Alt+"," and the like, which type no character here.
        if (isPrintable(event->text()))
            event->accept();
        else
            QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();

    if (!common::isControlCharacter(static_cast<char16_t>(*typed))) {
        // The keypad's decimal key writes "." or "," as the layout has it (KP_Decimal,
        // KP_Separator); here it types the code it was given.
        const bool keypadDecimal =
            m_keypadDecimal != 0 && (event->modifiers() & Qt::KeypadModifier) &&
            (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
        const QString accepted =
            filterTyped(keypadDecimal ? QString(QChar(static_cast<std::uint16_t>(m_keypadDecimal)))
                                      : event->text());
        if (!accepted.isEmpty() && accepted.size() <= roomForTyping()) {
            keepUndoBounded(accepted.size() + selectedText().size());
            insert(accepted);
        }
        return;
    }
    // Editing keys and Ctrl shortcuts: the handler decides, the line edit acts.
    std::int16_t code = *typed;
    if (m_keyPress)
        m_keyPress(code);
    // Enter is the handler's alone: the line edit would hand it on to the window.
    if (*typed == kEnter)
        return;
    if (code == *typed) {
        keepUndoBounded(std::max<qsizetype>(selectedText().size(), 1));
        QLineEdit::keyPressEvent(event);
    } else if (code >= 32 && roomForTyping() >= 1)
        insert(QChar(static_cast<char16_t>(code))); // a handler turned it into a character
}

bool TextBox::reachesEditing(QKeyCombination keys) const
{
    const QKeyEvent press(QEvent::KeyPress, keys.key(), keys.keyboardModifiers());
    const auto typed = characterCode(press);
    if (!typed)
        return true;
    std::int16_t code = *typed;
    if (m_keyPress)
        m_keyPress(code);
    return code == *typed;
}

void TextBox::showWorkingShortcuts(QMenu& menu) const
{
    for (QAction* action : menu.actions()) {
        const QString text = action->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            continue;
        const QString shown = text.mid(tab + 1);
        std::optional<QKeyCombination> working;
        for (const auto command : kMenuCommands) {
            const QList<QKeySequence> bindings = QKeySequence::keyBindings(command);
            if (bindings.isEmpty() || bindings.front().toString(QKeySequence::NativeText) != shown)
                continue;
            // The plainest binding that works: Shift+Insert before Ctrl+Shift+Insert.
            for (const QKeySequence& binding : bindings) {
                if (binding.count() != 1 || !isCommonKey(binding[0]) || !reachesEditing(binding[0]))
                    continue;
                if (!working || modifierCount(binding[0]) < modifierCount(*working))
                    working = binding[0];
            }
            break;
        }
        QString label = text.left(tab);
        if (working)
            label += QLatin1Char('\t') + QKeySequence(*working).toString(QKeySequence::NativeText);
        action->setText(label);
    }
}

bool TextBox::event(QEvent* event)
{
    // A disabled widget hears of no click, yet its text can be copied.
    if (event->type() == QEvent::ContextMenu && !isEnabled()) {
        showCopyMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QLineEdit::event(event);
}

void TextBox::showCopyMenu(const QPoint& where)
{
    // Not the box's child: a menu below a disabled widget is disabled with it.
    auto* menu = new QMenu(window());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QAction* copy = menu->addAction(fromUtf8(common::kEditMenu.copy));
    connect(copy, &QAction::triggered, this, [this] { copyToClipboard(text()); });
    menu->popup(where);
}

void TextBox::contextMenuEvent(QContextMenuEvent* event)
{
    // As the line edit's own, with other shortcut labels. It asks the clipboard whether
    // there is something to paste.
    QMenu* menu = nullptr;
    {
        const ClipboardDeadline deadline;
        menu = createStandardContextMenu();
    }
    // Its Paste asks the clipboard again when chosen, and the owner that answered a moment ago
    // may not answer now. The line edit names the entry as it does.
    const QString pasteEntry = assumed::pasteEntryText();
    for (QAction* pasting : menu->actions()) {
        if (pasting->text().section(QLatin1Char('\t'), 0, 0) != pasteEntry)
            continue;
        disconnect(pasting, &QAction::triggered, this, nullptr);
        connect(pasting, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    }
    showWorkingShortcuts(*menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

double TextBox::textWidth(const QFont& font, const QString& text) const
{
    return QFontMetricsF(font, this).horizontalAdvance(text);
}

bool TextBox::fits(double width, int room)
{
    // As QLineEdit decides whether to scroll: the text and the caret behind it.
    return static_cast<int>(std::ceil(width)) + 1 <= room;
}

int TextBox::textRoom() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    return contents.marginsRemoved(textMargins()).width() - 2 * kLineEditTextMargin;
}

void TextBox::fitText()
{
    const int room = textRoom();
    QFont fitted = m_ownFont;
    const double own = m_ownFont.pointSizeF();
    if (own > 0) {
        const QString shown = displayText();
        const auto sized = [this](double size) {
            QFont font = m_ownFont;
            font.setPointSizeF(size);
            return font;
        };
        // A text that cannot fit even at the smallest size needs no new font: the box
        // scrolls it in the one it has.
        const QFont smallest = sized(common::kSmallestPointSize);
        const auto beginningFits = [&](std::size_t units) {
            return fits(textWidth(smallest, shown.left(static_cast<qsizetype>(units))), room);
        };
        if (common::tooWideAtAnySize(static_cast<std::size_t>(shown.size()), beginningFits))
            return;
        // The search starts where the width at the box's own size suggests.
        const double ownWidth = textWidth(m_ownFont, shown);
        const auto fitsAt = [&](double size) {
            return fits(size == own ? ownWidth : textWidth(sized(size), shown), room);
        };
        const double size =
            common::fittedPointSize(own, fitsAt, common::guessFromWidth(own, ownWidth, room));
        if (size != own)
            fitted.setPointSizeF(size);
    }
    if (fitted == font())
        return;
    m_fitting = true;
    setFont(fitted);
    m_fitting = false;
}

void TextBox::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange && !m_fitting) {
        m_ownFont = font();
        fitText();
    } else if (event->type() == QEvent::StyleChange) {
        fitText();
    }
    // A new theme brings its own colours; setting the same colour again changes nothing.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        keepDisabledTextReadable();
}

void TextBox::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    fitText();
}

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection, where the platform has one.
    if (event->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    // As the line edit's own, at the caret that the press set, with the selection read once.
    event->accept();
    if (isReadOnly())
        return;
    const QString pasted = clipboardText(QClipboard::Selection);
    if (pasted.isEmpty())
        return;
    deselect();
    keepUndoBounded(pasted.size());
    insert(startThatFitsCapacity(pasted));
}

void TextBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Text that an input method commits (dead keys, compose sequences) is typing as well; what
    // does not fit is cut off, as if typed key by key.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(startThatFits(filterTyped(event->commitString()), roomForTyping()),
                             event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    // QLineEdit drops the selection when the menu bar takes the keyboard. The focus comes
    // back here once the menu closes, and the box is to be as the user left it.
    if (event->reason() == Qt::MenuBarFocusReason)
        m_beforeMenu = Kept{text(), cursorPosition(), selectionStart(), selectionLength()};
    QLineEdit::focusOutEvent(event);
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const auto kept = std::exchange(m_beforeMenu, std::nullopt);
    const bool back =
        event->reason() == Qt::MenuBarFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
    if (!kept || !back || kept->text != text())
        return;
    if (kept->selectionLength == 0)
        setCursorPosition(kept->caret);
    else if (kept->caret == kept->selectionStart)
        setSelection(kept->selectionStart + kept->selectionLength, -kept->selectionLength);
    else
        setSelection(kept->selectionStart, kept->selectionLength);
}

} // namespace toolkit::qt
