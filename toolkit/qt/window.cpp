#include "toolkit/window.h"

#include "toolkit/qt/combo_box.h"
#include "toolkit/qt/command_button.h"
#include "toolkit/qt/lent_descriptions.h"
#include "toolkit/qt/native.h"
#include "toolkit/qt/qt_assumptions.h"
#include "toolkit/qt/text.h"
#include "toolkit/qt/text_box.h"
#include "toolkit/qt/twips.h"
#include "toolkit/qt/window_place.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QShortcut>

#ifdef VENTARION_HAVE_QT_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>
#endif

#include "resources/icons/ventarion.xpm"

namespace toolkit {

namespace {

// The calculator picture, compiled in so that nothing is read or decoded at start: 32 x 32
// and, pixel for pixel, twice its size for title bars on high-DPI screens.
QIcon programIcon()
{
    const QImage picture(ventarion_xpm);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(picture));
    // The fast transformation does not blend, so each pixel becomes a block of 2 x 2 and the 32 x
    // 32 picture gives a sharp 64 x 64 one.
    icon.addPixmap(QPixmap::fromImage(
        picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return icon;
}

QFont qtFont(const Font& font)
{
    QFont made(qt::fromUtf8(font.name));
    made.setPointSizeF(font.pointSize);
    made.setBold(font.bold);
    return made;
}

// The control over a widget just made in the window's client area.
template <typename Made>
Made& keepControl(Window::Native& window, std::string_view name, QWidget* widget, const Font* font)
{
    widget->setObjectName(qt::fromUtf8(name));
    // Without a font of its own, the widget inherits the one that the constructor set on the
    // window.
    if (font)
        widget->setFont(qtFont(*font));
    return window.keep(
        std::make_unique<Made>(std::string(name), std::make_unique<Control::Native>(*widget)));
}

// F10 opens the menu bar's first menu, as in a desktop's other programs.
void openMenusWithF10(QMainWindow& window)
{
    // The window is the shortcut's parent, so it owns the shortcut, which works only while that
    // window is active.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    QObject::connect(f10, &QShortcut::activated, &window, [&window] {
        // The bar is looked up at each press, so menus added after this connection count; with
        // none, the key does nothing.
        QMenuBar* bar = window.menuBar();
        if (!bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().front());
    });
}

// Qt before 6.8 tells the accessibility bus of a new description with the object in place of
// the text, which Orca, for one, cannot speak. The same event with the text goes out on Qt's
// own connection to that bus, from the object's own path.
void tellDescriptionOnTheBus(QWidget& widget)
{
#if defined(VENTARION_HAVE_QT_DBUS)
    if constexpr (qt::assumed::kBridgeSendsDescriptionText)
        return;
    const QDBusConnection bus(QStringLiteral("a11y"));
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(&widget);
    if (!bus.isConnected() || !control)
        return;
    QDBusMessage changed = QDBusMessage::createSignal(
        QStringLiteral("/org/a11y/atspi/accessible/") +
            QString::number(QAccessible::uniqueId(control)),
        QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    changed << QStringLiteral("accessible-description") << 0 << 0
            << QVariant::fromValue(QDBusVariant(widget.accessibleDescription()))
            << QVariant::fromValue(QVariantMap());
    bus.send(changed);
#else
    Q_UNUSED(widget);
#endif
}

} // namespace

Menu::Menu(std::unique_ptr<Native> native) : m_native(std::move(native)) {}

Menu::~Menu() = default;

void Menu::addItem(std::string_view name, std::string_view caption, std::function<void()> click)
{
    QAction* item = m_native->menu().addAction(qt::fromUtf8(caption));
    item->setObjectName(qt::fromUtf8(name));
    // The item is also the connection's context, so the connection and the stored click go when
    // the menu deletes the item. The click must hold a callable.
    QObject::connect(item, &QAction::triggered, item, [click = std::move(click)] { click(); });
}

Window::Native::Native(std::unique_ptr<QMainWindow> window, QWidget& client)
    : m_window(std::move(window)), m_client(client),
      m_descriptions(std::make_unique<qt::LentDescriptions>(&tellDescriptionOnTheBus))
{
}

Window::Native::~Native() = default;

Window::Window(std::string_view name, std::string_view caption, int clientWidth, int clientHeight,
               const Font& font)
{
    auto window = std::make_unique<QMainWindow>();
    window->setObjectName(qt::fromUtf8(name));
    window->setWindowTitle(qt::fromUtf8(caption));
    window->setWindowIcon(programIcon());
    window->setFont(qtFont(font));

    auto* client = new QWidget(window.get());
    client->setObjectName(QStringLiteral("client"));
    // At 15 twips a pixel, a client 4800 twips wide becomes 320 pixels. The fixed size is also
    // what the window's size hint in show() builds on.
    client->setFixedSize(qt::twipsToPixels(clientWidth), qt::twipsToPixels(clientHeight));
    window->setCentralWidget(client);
    openMenusWithF10(*window);

    // Moving the pointer leaves the QMainWindow where it is, so the references to it and to the
    // client stay valid.
    m_native = std::make_unique<Native>(std::move(window), *client);
}

Window::~Window() = default;

Label& Window::addLabel(std::string_view name, std::string_view caption, Twips place,
                        LabelSizing sizing, const Font* font)
{
    auto* label = new QLabel(qt::fromUtf8(caption), &m_native->client());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The font goes on before the label is placed, because an auto-size label takes its size from
    // a hint that depends on the font.
    Label& made = keepControl<Label>(*m_native, name, label, font);
    if (sizing == LabelSizing::WrapInBox) {
        label->setWordWrap(true);
        qt::placeTwips(label, place);
    } else {
        qt::placeAutoSize(label, place);
    }
    return made;
}

TextBox& Window::addTextBox(std::string_view name, Twips place, const Font* font)
{
    auto* box = new qt::TextBox(&m_native->client());
    box->setMaxLength(kTextBoxCapacity);
    TextBox& made = keepControl<TextBox>(*m_native, name, box, font);
    qt::placeTwips(box, place);
    return made;
}

CommandButton& Window::addCommandButton(std::string_view name, std::string_view caption,
                                        Twips place)
{
    auto* button = new qt::CommandButton(qt::fromUtf8(caption), &m_native->client());
    CommandButton& made = keepControl<CommandButton>(*m_native, name, button, nullptr);
    qt::placeTwips(button, place);
    return made;
}

ComboBox& Window::addComboBox(std::string_view name, Twips place)
{
    auto* box = new qt::ComboBox(&m_native->client());
    ComboBox& made = keepControl<ComboBox>(*m_native, name, box, nullptr);
    qt::placeTwips(box, place);
    return made;
}

Menu& Window::addMenu(std::string_view name, std::string_view caption)
{
    // Qt makes the menu bar at the first request. It has no actions until the first menu is added,
    // so the font below is set once.
    QMenuBar* bar = m_native->window().menuBar();
    if (bar->actions().isEmpty()) {
        // The menu bar keeps the desktop's menu font, like any other program's.
        bar->setFont(QApplication::font(bar));
    }
    QMenu* menu = bar->addMenu(qt::fromUtf8(caption));
    menu->setObjectName(qt::fromUtf8(name));
    return m_native->keep(std::make_unique<Menu>(std::make_unique<Menu::Native>(*menu)));
}

void Window::setTabOrder(const std::vector<Control*>& order)
{
    QWidget* before = nullptr;
    for (Control* control : order) {
        QWidget* widget = &control->native().widget();
        if (before)
            QWidget::setTabOrder(before, widget);
        before = widget;
    }
}

void Window::show()
{
    QMainWindow& window = m_native->window();
    // The frame comes first: changing window flags hides a window already shown, and centring
    // needs the final size.
    qt::fixWindowFrame(&window);
    qt::centreOnScreen(&window);
    // The message boxes show the window's icon too.
    QApplication::setWindowIcon(window.windowIcon());
    window.show();
    window.activateWindow();
}

void Window::close()
{
    m_native->window().close();
}

void Window::announce(std::string_view text)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->window() != &m_native->window())
        return;
    // The control that holds the focus, which keeps the news while it does.
    QWidget* control = focused;
    while (control->parentWidget() && control->parentWidget() != &m_native->client())
        control = control->parentWidget();
    // The control and what a screen reader may have as its focus within it, such as the combo
    // box's text part: which of them it speaks depends on the reader, and a pick from the open
    // list ends in the reader presenting the combo box anew, with its description.
    QWidget* within = nullptr;
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focused))
        if (QAccessibleInterface* part = accessible->focusChild();
            part && part->object() && part->object()->isWidgetType())
            within = static_cast<QWidget*>(part->object());
    const QString said = qt::fromUtf8(text);
    for (QWidget* told : {focused, within == focused ? nullptr : within}) {
        if (told)
            m_native->descriptions().lend(*told, *control, said);
    }
}

} // namespace toolkit
