// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/atspi_objects.h"

#include "editor/atspi_terms.h"
#include "editor/dbus_values.h"
#include "editor/panel_view.h"
#include "params/utf8.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Sorvik::Editor {

using Node = AtspiObjects::Node;
using Kind = Node::Kind;

namespace {

// Counts code points rather than UTF-16 units, so a surrogate pair is one character: an ASCII
// letter followed by a pair is three units but counts as 2. GetText decodes the same way, which
// keeps its offsets in step with the CharacterCount property.
std::size_t characterCount(const std::u16string& text)
{
    std::size_t count = 0;
    for (std::size_t at = 0, length = 1; at < text.size(); at += length, ++count)
        (void)decodeUtf16(text.data() + at, text.size() - at, length);
    return count;
}

// Accepts null for `a`, since libdbus returns null for a message's path, interface or member when
// the message has none. `b` must be a real string.
bool is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

}  // namespace

// One call's answer: what the node is, read through the owner, written into
// the reply in the bus's terms.
class AtspiReply {
public:
    // The request is borrowed and never released here, while the reply made from it belongs to
    // this object until take(). Making the reply can fail and leave it null, which is why answer()
    // checks it before anything is written through `out`.
    AtspiReply(AtspiObjects& objects_, Node node_, DBusMessage* request_)
        : objects(objects_), owner(objects_.owner), dbus(objects_.link.library()), node(node_), request(request_),
          reply(dbus.dbus_message_new_method_return(request_)), out(dbus, reply)
    {
    }

    // Writes the answer; false for a call the node does not answer.
    bool answer(const char* interface, const char* member);
    // Passes the reply's reference to the caller and clears the member so that the destructor
    // leaves it alone. Nothing may be written through `out` afterwards.
    DBusMessage* take()
    {
        DBusMessage* r = reply;
        reply = nullptr;
        return r;
    }
    // Releases a reply nobody took: one half written when answer() returned false, or the unused
    // one of the temporary objects that at() makes.
    ~AtspiReply()
    {
        if (reply)
            dbus.dbus_message_unref(reply);
    }

private:
    bool accessible(const char* member, DBusReader& in);
    bool component(const char* member, DBusReader& in);
    bool action(const char* member, DBusReader& in);
    bool text(const char* member, DBusReader& in);
    bool properties(const char* member, DBusReader& in);
    bool property(DBusWriter& to, const std::string& interface, const std::string& name);
    void allProperties(DBusWriter& to, const std::string& interface);
    bool setProperty(const std::string& interface, const std::string& name, DBusReader& value);

    // Decides whether the node answers an interface at all. The handlers count on it: action() and
    // text() read the control's description without checking the node's kind first.
    bool has(const char* interface) const;
    std::vector<const char*> interfaces() const;
    void reference(DBusWriter& to, std::optional<Node> target);
    std::optional<Node> parent() const;
    // The tree has fixed depth: the application holds one frame, the frame holds the controls, and
    // a control holds nothing. child() takes its bounds from here.
    std::size_t childCount() const
    {
        return node.kind == Kind::Application ? 1 : node.kind == Kind::Frame ? controlCount : 0;
    }
    std::optional<Node> child(std::int32_t at) const;
    // Built anew from the controller on each call, so an answer shows the control as it is now. It
    // has a meaning only for a control, whose index it uses.
    ControlDescription description() const { return describeControl(owner.controller, node.index); }
    std::string nameOf() const { return node.kind == Kind::Control ? toUtf8(description().name) : "Sorvik"; }
    AtspiRole role() const;
    void states(DBusWriter& to) const;
    // The node's rectangle in these coordinates.
    Panel::Rect extents(std::uint32_t coordinates) const;
    std::optional<Node> at(int x, int y, std::uint32_t coordinates) const;

    AtspiObjects& objects;
    Accessibility& owner;
    const DBusLibrary& dbus;
    Node node;
    DBusMessage* request;
    // Members are initialized in the order they are declared, whatever the constructor's list
    // says: `dbus` has to come before `reply`, and `reply` before `out`, because each is used to
    // make the next.
    DBusMessage* reply;
    DBusWriter out;
};

// The properties interface is answered by all nodes though interfaces() does not list it. A call
// that names no interface matches nothing and is refused.
bool AtspiReply::has(const char* interface) const
{
    for (const char* i : interfaces())
        if (is(interface, i))
            return true;
    return is(interface, Atspi::properties);
}

