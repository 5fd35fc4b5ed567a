// What a screen reader says of a control: its name and description, served from the window's
// own accessible object (WM_GETOBJECT), which wraps the one Windows makes for the control and
// changes only these two texts. Screen readers and UI Automation's bridge both ask the window
// for it. (IAccPropServices would annotate Windows' own object instead, but Wine does not
// implement it, so the texts could not be checked there.) oleacc, COM and OLE Automation are
// loaded on the first question, so that a start without a screen reader spares them.
#include "toolkit/win32/native.h"

#include <commctrl.h>
#include <oleacc.h>

#include <map>
#include <new>
#include <utility>

namespace toolkit::win32 {

namespace {

// Together with accessibleProc this number identifies the subclass, so SetWindowSubclass and
// RemoveWindowSubclass must be given the same one.
constexpr UINT_PTR kAccessibleSubclass = 2;

// The texts of one window. An empty string means that none is set, and Windows' own object then
// answers for it.
struct SaidTexts {
    std::wstring name;
    std::wstring description;
    // An announcement, said as the description while the window `heldBy` keeps the focus.
    std::wstring news;
    // Null while no news is held. It is compared with the window that gets WM_KILLFOCUS, and is
    // set and cleared together with `news`.
    HWND heldBy = nullptr;

    // News hides the description without overwriting it: with the description "Zielordner" and the
    // news "Kopiert" this gives "Kopiert", and "Zielordner" again once the news is cleared.
    const std::wstring& said() const { return news.empty() ? description : news; }
};

// An entry lives from the first call of saidOf() for a window until its WM_NCDESTROY. No lock
// guards the map, so it must be used from the windows' own thread only.
std::map<HWND, SaidTexts>& saidTexts()
{
    static std::map<HWND, SaidTexts> texts;
    return texts;
}

// The functions of oleacc, ole32 and oleaut32 that the accessible objects use, loaded once.
struct Accessibility {
    using CreateStdObject = HRESULT WINAPI(HWND, LONG, REFIID, void**);
    using ResultFromObject = LRESULT WINAPI(REFIID, WPARAM, LPUNKNOWN);
    using AllocString = BSTR WINAPI(const OLECHAR*, UINT);
    using Initialize = HRESULT WINAPI(LPVOID, DWORD);

    CreateStdObject* createStdObject = nullptr;
    ResultFromObject* resultFromObject = nullptr;
    AllocString* allocString = nullptr;

    // Gives null where the library or the function is lacking. The module is never freed, because
    // the pointers kept from it are used until the process ends.
    template <typename Function> static Function* load(const wchar_t* library, const char* name)
    {
        HMODULE module = LoadLibraryW(library);
        return module ? reinterpret_cast<Function*>(
                            reinterpret_cast<void*>(GetProcAddress(module, name)))
                      : nullptr;
    }

    // Runs on the thread that gets the first question, before an accessible object is made there.
    // The result of CoInitializeEx is not looked at: on a thread that already has an apartment,
    // that one stays.
    Accessibility()
    {
        // The window's thread is a single-threaded apartment, as the objects need.
        if (auto* initialize = load<Initialize>(L"ole32.dll", "CoInitializeEx"))
            initialize(nullptr, COINIT_APARTMENTTHREADED);
        createStdObject = load<CreateStdObject>(L"oleacc.dll", "CreateStdAccessibleObject");
        resultFromObject = load<ResultFromObject>(L"oleacc.dll", "LresultFromObject");
        allocString = load<AllocString>(L"oleaut32.dll", "SysAllocStringLen");
    }

    // All three or nothing: where one is missing, accessibleProc leaves WM_GETOBJECT to the
    // control and its own texts are not served.
    bool loaded() const { return createStdObject && resultFromObject && allocString; }
};

const Accessibility& accessibility()
{
    static const Accessibility loaded;
    return loaded;
}

// The caller owns the string, and it is null when memory runs out. The function pointer is not
// checked here, so this may be called only after loaded() has been true, as it has wherever a
// SaidAccessible exists.
BSTR copy(const std::wstring& text)
{
    return accessibility().allocString(text.data(), static_cast<UINT>(text.size()));
}

// A control may answer for its parts too, by number. A question about item 3 of a list is not
// about the control itself and must get Windows' answer.
bool isSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Takes over the caller's reference to `inner` and gives it back when its own last reference goes.
// It keeps the window's handle rather than the texts and looks them up at each question, so a
// screen reader that holds the object for long hears later changes, and Windows' own texts once
// the window is gone.
class SaidAccessible final : public IAccessible {
public:
    SaidAccessible(IAccessible* inner, HWND window) : m_inner(inner), m_window(window) {}
    SaidAccessible(const SaidAccessible&) = delete;
    SaidAccessible& operator=(const SaidAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        // These three must lead to this object: handing out the inner one would let a client get
        // past the replaced texts.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kAccessibleId) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return m_inner->QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        return static_cast<ULONG>(InterlockedIncrement(&m_refs));
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local, since m_refs no longer exists after the delete.
        const LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0) {
            m_inner->Release();
            delete this;
        }
        return static_cast<ULONG>(refs);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        return m_inner->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return m_inner->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override
    {
        return m_inner->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argument) override
    {
        return m_inner->Invoke(id, iid, locale, flags, parameters, result, exception, argument);
    }

