// A command button: a BUTTON window that is never the default one. A click and Space come as
// BN_CLICKED, Enter as the dialog manager's IDOK while it has the focus; Strg+C and
// Strg+Einfg, in a subclass, copy the result box it is given.
#include "toolkit/win32/clipboard.h"
#include "toolkit/win32/native.h"

#include <commctrl.h>

#include <utility>

namespace toolkit {

namespace {

constexpr UINT_PTR kButtonSubclass = 4;

class CommandButtonNative final : public Control::Native {
public:
    using Native::Native;
    ~CommandButtonNative() override;

    void attach();

    CommandButton::ClickHandler click;
    // The box whose text the button copies.
    const TextBox* copySource = nullptr;

    void notified(int code) override;
    void enterPressed() override;

private:
    static LRESULT CALLBACK proc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data);
    void clicked() const;
};

CommandButtonNative& own(const CommandButton& button)
{
    return static_cast<CommandButtonNative&>(button.native());
}

CommandButtonNative::~CommandButtonNative() = default;

void CommandButtonNative::attach()
{
    SetWindowSubclass(hwnd, proc, kButtonSubclass, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK CommandButtonNative::proc(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR data)
{
    const auto& native = *reinterpret_cast<const CommandButtonNative*>(data);
    if (message == WM_KEYDOWN && native.copySource && win32::isCopyKey(wParam)) {
        win32::copyToClipboard(native.window.hwnd,
                               win32::windowText(native.copySource->native().hwnd));
        return 0;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(button, proc, kButtonSubclass);
    return DefSubclassProc(button, message, wParam, lParam);
}

void CommandButtonNative::clicked() const
{
    if (click)
        win32::runGuarded(click);
}

void CommandButtonNative::notified(int code)
{
    if (code == BN_CLICKED)
        clicked();
}

void CommandButtonNative::enterPressed()
{
    clicked();
}

} // namespace

CommandButton& Window::addCommandButton(std::string_view name, std::string_view caption,
                                        Twips place)
{
    auto native = std::make_unique<CommandButtonNative>(*m_native, place, nullptr);
    native->create(L"BUTTON", win32::wide(caption), BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP);
    native->attach();
    return m_native->add<CommandButton>(name, std::move(native));
}

void CommandButton::setClickHandler(ClickHandler handler)
{
    own(*this).click = std::move(handler);
}

void CommandButton::setCopySource(const TextBox& box)
{
    own(*this).copySource = &box;
}

} // namespace toolkit