// What a control offers depends on its role and on whether it has a value, so this list also
// decides which calls answer() lets through. An interface added here needs a handler in answer()
// and its properties in property().
std::vector<const char*> AtspiReply::interfaces() const
{
    switch (node.kind) {
    case Kind::Application:
        return {Atspi::accessible, Atspi::application};
    case Kind::Frame:
        return {Atspi::accessible, Atspi::component};
    case Kind::Control:
        break;
    }
    std::vector<const char*> all{Atspi::accessible, Atspi::component};
    // A role with no default action has an empty action text, and then the action interface is
    // left out altogether.
    if (!defaultActionOf(description().role).empty())
        all.push_back(Atspi::action);
    if (controlValue(owner.controller, node.index))
        all.push_back(Atspi::value);
    // Readers read a combo box's setting as its text.
    if (description().role == ControlRole::List)
        all.push_back(Atspi::text);
    return all;
}

// Picks the handler by interface, and the handler picks by member. Arguments are read from `in` in
// the order the caller sent them, so each handler has to read them in that order. On false,
// handle() throws the reply away and sends an error in its place, so a handler may give up at any
// point.
bool AtspiReply::answer(const char* interface, const char* member)
{
    if (!reply || !has(interface))
        return false;
    DBusReader in(dbus, request);
    if (is(interface, Atspi::properties))
        return properties(member, in);
    if (is(interface, Atspi::accessible))
        return accessible(member, in);
    if (is(interface, Atspi::component))
        return component(member, in);
    if (is(interface, Atspi::action))
        return action(member, in);
    if (is(interface, Atspi::text))
        return text(member, in);
    if (is(interface, Atspi::application) && is(member, "GetLocale")) {
        out.string("");
        return true;
    }
    return false;
}

// Writes a bus name and an object path, the pair by which one object points to another. With no
// target it is this connection's name with the null path. An application node pointing to an
// application can only be the root naming its parent, since its child is the frame; that parent
// lives on another connection, so the stored name and path are used. The frame naming its parent
// gets the root's own path.
void AtspiReply::reference(DBusWriter& to, std::optional<Node> target)
{
    if (!target) {
        to.reference(objects.link.name(), Atspi::nullPath);
        return;
    }
    if (target->kind == Kind::Application && node.kind == Kind::Application)
        to.reference(objects.parentBus, objects.parentPath);
    else
        to.reference(objects.link.name(), objects.pathOf(*target));
}

std::optional<Node> AtspiReply::parent() const
{
    switch (node.kind) {
    case Kind::Application:
        return node;  // the desktop's object, written by reference()
    case Kind::Frame:
        return Node{Kind::Application};
    case Kind::Control:
        return Node{Kind::Frame};
    }
    return std::nullopt;
}

// An index out of range, negative ones included, gives nothing, which reference() turns into the
// null path. A control has a child count of 0, so for it the answer is nothing whatever the index.
std::optional<Node> AtspiReply::child(std::int32_t at) const
{
    if (at < 0 || static_cast<std::size_t>(at) >= childCount())
        return std::nullopt;
    if (node.kind == Kind::Application)
        return Node{Kind::Frame};
    return Node{Kind::Control, static_cast<std::size_t>(at)};
}

AtspiRole AtspiReply::role() const
{
    switch (node.kind) {
    case Kind::Application:
        return AtspiRole::Application;
    case Kind::Frame:
        return AtspiRole::Frame;
    case Kind::Control:
        break;
    }
    return Atspi::roleOf(description().role);
}

// The application falls through both branches and reports an empty set, still written as two
// words. Changes to the focused, active, checked and pressed states are also announced by
// focusMoved() and stateChanged(), so the two sides should be kept in agreement.
void AtspiReply::states(DBusWriter& to) const
{
    Atspi::States set;
    if (node.kind == Kind::Frame) {
        set.add({AtspiState::Enabled, AtspiState::Sensitive, AtspiState::Showing, AtspiState::Visible});
        if (owner.panelHasFocus())
            set.add({AtspiState::Active});
    } else if (node.kind == Kind::Control) {
        const ControlDescription d = description();
        set.add({AtspiState::Enabled, AtspiState::Sensitive, AtspiState::Showing, AtspiState::Visible,
                 AtspiState::Focusable});
        // An empty focus compares unequal to every index, so no control is reported as focused
        // while the panel lacks the focus.
        if (owner.focus() == node.index)
            set.add({AtspiState::Focused});
        if (d.pressed)
            set.add({AtspiState::Pressed});
        if (d.role == ControlRole::CheckButton)
            set.add({AtspiState::Checkable});
        if (d.checked)
            set.add({AtspiState::Checked});
    }
    // The set travels as an array of two 32-bit words, the low one first. The inner writer must be
    // closed before anything more is written to `to`, a rule of libdbus that holds for each
    // container opened in these handlers.
    DBusWriter words = to.open(DBUS_TYPE_ARRAY, "u");
    words.uint32(set.low()).uint32(set.high());
    words.close();
}