    // IAccessible: the name and the description of the control itself; the rest as Windows
    // has it.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        // Null once the window has been destroyed. That case, a null `name`, a part of the control
        // and an empty text all go on to the inner object.
        const SaidTexts* said = texts();
        if (name && isSelf(child) && said && !said->name.empty()) {
            *name = copy(said->name);
            return *name ? S_OK : E_OUTOFMEMORY;
        }
        return m_inner->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        // Follows the same rules as the name, except that news, while held, comes before the
        // description.
        const SaidTexts* said = texts();
        if (description && isSelf(child) && said && !said->said().empty()) {
            *description = copy(said->said());
            return *description ? S_OK : E_OUTOFMEMORY;
        }
        return m_inner->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        return m_inner->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override
    {
        return m_inner->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return m_inner->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return m_inner->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        return m_inner->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return m_inner->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return m_inner->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        return m_inner->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return m_inner->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override
    {
        return m_inner->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return m_inner->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return m_inner->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        return m_inner->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override
    {
        return m_inner->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        return m_inner->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override
    {
        return m_inner->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return m_inner->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return m_inner->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return m_inner->put_accValue(child, value);
    }

private:
    // The pointer is good only until the window's entry is erased, so it is used within one call
    // and never stored.
    const SaidTexts* texts() const
    {
        const auto found = saidTexts().find(m_window);
        return found == saidTexts().end() ? nullptr : &found->second;
    }

    // Private, so that only Release() can destroy the object and it cannot be made on the stack.
    ~SaidAccessible() = default;

    // Starts at 1 for the creator, accessibleProc, which gives this reference back after
    // LresultFromObject.
    LONG m_refs = 1;
    IAccessible* m_inner;
    HWND m_window;
};

LRESULT CALLBACK accessibleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR)
{
    // The cast matters in 64-bit programs: OBJID_CLIENT is -4, and lParam may arrive as
    // 0x00000000FFFFFFFC, which equals -4 only when cut to 32 bits. loaded() stands last because
    // asking it loads the libraries.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT &&
        accessibility().loaded()) {
        IAccessible* inner = nullptr;
        if (SUCCEEDED(accessibility().createStdObject(window, OBJID_CLIENT, kAccessibleId,
                                                      reinterpret_cast<void**>(&inner)))) {
            // No exception may leave a window procedure, hence nothrow. Without a wrapper nobody
            // has taken over `inner`, so it is released here; 0 tells the asker that there is no
            // object.
            auto* said = new (std::nothrow) SaidAccessible(inner, window);
            if (!said) {
                inner->Release();
                return 0;
            }
            // LresultFromObject takes the references it needs itself, so the creator's is dropped
            // right after. Its result, an error code included, must be returned unchanged as the
            // message's answer.
            const LRESULT result = accessibility().resultFromObject(kAccessibleId, wParam, said);
            said->Release();
            return result;
        }
    } else if (message == WM_KILLFOCUS) {
        // The focus leaves: each window that told news while this one had it says its own
        // description again.
        for (auto& [told, texts] : saidTexts()) {
            if (texts.heldBy != window)
                continue;
            // Cleared before the event is raised, so that a screen reader that asks in response
            // already gets the lasting description.
            texts.news.clear();
            texts.heldBy = nullptr;
            NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, told, OBJID_CLIENT, CHILDID_SELF);
        }
    } else if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message a window gets. Windows may give the handle to a new
        // window later, which must not inherit these texts.
        saidTexts().erase(window);
        RemoveWindowSubclass(window, accessibleProc, kAccessibleSubclass);
    }
    // The control still gets WM_KILLFOCUS and WM_NCDESTROY, and also WM_GETOBJECT where no object
    // of ours could be made.
    return DefSubclassProc(window, message, wParam, lParam);
}

// Finds or makes the window's entry and subclasses the window only when the entry is new. The
// reference stays valid while other windows are added, as a map does not move its elements.
SaidTexts& saidOf(HWND window)
{
    auto [place, added] = saidTexts().try_emplace(window);
    if (added)
        SetWindowSubclass(window, accessibleProc, kAccessibleSubclass, 0);
    return place->second;
}

} // namespace

// Raises no event, so the text is heard at the next question. An empty text brings back what
// Windows says.
void setAccessibleText(HWND window, bool description, std::wstring text)
{
    SaidTexts& said = saidOf(window);
    (description ? said.description : said.name) = std::move(text);
}

void announceAccessibly(HWND told, HWND focused, std::wstring text)
{
    // Called for its effect alone: the focused window must be subclassed as well, or its
    // WM_KILLFOCUS would go unseen and the news would never end.
    saidOf(focused);
    SaidTexts& said = saidOf(told);
    // A second announcement replaces the first and its holder; nothing is queued.
    said.news = std::move(text);
    said.heldBy = focused;
    // Raised last, when the news can already be read: the listener gets no text with the event and
    // has to ask for the description.
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, told, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace toolkit::win32
