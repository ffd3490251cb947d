// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/accessible_windows.h"

#include "editor/panel_view.h"

#include <windows.h>
// The interface identifiers are defined here: the import library's
// IID_IAccessible is not the one the system's oleacc answers to.
#include <initguid.h>
#include <oleacc.h>

#include <string>

namespace Sorvik::Editor {

namespace {

constexpr long childCount = static_cast<long>(controlCount);

// A child's id is its place in the reading order plus one; the panel is
// CHILDID_SELF (0). Nothing for an id that names neither.
std::optional<long> childOf(const VARIANT& id)
{
    if (id.vt != VT_I4 || id.lVal < CHILDID_SELF || id.lVal > childCount)
        return std::nullopt;
    return id.lVal;
}

std::size_t indexOf(long child) { return static_cast<std::size_t>(child - 1); }

HRESULT text(const std::u16string& value, BSTR* out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (value.empty())
        return S_FALSE;
    *out = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(value.data()), static_cast<UINT>(value.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT number(long value, VARIANT* out)
{
    if (!out)
        return E_INVALIDARG;
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

long roleOf(ControlRole role)
{
    switch (role) {
    case ControlRole::Slider:
        return ROLE_SYSTEM_SLIDER;
    case ControlRole::PushButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case ControlRole::List:
        return ROLE_SYSTEM_COMBOBOX;
    case ControlRole::CheckButton:
        return ROLE_SYSTEM_CHECKBUTTON;
    }
    return ROLE_SYSTEM_CLIENT;
}

}  // namespace

// The panel's object. It may outlive the window (a screen reader holds it as
// long as it likes): once disconnected it answers every call with
// CO_E_OBJNOTCONNECTED.
class PanelAccessible final : public IAccessible {
public:
    explicit PanelAccessible(Accessibility& owner_) : owner(&owner_) {}
    void disconnect() { owner = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID wanted, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: screen readers call the interface directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (count)
            *count = 0;
        return count ? S_OK : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* out) override { return none(out); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* out) override { return none(out); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* out) override { return none(out); }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* id) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* id) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT id) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT id) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* id) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT id, BSTR value) override;

private:
    ~PanelAccessible() = default;

    HRESULT none(BSTR* out) const
    {
        if (!out)
            return E_INVALIDARG;
        *out = nullptr;
        return owner ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    // The control's description for a child id, through the controller.
    ControlDescription describe(long child) const { return describeControl(owner->controller, indexOf(child)); }
    // The child's rectangle, or the panel's, in the window's client pixels.
    RECT clientRect(long child) const;

    LONG references = 1;
    Accessibility* owner;
};