bool AtspiReply::accessible(const char* member, DBusReader& in)
{
    if (is(member, "GetChildAtIndex")) {
        // A call without its argument is read as index -1, which child() refuses, so the caller
        // gets the null reference and not an error.
        reference(out, child(in.int32().value_or(-1)));
    } else if (is(member, "GetChildren")) {
        DBusWriter list = out.open(DBUS_TYPE_ARRAY, "(so)");
        for (std::size_t i = 0; i < childCount(); ++i)
            reference(list, child(static_cast<std::int32_t>(i)));
        list.close();
    } else if (is(member, "GetIndexInParent")) {
        // A control's index is its place among the frame's children, the same number that child()
        // takes and pathOf() writes. The frame is the application's one child, hence 0.
        out.int32(node.kind == Kind::Control ? static_cast<std::int32_t>(node.index) : 0);
    } else if (is(member, "GetRelationSet")) {
        // An empty array must still carry its element type, or the reply would not have the
        // signature callers expect.
        out.open(DBUS_TYPE_ARRAY, "(ua(so))").close();
    } else if (is(member, "GetRole")) {
        out.uint32(static_cast<std::uint32_t>(role()));
    } else if (is(member, "GetRoleName") || is(member, "GetLocalizedRoleName")) {
        out.string(Atspi::roleName(role()));
    } else if (is(member, "GetState")) {
        states(out);
    } else if (is(member, "GetAttributes")) {
        // The host's text of the value, which readers say in place of the
        // number (as for a web page's aria-valuetext).
        DBusWriter attributes = out.open(DBUS_TYPE_ARRAY, "{ss}");
        // A node without a value text still answers, with an empty dictionary.
        const std::string value = node.kind == Kind::Control ? toUtf8(description().value) : std::string();
        if (!value.empty()) {
            DBusWriter entry = attributes.open(DBUS_TYPE_DICT_ENTRY);
            entry.string("valuetext").string(value);
            entry.close();
        }
        attributes.close();
    } else if (is(member, "GetApplication")) {
        out.reference(objects.link.name(), AtspiObjects::rootPath);
    } else if (is(member, "GetInterfaces")) {
        DBusWriter list = out.open(DBUS_TYPE_ARRAY, "s");
        for (const char* i : interfaces())
            list.string(i);
        list.close();
    } else {
        return false;
    }
    return true;
}

// Scales the face from panel units to the window's pixels, then moves it only when screen
// coordinates are asked for. With the window at 100, 50, a scaled face at 20, 10 is reported at
// 120, 60 on the screen and at 20, 10 otherwise.
Panel::Rect AtspiReply::extents(std::uint32_t coordinates) const
{
    const Panel::Rect face =
        node.kind == Kind::Control ? controlElement(node.index).face : Panel::Rect{0, 0, Panel::width, Panel::height};
    Panel::Rect r = deviceRect(face, owner.view.scale());
    // Window and parent coordinates are the frame's own: the panel's
    // window is the one window, and the frame every control's parent.
    if (coordinates == Atspi::screenCoordinates) {
        // The function comes from windowMade(). windowGone() drops the objects before it clears
        // the window, so no call arrives here after the function is gone.
        const Panel::Point origin = owner.window().screenOrigin();
        r.x += origin.x;
        r.y += origin.y;
    }
    return r;
}

