#pragma once

// What the toolkit's classes hold on Qt: the widgets behind the controls, the menus and the
// window, and the application object. The tests of the Qt implementation reach the widgets
// through this header; nothing above toolkit/ includes it.

#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/font_warm_up.h"
#include "toolkit/window.h"

#include <QMainWindow>
#include <QMenu>

#include <memory>
#include <type_traits>
#include <vector>

namespace toolkit::qt {
class LentDescriptions;
} // namespace toolkit::qt

namespace toolkit {

class Control::Native {
public:
    explicit Native(QWidget& widget) noexcept : m_widget(widget) {}

    QWidget& widget() const noexcept { return m_widget; }
    // The widget as the class the window made it of (qt::TextBox for a TextBox...).
    template <typename T> T& as() const { return static_cast<T&>(m_widget); }

private:
    QWidget& m_widget; // owned by the window's widget
};

class Menu::Native {
public:
    explicit Native(QMenu& menu) noexcept : m_menu(menu) {}

    QMenu& menu() const noexcept { return m_menu; }

private:
    QMenu& m_menu; // owned by the menu bar
};

class Window::Native {
public:
    Native(std::unique_ptr<QMainWindow> window, QWidget& client);
    ~Native();
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    QMainWindow& window() const noexcept { return *m_window; }
    // The client area below the menu bar, which holds the controls.
    QWidget& client() const noexcept { return m_client; }
    // What the window's announcements lend its controls.
    qt::LentDescriptions& descriptions() const noexcept { return *m_descriptions; }

    // The controls and menus live as long as the window.
    template <typename T> T& keep(std::unique_ptr<T> made)
    {
        T& kept = *made;
        if constexpr (std::is_same_v<T, Menu>)
            m_menus.push_back(std::move(made));
        else
            m_controls.push_back(std::move(made));
        return kept;
    }

private:
    std::unique_ptr<QMainWindow> m_window;
    QWidget& m_client;
    std::unique_ptr<qt::LentDescriptions> m_descriptions;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::vector<std::unique_ptr<Menu>> m_menus;
};

// The program's start on Qt (application.cpp): one sequence of steps in the constructor, and
// the end in its reverse in the destructor.
class Application::Native {
public:
    Native(int& argc, char** argv, Application& owner);
    ~Native();
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    // Null where no display answered.
    qt::Application* application() const noexcept { return m_application.get(); }

private:
    std::unique_ptr<qt::FontWarmUp> m_fonts;
    std::unique_ptr<qt::Application> m_application;
};

} // namespace toolkit