HRESULT PanelAccessible::QueryInterface(REFIID wanted, void** out)
{
    if (!out)
        return E_INVALIDARG;
    if (IsEqualIID(wanted, IID_IUnknown) || IsEqualIID(wanted, IID_IDispatch) || IsEqualIID(wanted, IID_IAccessible)) {
        *out = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT PanelAccessible::get_accParent(IDispatch** parent)
{
    if (!parent)
        return E_INVALIDARG;
    *parent = nullptr;
    if (!owner)
        return CO_E_OBJNOTCONNECTED;
    // The window's own object, which the system makes.
    return AccessibleObjectFromWindow(owner->window(), static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(parent));
}

HRESULT PanelAccessible::get_accChildCount(long* count)
{
    if (!count)
        return E_INVALIDARG;
    *count = childCount;
    return owner ? S_OK : CO_E_OBJNOTCONNECTED;
}

HRESULT PanelAccessible::get_accChild(VARIANT id, IDispatch** child)
{
    if (!child)
        return E_INVALIDARG;
    *child = nullptr;
    if (!owner)
        return CO_E_OBJNOTCONNECTED;
    // The controls are simple elements, reached through their ids.
    return childOf(id) ? S_FALSE : E_INVALIDARG;
}

HRESULT PanelAccessible::get_accName(VARIANT id, BSTR* name)
{
    if (!owner)
        return none(name);
    const std::optional<long> child = childOf(id);
    if (!child)
        return E_INVALIDARG;
    return text(*child == CHILDID_SELF ? std::u16string(u"Sorvik") : describe(*child).name, name);
}

HRESULT PanelAccessible::get_accValue(VARIANT id, BSTR* value)
{
    if (!owner)
        return none(value);
    const std::optional<long> child = childOf(id);
    if (!child)
        return E_INVALIDARG;
    return text(*child == CHILDID_SELF ? std::u16string() : describe(*child).value, value);
}

HRESULT PanelAccessible::get_accRole(VARIANT id, VARIANT* role)
{
    if (!owner)
        return CO_E_OBJNOTCONNECTED;
    const std::optional<long> child = childOf(id);
    if (!child)
        return E_INVALIDARG;
    return number(*child == CHILDID_SELF ? ROLE_SYSTEM_CLIENT : roleOf(describe(*child).role), role);
}

HRESULT PanelAccessible::get_accState(VARIANT id, VARIANT* state)
{
    if (!owner)
        return CO_E_OBJNOTCONNECTED;
    const std::optional<long> child = childOf(id);
    if (!child)
        return E_INVALIDARG;
    long flags = STATE_SYSTEM_FOCUSABLE;
    if (*child == CHILDID_SELF) {
        if (GetFocus() == owner->window() && !owner->focus())
            flags |= STATE_SYSTEM_FOCUSED;
        return number(flags, state);
    }
    const ControlDescription d = describe(*child);
    if (owner->focus() == indexOf(*child))
        flags |= STATE_SYSTEM_FOCUSED;
    if (d.pressed)
        flags |= STATE_SYSTEM_PRESSED;
    if (d.checked)
        flags |= STATE_SYSTEM_CHECKED;
    return number(flags, state);
}

HRESULT PanelAccessible::get_accHelpTopic(BSTR* file, VARIANT, long* topic)
{
    if (topic)
        *topic = 0;
    return none(file);
}

HRESULT PanelAccessible::get_accFocus(VARIANT* id)
{
    if (!id)
        return E_INVALIDARG;
    VariantInit(id);
    if (!owner)
        return CO_E_OBJNOTCONNECTED;
    if (const std::optional<std::size_t> focused = owner->focus())
        return number(static_cast<long>(*focused) + 1, id);
    if (GetFocus() == owner->window())
        return number(CHILDID_SELF, id);
    return S_FALSE;
}

HRESULT PanelAccessible::get_accSelection(VARIANT* id)
{
    if (!id)
        return E_INVALIDARG;
    VariantInit(id);
    // Nothing on the panel is selected in a list's sense.
    return owner ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT PanelAccessible::get_accDefaultAction(VARIANT id, BSTR* action)
{
    if (!owner)
        return none(action);
    const std::optional<long> child = childOf(id);
    if (!child)
        return E_INVALIDARG;
    return text(*child == CHILDID_SELF ? std::u16string() : defaultActionOf(describe(*child).role), action);
}

HRESULT PanelAccessible::accSelect(long flags, VARIANT id)
{
    if (!owner)
        return CO_E_OBJNOTCONNECTED;
    const std::optional<long> child = childOf(id);
    if (!child)
        return E_INVALIDARG;
    // Taking the focus is the one selection the panel knows.
    if (flags != SELFLAG_TAKEFOCUS)
        return DISP_E_MEMBERNOTFOUND;
    // The window takes the focus, then the keyboard's moves to the child,
    // as a Tab would move it; the view announces where it lands.
    SetFocus(owner->window());
    if (*child != CHILDID_SELF)
        owner->keyboard.focusOn(indexOf(*child));
    return S_OK;
}

RECT PanelAccessible::clientRect(long child) const
{
    const Panel::Rect face =
        child == CHILDID_SELF ? Panel::Rect{0, 0, Panel::width, Panel::height} : controlElement(indexOf(child)).face;
    const Panel::Rect r = deviceRect(face, owner->view.scale());
    return {r.x, r.y, r.right(), r.bottom()};
}

HRESULT PanelAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT id)
{
    if (!left || !top || !width || !height)
        return E_INVALIDARG;
    *left = *top = *width = *height = 0;
    if (!owner)
        return CO_E_OBJNOTCONNECTED;
    const std::optional<long> child = childOf(id);
    if (!child)
        return E_INVALIDARG;
    const RECT r = clientRect(*child);
    POINT origin{r.left, r.top};
    ClientToScreen(owner->window(), &origin);
    *left = origin.x;
    *top = origin.y;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
}

HRESULT PanelAccessible::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (!end)
        return E_INVALIDARG;
    VariantInit(end);
    if (!owner)
        return CO_E_OBJNOTCONNECTED;
    const std::optional<long> from = childOf(start);
    if (!from)
        return E_INVALIDARG;
    // The reading order is the one order among the controls.
    long to = 0;
    if (direction == NAVDIR_FIRSTCHILD && *from == CHILDID_SELF)
        to = 1;
    else if (direction == NAVDIR_LASTCHILD && *from == CHILDID_SELF)
        to = childCount;
    else if (direction == NAVDIR_NEXT && *from != CHILDID_SELF)
        to = *from + 1;
    else if (direction == NAVDIR_PREVIOUS && *from != CHILDID_SELF)
        to = *from - 1;
    if (to < 1 || to > childCount)
        return S_FALSE;
    return number(to, end);
}

HRESULT PanelAccessible::accHitTest(long x, long y, VARIANT* id)
{
    if (!id)
        return E_INVALIDARG;
    VariantInit(id);
    if (!owner)
        return CO_E_OBJNOTCONNECTED;
    POINT p{x, y};
    ScreenToClient(owner->window(), &p);
    const RECT panel = clientRect(CHILDID_SELF);
    if (!PtInRect(&panel, p))
        return S_FALSE;
    for (long child = 1; child <= childCount; ++child) {
        const RECT r = clientRect(child);
        if (PtInRect(&r, p))
            return number(child, id);
    }
    return number(CHILDID_SELF, id);
}

HRESULT PanelAccessible::accDoDefaultAction(VARIANT id)
{
    if (!owner)
        return CO_E_OBJNOTCONNECTED;
    const std::optional<long> child = childOf(id);
    if (!child)
        return E_INVALIDARG;
    if (*child == CHILDID_SELF || !doDefaultAction(owner->gestures, indexOf(*child)))
        return DISP_E_MEMBERNOTFOUND;
    return S_OK;
}

HRESULT PanelAccessible::put_accValue(VARIANT id, BSTR value)
{
    if (!owner)
        return CO_E_OBJNOTCONNECTED;
    const std::optional<long> child = childOf(id);
    if (!child || *child == CHILDID_SELF || !value)
        return E_INVALIDARG;
    const std::u16string wanted(reinterpret_cast<const char16_t*>(value), SysStringLen(value));
    return setValueText(owner->controller, owner->gestures, indexOf(*child), wanted) ? S_OK : E_INVALIDARG;
}

Accessibility::Accessibility(Controller& controller_, Gestures& gestures_, Keyboard& keyboard_, const PanelView& view_)
    : controller(controller_), gestures(gestures_), keyboard(keyboard_), view(view_)
{
}

Accessibility::~Accessibility() { windowGone(); }

void Accessibility::windowMade(HWND window) { window_ = window; }

std::intptr_t Accessibility::getObject(std::uintptr_t flags, std::intptr_t objectId)
{
    // The id arrives as a 32-bit value, sign-extended or not.
    if (!window_ || static_cast<DWORD>(objectId) != static_cast<DWORD>(OBJID_CLIENT))
        return 0;
    if (!object) {
        object = new PanelAccessible(*this);
        // Announcements start from the panel as the reader first sees it.
        (void)watch.look(controller);
    }
    return LresultFromObject(IID_IAccessible, flags, object);
}

void Accessibility::announce(unsigned event, std::size_t index) const
{
    NotifyWinEvent(event, window_, OBJID_CLIENT, static_cast<LONG>(index) + 1);
}

void Accessibility::tick()
{
    if (!object)
        return;
    const ChangeWatch::Changes changes = watch.look(controller);
    for (std::size_t index : changes.values)
        announce(EVENT_OBJECT_VALUECHANGE, index);
    for (std::size_t index : changes.states)
        announce(EVENT_OBJECT_STATECHANGE, index);
}

void Accessibility::setFocus(std::optional<std::size_t> index)
{
    if (index == focused)
        return;
    focused = index;
    if (window_ && focused)
        announce(EVENT_OBJECT_FOCUS, *focused);
}

void Accessibility::windowGone()
{
    window_ = nullptr;
    focused.reset();
    if (!object)
        return;
    object->disconnect();
    object->Release();
    object = nullptr;
}

}  // namespace Sorvik::Editor