// Tests the controls in index order and returns the first whose rectangle holds the point. The
// left and top edges belong to a control, right() and bottom() do not, so two controls that touch
// never both claim a point. The rectangles are taken in the caller's coordinates, so the point
// needs no conversion.
std::optional<Node> AtspiReply::at(int x, int y, std::uint32_t coordinates) const
{
    if (node.kind != Kind::Frame)
        return std::nullopt;
    for (std::size_t i = 0; i < controlCount; ++i) {
        // A temporary reply object for the other node, made just to reuse extents(). The message
        // it creates is never sent and its destructor releases it.
        const Panel::Rect r = AtspiReply(objects, Node{Kind::Control, i}, request).extents(coordinates);
        if (x >= r.x && x < r.right() && y >= r.y && y < r.bottom())
            return Node{Kind::Control, i};
    }
    return std::nullopt;
}

bool AtspiReply::component(const char* member, DBusReader& in)
{
    if (is(member, "GetExtents") || is(member, "GetPosition") || is(member, "GetSize")) {
        const Panel::Rect r = extents(in.uint32().value_or(Atspi::screenCoordinates));
        DBusWriter box = out.open(DBUS_TYPE_STRUCT);
        if (!is(member, "GetSize"))
            box.int32(r.x).int32(r.y);
        if (!is(member, "GetPosition"))
            box.int32(r.width).int32(r.height);
        box.close();
    } else if (is(member, "Contains") || is(member, "GetAccessibleAtPoint")) {
        // The two declarators are evaluated from left to right, so x takes the first argument and
        // y the second; the coordinate type has to be read after both.
        const int x = in.int32().value_or(0), y = in.int32().value_or(0);
        const std::uint32_t coordinates = in.uint32().value_or(Atspi::screenCoordinates);
        const Panel::Rect r = extents(coordinates);
        if (is(member, "Contains"))
            out.boolean(x >= r.x && x < r.right() && y >= r.y && y < r.bottom());
        else
            reference(out, at(x, y, coordinates));
    } else if (is(member, "GetLayer")) {
        out.uint32(node.kind == Kind::Frame ? Atspi::windowLayer : Atspi::widgetLayer);
    } else if (is(member, "GetMDIZOrder")) {
        out.int16(0);
    } else if (is(member, "GetAlpha")) {
        out.number(1);
    } else if (is(member, "GrabFocus")) {
        // The window takes the focus, then the keyboard's moves to the
        // control, as a Tab would move it; the view announces where it lands.
        owner.later([&owner = owner, node = node] {
            // Runs on a later tick, when this reply object no longer exists. That is why the
            // lambda holds the owner by reference and a copy of the node, and does not capture
            // `this`.
            owner.window().askForFocus();
            if (node.kind == Kind::Control)
                owner.keyboard.focusOn(node.index);
        });
        // Says that the request was queued; the focus has not moved yet when the caller reads
        // this.
        out.boolean(true);
    } else {
        return false;
    }
    return true;
}

// A control has at most one action, number 0. GetActions takes no index and is treated as 0; for
// the other members a missing index becomes -1 and is refused like any other number but 0.
bool AtspiReply::action(const char* member, DBusReader& in)
{
    const std::int32_t which = is(member, "GetActions") ? 0 : in.int32().value_or(-1);
    if (which != 0)
        return false;
    const std::string localized = toUtf8(defaultActionOf(description().role));
    if (is(member, "GetName")) {
        out.string(Atspi::pressAction);
    } else if (is(member, "GetLocalizedName")) {
        out.string(localized);
    } else if (is(member, "GetDescription") || is(member, "GetKeyBinding")) {
        out.string("");
    } else if (is(member, "GetActions")) {
        DBusWriter list = out.open(DBUS_TYPE_ARRAY, "(sss)");
        DBusWriter entry = list.open(DBUS_TYPE_STRUCT);
        entry.string(localized).string("").string("");
        entry.close();
        list.close();
    } else if (is(member, "DoAction")) {
        // A control that is worked by dragging has nothing to press: the caller is told false and
        // nothing is queued. For the others the action waits for the tick, so its own result can
        // no longer reach the caller and is dropped.
        const bool acts = !Panel::drags(controlElement(node.index).area);
        if (acts)
            owner.later([&owner = owner, index = node.index] { (void)doDefaultAction(owner.gestures, index); });
        out.boolean(acts);
    } else {
        return false;
    }
    return true;
}

// Decodes the whole value into code points first, so that offsets index characters and never cut a
// surrogate pair. For the value "1/4T", start 1 and end -1 give "/4T": the count is 4, the end
// becomes 4, and characters 1 to 3 are encoded again.
bool AtspiReply::text(const char* member, DBusReader& in)
{
    if (!is(member, "GetText"))
        return false;
    // Offsets count characters; -1 as the end is the text's end.
    const std::u16string value = description().value;
    std::u32string characters;
    for (std::size_t at = 0, length = 1; at < value.size(); at += length)
        characters.push_back(decodeUtf16(value.data() + at, value.size() - at, length));
    const auto count = static_cast<std::int32_t>(characters.size());
    const std::int32_t start = std::clamp(in.int32().value_or(0), 0, count);
    std::int32_t end = in.int32().value_or(-1);
    // Using start as the lower bound keeps the range from running backwards: start 3 and end 1 in
    // a text of four give end 3, an empty part. A start beyond the text is already clamped to its
    // length and gives an empty part too.
    end = end < 0 ? count : std::clamp(end, start, count);
    std::string part;
    for (std::int32_t i = start; i < end; ++i) {
        // Four bytes are the longest UTF-8 form of a character; encodeUtf8 returns how many it
        // used.
        char bytes[4];
        part.append(bytes, encodeUtf8(characters[static_cast<std::size_t>(i)], bytes));
    }
    out.string(part);
    return true;
}

// The first argument names the interface whose properties are meant, not the one the call came in
// on, so it is checked with has() again. GetAll on an interface the node lacks answers with an
// empty dictionary, while Get and Set are refused.
bool AtspiReply::properties(const char* member, DBusReader& in)
{
    const std::string interface = in.string().value_or("");
    if (is(member, "GetAll")) {
        allProperties(out, interface);
        return true;
    }
    const std::optional<std::string> name = in.string();
    if (!name || !has(interface.c_str()))
        return false;
    if (is(member, "Get"))
        return property(out, interface, *name);
    if (is(member, "Set")) {
        // The new value is the third argument, wrapped in a variant, and setProperty() reads from
        // inside it. A successful Set leaves the reply without a body.
        std::optional<DBusReader> value = in.enter(DBUS_TYPE_VARIANT);
        return value && setProperty(interface, *name, *value);
    }
    return false;
}

void AtspiReply::allProperties(DBusWriter& to, const std::string& interface)
{
    DBusWriter all = to.open(DBUS_TYPE_ARRAY, "{sv}");
    if (has(interface.c_str()))
        for (const char* name : Atspi::propertiesOf(interface.c_str())) {
            // Each entry is a name followed by its variant. A name in propertiesOf() therefore
            // needs a type in typeOf() as well: without one property() writes nothing, and the
            // entry would have a key but no value.
            DBusWriter entry = all.open(DBUS_TYPE_DICT_ENTRY);
            entry.string(name);
            property(entry, interface, name);
            entry.close();
        }
    all.close();
}

// The type is looked up before the variant is opened, so an unknown name leaves `to` untouched.
// The branch taken below must write exactly the type that typeOf() gave; a new property that is
// not a string needs a branch of its own, because names without one end in the last, which writes
// a string.
bool AtspiReply::property(DBusWriter& to, const std::string& interface, const std::string& name)
{
    const char* type = Atspi::typeOf(interface.c_str(), name.c_str());
    if (!type)
        return false;
    DBusWriter v = to.open(DBUS_TYPE_VARIANT, type);
    // Values are reported on the normalized scale, from 0 to 1, matching what setProperty()
    // accepts as CurrentValue. The text in the user's units goes out separately, as Text.
    const std::optional<ControlValue> value =
        node.kind == Kind::Control ? controlValue(owner.controller, node.index) : std::nullopt;
    if (name == "Name")
        v.string(nameOf());
    else if (name == "Parent")
        reference(v, parent());
    else if (name == "ChildCount")
        v.int32(static_cast<std::int32_t>(childCount()));
    else if (name == "ToolkitName")
        v.string("Sorvik");
    else if (name == "AtspiVersion")
        v.string("2.1");
    else if (name == "Id")
        v.int32(0);
    else if (name == "NActions")
        v.int32(defaultActionOf(description().role).empty() ? 0 : 1);
    else if (name == "MinimumValue")
        v.number(0);
    else if (name == "MaximumValue")
        v.number(1);
    else if (name == "MinimumIncrement")
        v.number(value ? value->step : 0);
    else if (name == "CurrentValue")
        v.number(value ? value->normalized : 0);
    else if (name == "Text")
        v.string(toUtf8(description().value));
    else if (name == "CharacterCount")
        v.int32(static_cast<std::int32_t>(characterCount(description().value)));
    else if (name == "CaretOffset")
        v.int32(0);
    else
        v.string("");  // the descriptions, locales and ids the panel has none of
    v.close();
    return true;
}

// True means the request was accepted, not that the edit has been made: edits are queued for the
// tick and only the checks happen here.
bool AtspiReply::setProperty(const std::string& interface, const std::string& name, DBusReader& value)
{
    // An Id of the right type is accepted but not kept; reading it back still gives 0.
    if (interface == Atspi::application && name == "Id")
        return value.int32().has_value();
    if (interface != Atspi::value || node.kind != Kind::Control)
        return false;
    // Edits the host hears, as a typed text or a move of the control is.
    if (!controlValue(owner.controller, node.index))
        return false;
    if (name == "CurrentValue") {
        const std::optional<double> v = value.number();
        // Turns away a NaN, the one number that is not equal to itself.
        if (!v || !(*v == *v))
            return false;
        owner.later([&owner = owner, index = node.index, v = *v] {
            (void)setNormalizedValue(owner.controller, owner.gestures, index, v);
        });
        return true;
    }
    if (name == "Text") {
        const std::optional<std::string> text = value.string();
        // The reader hears at once whether the text names a value, as a
        // Windows reader does; the edit itself waits for the tick.
        if (!text || !valueOfText(owner.controller, node.index, toUtf16(*text)))
            return false;
        // Keeps its own converted copy of the text, as the request message may be released before
        // the tick. The text is resolved again there, against the controller as it is by then.
        owner.later([&owner = owner, index = node.index, wanted = toUtf16(*text)] {
            (void)setValueText(owner.controller, owner.gestures, index, wanted);
        });
        return true;
    }
    return false;
}

// Holds both by reference, so the link must outlive this object. Accessibility sees to that by
// resetting its objects before its bus.
AtspiObjects::AtspiObjects(Accessibility& owner_, BusLink& link_) : owner(owner_), link(link_) {}

// Called with what the registry's reply to Embed names as the parent. From then on reference()
// writes this pair as the application's parent.
void AtspiObjects::embeddedUnder(std::string bus, std::string path)
{
    parentBus = std::move(bus);
    parentPath = std::move(path);
}

// The inverse of pathOf(); the two must change together. After the base and a slash comes "root",
// "panel" or a control's index in decimal: "/3" is control 3 if there are that many, while "/3x"
// stops at the x and gives nothing. A number too large for strtoul becomes its maximum and fails
// the range check.
std::optional<Node> AtspiObjects::nodeAt(const char* path) const
{
    const std::size_t length = std::strlen(base);
    // The slash is checked separately so that a longer name which merely begins with the base does
    // not match.
    if (!path || std::strncmp(path, base, length) != 0 || path[length] != '/')
        return std::nullopt;
    const char* rest = path + length + 1;
    if (is(rest, "root"))
        return Node{Kind::Application};
    if (is(rest, "panel"))
        return Node{Kind::Frame};
    char* end = nullptr;
    const unsigned long index = std::strtoul(rest, &end, 10);
    if (end == rest || *end || index >= controlCount)
        return std::nullopt;
    return Node{Kind::Control, index};
}

std::string AtspiObjects::pathOf(Node node) const
{
    switch (node.kind) {
    case Kind::Application:
        return rootPath;
    case Kind::Frame:
        return std::string(base) + "/panel";
    case Kind::Control:
        break;
    }
    return std::string(base) + "/" + std::to_string(node.index);
}

// Messages that are not method calls, or are for a path that names no node, are left to libdbus as
// not handled. Once a node is found the call counts as handled whatever comes of it: a member it
// does not know is answered with an error, so the caller is not left waiting.
DBusHandlerResult AtspiObjects::handle(DBusMessage* request)
{
    const DBusLibrary& dbus = link.library();
    if (dbus.dbus_message_get_type(request) != DBUS_MESSAGE_TYPE_METHOD_CALL)
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    const char* path = dbus.dbus_message_get_path(request);
    if (is(path, "/org/a11y/atspi/cache") && is(dbus.dbus_message_get_member(request), "GetItems")) {
        link.send(cacheItems(request));
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    const std::optional<Node> node = nodeAt(path);
    if (!node)
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    AtspiReply reply(*this, *node, request);
    DBusMessage* answer = reply.answer(dbus.dbus_message_get_interface(request), dbus.dbus_message_get_member(request))
                              ? reply.take()
                              : dbus.dbus_message_new_error(request, DBUS_ERROR_NOT_SUPPORTED, nullptr);
    // A caller that wants no reply gets none, errors included, but its call has been carried out
    // all the same. The unsent message is released here; a sent one is given over to the link.
    if (answer && dbus.dbus_message_get_no_reply(request))
        dbus.dbus_message_unref(answer);
    else
        link.send(answer);
    return DBUS_HANDLER_RESULT_HANDLED;
}

// Readers ask an application for its objects in one go; the panel's are
// few and change their values all the time, so it hands out none and
// readers ask each object itself.
DBusMessage* AtspiObjects::cacheItems(DBusMessage* request) const
{
    const DBusLibrary& dbus = link.library();
    DBusMessage* reply = dbus.dbus_message_new_method_return(request);
    // The array is empty but has the full type of a cache entry, which lets a reader parse the
    // reply as a list with no items.
    if (reply)
        DBusWriter(dbus, reply).open(DBUS_TYPE_ARRAY, "((so)(so)(so)iiassusau)").close();
    return reply;
}

// Builds the body that accessibility events share: a detail string, two integers, a variant and a
// dictionary of properties. For StateChanged the detail is the state's name and detail1 is 1 when
// it is set, 0 when it is cleared. The variant holds a plain 0, so nothing of the control's value
// travels with the event. If the message cannot be made, the event is dropped.
void AtspiObjects::signal(Node node, const char* interface, const char* member, const std::string& detail, int detail1,
                          int detail2)
{
    const DBusLibrary& dbus = link.library();
    DBusMessage* message = dbus.dbus_message_new_signal(pathOf(node).c_str(), interface, member);
    if (!message)
        return;
    DBusWriter out(dbus, message);
    out.string(detail).int32(detail1).int32(detail2);
    DBusWriter any = out.open(DBUS_TYPE_VARIANT, "i");
    any.int32(0);
    any.close();
    out.open(DBUS_TYPE_ARRAY, "{sv}").close();
    link.send(message);
}

// From nothing to control 2 the frame is activated first, then 2 gains the focus. From 2 to 5 only
// the controls speak: 2 loses it, 5 gains it. From 5 to nothing, 5 loses it and then the frame is
// deactivated. setFocus() filters out moves that change nothing and stores the new focus
// beforehand, so a reader that asks in return gets matching states.
void AtspiObjects::focusMoved(std::optional<std::size_t> from, std::optional<std::size_t> to)
{
    // Readers follow the focus into a window that is active: the frame is
    // while a control of the panel has the focus.
    if (from)
        signal({Kind::Control, *from}, Atspi::objectEvents, "StateChanged", "focused", 0, 0);
    if (!from && to) {
        signal({Kind::Frame}, Atspi::windowEvents, "Activate", "", 0, 0);
        signal({Kind::Frame}, Atspi::objectEvents, "StateChanged", "active", 1, 0);
    }
    if (to) {
        signal({Kind::Control, *to}, Atspi::focusEvents, "Focus", "", 0, 0);
        signal({Kind::Control, *to}, Atspi::objectEvents, "StateChanged", "focused", 1, 0);
    }
    if (from && !to) {
        signal({Kind::Frame}, Atspi::objectEvents, "StateChanged", "active", 0, 0);
        signal({Kind::Frame}, Atspi::windowEvents, "Deactivate", "", 0, 0);
    }
}

// Tells readers that the value changed without saying to what; they get the new one by asking for
// CurrentValue, Text or the attributes.
void AtspiObjects::valueChanged(std::size_t index)
{
    signal({Kind::Control, index}, Atspi::objectEvents, "PropertyChange", "accessible-value", 0, 0);
}

// Reads the control afresh and announces the state it has now. The role chooses between "checked"
// and "pressed", and the flag is sent as 1 or 0.
void AtspiObjects::stateChanged(std::size_t index)
{
    const ControlDescription d = describeControl(owner.controller, index);
    if (d.role == ControlRole::CheckButton)
        signal({Kind::Control, index}, Atspi::objectEvents, "StateChanged", "checked", d.checked, 0);
    else
        signal({Kind::Control, index}, Atspi::objectEvents, "StateChanged", "pressed", d.pressed, 0);
}

}  // namespace Sorvik::Editor
