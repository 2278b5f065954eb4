// The on-screen backend over FLTK 1.3.
//
// Top-level windows (task window, dialogs, windows) are FLTK windows; child windows are
// groups inside them that show the core's surface; standard controls and the menu bar are
// FLTK widgets that mirror the core's control models. Every user action on a widget goes
// back into the core's input functions, which route it (and refuse it when the target is
// disabled or blocked by a modal dialog); widget states that the program owns (check
// marks, scroll positions) are put back from the model after each action. Texts are
// converted CP1252 <-> UTF-8 here and nowhere else.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Secret_Input.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/charset/charset.h"
#include "platform/toolkit/core.h"
#include "platform/toolkit/toolkit.h"

namespace tk::fltk {
namespace {

using core::Find;
using core::Node;

std::string Cp1252ToUtf8(std::string_view cp1252) {
    return charset::AnsiToUtf8(cp1252);
}

// Characters that CP1252 lacks become '?'.
std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    charset::Utf8ToAnsi(utf8, &out);
    return out;
}

Fl_Font MapFont(const FontDesc& f) {
    Fl_Font base = f.family == FontFamily::kFixed   ? FL_COURIER
                   : f.family == FontFamily::kTimes ? FL_TIMES
                                                    : FL_HELVETICA;
    if (f.style & kBold)
        base += FL_BOLD;
    if (f.style & kItalic)
        base += FL_ITALIC;
    return base;
}

// Points to pixels at the screen's nominal 96 dots per inch.
int MapSize(const FontDesc& f) {
    return std::max(8, f.size * 4 / 3);
}

// A label FLTK shows as written: '@' would start a symbol.
std::string LabelText(std::string_view cp1252) {
    std::string utf8 = Cp1252ToUtf8(cp1252), out;
    for (char c : utf8) {
        out.push_back(c);
        if (c == '@')
            out.push_back('@');
    }
    return out;
}

Window IdOf(const Fl_Widget* w) {
    return static_cast<Window>(reinterpret_cast<uintptr_t>(w->user_data()));
}

int32_t MapKey(int key, int state, const char* text) {
    bool ctrl = (state & FL_CTRL) != 0, shift = (state & FL_SHIFT) != 0;
    switch (key) {
        case FL_Up:
            return K_UP;
        case FL_Down:
            return K_DOWN;
        case FL_Right:
            return ctrl ? K_WRIGHT : K_RIGHT;
        case FL_Left:
            return ctrl ? K_WLEFT : K_LEFT;
        case FL_Page_Up:
            return K_PREV;
        case FL_Page_Down:
            return K_NEXT;
        case FL_Home:
            return K_HOME;
        case FL_End:
            return K_END;
        case FL_Tab:
            return shift ? K_BTAB : K_TAB;
        case FL_Enter:
        case FL_KP_Enter:
            return K_ENTER;
        case FL_Escape:
            return K_ESC;
        case FL_Delete:
            return K_DEL;
        case FL_BackSpace:
            return 8;
        default:
            break;
    }
    if (text != nullptr && text[0] != '\0') {
        std::string cp = Utf8ToCp1252(text);
        if (!cp.empty())
            return static_cast<unsigned char>(cp[0]);
    }
    return 0;
}

void DrawSurface(const Surface& s, int x, int y) {
    if (s.Width() <= 0 || s.Height() <= 0)
        return;
    std::vector<uchar> rgb(static_cast<size_t>(s.Width()) * s.Height() * 3);
    size_t i = 0;
    for (Color c : s.Pixels()) {
        rgb[i++] = static_cast<uchar>(c >> 16);
        rgb[i++] = static_cast<uchar>(c >> 8);
        rgb[i++] = static_cast<uchar>(c);
    }
    fl_draw_image(rgb.data(), x, y, s.Width(), s.Height(), 3);
}

void DrawIconShape(int x, int y, int w, int h, int32_t iconId) {
    int d = std::min(w, h), cx = x + w / 2, cy = y + h / 2;
    if (iconId == kIconExclamation) {
        fl_color(fl_rgb_color(240, 200, 0));
        fl_polygon(cx, y + 1, x + 1, y + d - 1, x + d - 1, y + d - 1);
        fl_color(FL_BLACK);
        fl_loop(cx, y + 1, x + 1, y + d - 1, x + d - 1, y + d - 1);
    } else {
        fl_color(iconId == kIconHand ? fl_rgb_color(200, 0, 0) : fl_rgb_color(0, 0, 200));
        fl_pie(x + 1, y + 1, d - 2, d - 2, 0, 360);
    }
    const char* mark = iconId == kIconHand          ? "X"
                       : iconId == kIconQuestion    ? "?"
                       : iconId == kIconExclamation ? "!"
                                                    : "i";
    fl_color(iconId == kIconExclamation ? FL_BLACK : FL_WHITE);
    fl_font(FL_HELVETICA_BOLD, std::max(8, d * 2 / 3));
    fl_draw(mark, x, y + (iconId == kIconExclamation ? d / 6 : 0), d, d, FL_ALIGN_CENTER);
    (void)cx;
    (void)cy;
}

class IconBox : public Fl_Box {
public:
    IconBox(int x, int y, int w, int h) : Fl_Box(x, y, w, h) { box(FL_NO_BOX); }
    void draw() override {
        Node* n = Find(IdOf(this));
        if (n != nullptr && n->iconId != 0)
            DrawIconShape(x(), y(), w(), h(), n->iconId);
    }
};

// A label or a group box caption: '&' marks the mnemonic letter, drawn underlined ("&&"
// shows one '&').
class LabelBox : public Fl_Box {
public:
    LabelBox(int x, int y, int w, int h) : Fl_Box(x, y, w, h) { set_flag(SHORTCUT_LABEL); }
};

// A scroll bar that reports the action (line, page, thumb) and leaves the position to
// the program.
class ActionScrollbar : public Fl_Scrollbar {
public:
    using Fl_Scrollbar::Fl_Scrollbar;
    int handle(int event) override {
        int r = Fl_Scrollbar::handle(event);
        if (event == FL_RELEASE && dragging_) {
            dragging_ = false;
            Report(SC_THUMB);
        }
        return r;
    }
    void Changed() {
        Node* n = Find(IdOf(this));
        if (n == nullptr)
            return;
        int delta = static_cast<int>(value()) - n->sbPos;
        ScrollAction a;
        if (Fl::event() == FL_DRAG) {
            dragging_ = true;
            a = SC_THUMBTRACK;
        } else if (delta == -linesize()) {
            a = SC_LINE_UP;
        } else if (delta == linesize()) {
            a = SC_LINE_DOWN;
        } else {
            a = delta < 0 ? SC_PAGE_UP : SC_PAGE_DOWN;
        }
        Report(a);
    }

private:
    void Report(ScrollAction a) {
        Window id = IdOf(this);
        int32_t pos = static_cast<int32_t>(value());
        core::InputScroll(id, a, pos);
        if (Node* n = Find(id))
            value(n->sbPos);
    }
    bool dragging_ = false;
};

// The frame drawn around a document window inside the task window: border and caption
// with the title and a close box.
constexpr int kDocBorder = 3;
constexpr int kDocCaption = 18;
// The caption the backend draws over a top-level window when no window manager runs.
constexpr int kCaption = 24;
constexpr int kMenuBar = 25;

// Without a window manager nobody draws title bars nor moves windows: the backend then
// draws the caption of every top-level window that has one (its title and close box) and
// moves the window when its caption is dragged, and it gives the keyboard (the X input
// focus) to the window that holds the program's focus. Decided once, at start-up.
bool gNoWindowManager = false;

bool HasDocFrame(const Node* n) {
    return n != nullptr && n->type == WinType::kDocument;
}

bool HasOwnCaption(const Node* n) {
    return gNoWindowManager && n != nullptr && IsTopLevelType(n->type) &&
           (n->flags & kFlagCaption) != 0;
}

int OwnCaptionHeight(const Node* n) {
    return HasOwnCaption(n) ? kCaption : 0;
}

int MenuHeight(const Node* n) {
    return n != nullptr && n->type == WinType::kTask ? kMenuBar : 0;
}

// What lies above the client area inside a top-level FLTK window: the own caption, then the
// menu bar.
int ClientTop(const Node* n) {
    return OwnCaptionHeight(n) + MenuHeight(n);
}

bool IsInsideOf(Window w, Window ancestor) {
    for (Node* n = Find(w); n != nullptr; n = Find(n->parent)) {
        if (n->id == ancestor)
            return true;
        if (n->type == WinType::kScreen)
            break;
    }
    return false;
}

// The top-level window that holds w.
Window TopOf(Window w) {
    Node* n = Find(w);
    while (n != nullptr) {
        Node* p = Find(n->parent);
        if (p == nullptr || p->type == WinType::kScreen)
            return n->id;
        n = p;
    }
    return kNullWindow;
}

// The widget showing a window of the model, or null (defined with the presenter).
Fl_Widget* WidgetFor(Window w);
// The model window a widget shows: the widget itself or the nearest parent that is one of
// ours (the inner parts of a compound widget belong to it); kNullWindow when none.
Window ModelWindowOf(Fl_Widget* w);
// Gives the X input focus to this top-level window when no window manager runs.
void TakeKeyboard(Window top);
// Raises the windows that this top-level window owns above it.
void RaiseOwnedBy(Window top);

// A key typed in the top-level window `top`: to the control or window that holds the
// program's focus there, else to `top`; the core applies the dialog rules.
void RouteKey(Window top, int32_t key) {
    Window target = core::Focus();
    if (!IsInsideOf(target, top))
        target = top;
    core::InputKey(target, key, (Fl::event_state() & FL_SHIFT) != 0,
                   (Fl::event_state() & FL_CTRL) != 0);
}

// Alt with a key in the top-level window `top`: Alt+F4 closes it (the system menu's
// accelerator, which a window manager would handle); a letter is the mnemonic of a control
// of the dialog or inner window that holds the focus. False when the key is not one of
// these (the menu bar's mnemonics are FLTK's shortcuts).
bool RouteAltKey(Window top) {
    if (Fl::event_key() == FL_F + 4) {
        core::InputClose(top);
        return true;
    }
    int key = Fl::event_key();
    if (key <= 0 || key > 255 || !std::isalnum(key))
        return false;
    for (Node* n = Find(core::Focus()); n != nullptr; n = Find(n->parent)) {
        if (n->type == WinType::kDialog || n->type == WinType::kDocument ||
            n->type == WinType::kTopLevel) {
            return core::InputMnemonic(n->id, key);
        }
        if (n->type == WinType::kScreen || n->type == WinType::kTask)
            break;
    }
    return false;
}

// A caption bar: the title in white on blue (grey when the window does not hold the
// focus) and, when wanted, a close box at the right.
void DrawCaptionBar(int x, int y, int w, int h, const std::string& title, bool active,
                    bool closeBox, int fontSize) {
    fl_color(active ? fl_rgb_color(0, 0, 128) : fl_rgb_color(128, 128, 128));
    fl_rectf(x, y, w, h);
    fl_color(FL_WHITE);
    fl_font(FL_HELVETICA_BOLD, fontSize);
    std::string utf8 = Cp1252ToUtf8(title);
    fl_draw(utf8.c_str(), x + 4, y, w - h - 8, h, FL_ALIGN_LEFT | FL_ALIGN_CLIP);
    if (!closeBox)
        return;
    int b = h - 4, bx = x + w - b - 2, by = y + 2;
    fl_draw_box(FL_UP_BOX, bx, by, b, b, FL_GRAY);
    fl_color(FL_BLACK);
    fl_line(bx + 3, by + 3, bx + b - 4, by + b - 4);
    fl_line(bx + b - 4, by + 3, bx + 3, by + b - 4);
}

// A custom-drawn area: a child window, or the client area of a top-level window.
template <typename Base>
class Painted : public Base {
public:
    // Coordinates inside a window are the window's own; inside a group, the window's too.
    static constexpr bool kIsWindow = std::is_base_of_v<Fl_Window, Base>;
    Painted(int x, int y, int w, int h) : Base(x, y, w, h) {}
    ~Painted() override {
        if constexpr (kIsWindow)
            Fl::remove_timeout(Regrow, this);
    }
    int clientTop = 0;   // the caption and menu bar (top-level) or the frame (document) above
    int clientLeft = 0;  // the frame left of the client area
    bool custom = false;

    void draw() override {
        Node* n = Find(IdOf(this));
        if (n != nullptr && custom) {
            if (this->damage() & FL_DAMAGE_ALL)
                this->draw_box();
            if (HasDocFrame(n))
                DrawFrame(n);
            DrawSurface(n->surface, (kIsWindow ? 0 : Base::x()) + clientLeft,
                        (kIsWindow ? 0 : Base::y()) + clientTop);
            this->draw_children();
        } else {
            Base::draw();
        }
        if constexpr (kIsWindow) {
            if (HasOwnCaption(n)) {
                DrawCaptionBar(0, 0, Base::w(), kCaption, n->title,
                               IsInsideOf(core::Focus(), n->id), (n->flags & kFlagCloseBox) != 0,
                               13);
            }
        }
    }

    // A top-level window keeps its minimum size. The window system's own sizes are not sent
    // back by FLTK, so a size below the minimum is taken and then undone from the program.
    // Otherwise a place or size the window system gave (a window manager, the user, a test's
    // xdotool) becomes the model's, with E_SIZE when the size changed.
    void resize(int x, int y, int w, int h) override {
        Base::resize(x, y, w, h);
        if constexpr (kIsWindow) {
            Node* n = Find(IdOf(this));
            if (n == nullptr)
                return;
            if (w < n->minWidth || h < n->minHeight + OwnCaptionHeight(n)) {
                Fl::add_timeout(0.0, Regrow, this);
                return;
            }
            Rect client{x, y + clientTop, x + w, y + h};
            if (n->rect.left != client.left || n->rect.top != client.top)
                n->rect = OffsetRect(n->rect, client.left - n->rect.left, client.top - n->rect.top);
            if (n->rect.Width() != client.Width() || n->rect.Height() != client.Height())
                core::InputSize(n->id, client.Width(), client.Height());
        }
    }

    int handle(int event) override {
        Window id = IdOf(this);
        switch (event) {
            case FL_PUSH:
            case FL_RELEASE:
            case FL_DRAG:
            case FL_MOVE: {
                if (event != FL_MOVE && (dragging_ || OnCaption()))
                    return HandleCaption(event);
                int r = Base::handle(event);
                if (event == FL_PUSH)
                    FollowWidgetFocus();
                if (r != 0 && event != FL_MOVE)
                    return r;  // a child widget took it
                if (!custom)
                    return r;
                Point p = Local();
                int button = Fl::event_button();
                bool shift = (Fl::event_state() & FL_SHIFT) != 0,
                     ctrl = (Fl::event_state() & FL_CTRL) != 0;
                if (event == FL_PUSH) {
                    core::InputMouse(id, E_MOUSE_DOWN, p, shift, ctrl, button);
                    if (Fl::event_clicks() != 0)
                        core::InputMouse(id, E_MOUSE_DBL, p, shift, ctrl, button);
                } else if (event == FL_RELEASE) {
                    core::InputMouse(id, E_MOUSE_UP, p, shift, ctrl, button);
                } else {
                    core::InputMouse(id, E_MOUSE_MOVE, p, shift, ctrl, button);
                }
                return 1;
            }
            case FL_ENTER:
            case FL_LEAVE:
                Base::handle(event);
                return 1;
            case FL_FOCUS:
                // FLTK offers the focus (the window got the keyboard, or a widget is asked to
                // take it): the program's focus decides where it goes.
                if constexpr (kIsWindow) {
                    Window f = core::Focus();
                    Fl_Widget* fw = WidgetFor(f);
                    if (fw == nullptr || fw == this || !IsInsideOf(f, id) || !fw->visible_r() ||
                        !fw->take_focus()) {
                        Fl::focus(this);
                    }
                    RaiseOwnedBy(id);
                    return 1;
                }
                return custom ? 1 : Base::handle(event);
            case FL_UNFOCUS:
                return custom ? 1 : Base::handle(event);
            case FL_KEYBOARD:
                // Every key reaches the program's routing: its dialog rules take Tab, the arrows
                // in radio groups, Enter and Esc, instead of FLTK's navigation.
                return DeliverKey();
            case FL_SHORTCUT: {
                // A key nobody took (the menu bar's and buttons' shortcuts come first); it reaches
                // here when FLTK's focus lies outside this window.
                int r = Base::handle(event);
                if (r != 0 || !kIsWindow)
                    return r;
                return DeliverKey();
            }
            default:
                return Base::handle(event);
        }
    }

private:
    int DeliverKey() {
        Window top = TopOf(IdOf(this));
        if ((Fl::event_state() & FL_ALT) != 0)
            return RouteAltKey(top) ? 1 : 0;
        int32_t key = MapKey(Fl::event_key(), Fl::event_state(), Fl::event_text());
        if (key == 0)
            return 0;
        RouteKey(top, key);
        return 1;
    }

    // A click gave an FLTK widget the focus (an edit, a list): the program's focus follows.
    void FollowWidgetFocus() {
        Window w = ModelWindowOf(Fl::focus());
        Node* n = Find(w);
        if (n != nullptr && IsControlType(n->type) && IsInsideOf(w, IdOf(this)) &&
            core::Focus() != w) {
            core::SetFocus(w);
        }
    }

    // True when the event lies on the caption this backend draws: a document window's frame,
    // or a top-level window's own caption.
    bool OnCaption() const {
        Node* n = Find(IdOf(this));
        if constexpr (kIsWindow)
            return HasOwnCaption(n) && Fl::event_y() < kCaption;
        else
            return HasDocFrame(n) && Fl::event_y() < Base::y() + clientTop;
    }

    // Press and release on the close box close the window; a press elsewhere on the caption
    // puts the focus into the window and a drag moves it.
    int HandleCaption(int event) {
        Window id = IdOf(this);
        Node* n = Find(id);
        if (n == nullptr)
            return 1;
        int bx, by, bw, bh;
        CloseBox(&bx, &by, &bw, &bh);
        bool onClose = (n->flags & kFlagCloseBox) != 0 && Fl::event_inside(bx, by, bw, bh);
        if (event == FL_PUSH) {
            dragging_ = !onClose;
            dragX_ = Fl::event_x_root();
            dragY_ = Fl::event_y_root();
            dragFrom_ = n->rect;
            if (!IsInsideOf(core::Focus(), id))
                core::FocusInto(id);
            return 1;
        }
        if ((event == FL_DRAG || event == FL_RELEASE) && dragging_) {
            // The release ends the drag where the pointer is (its last motions may have been
            // folded into it).
            if (event == FL_RELEASE)
                dragging_ = false;
            int dx = Fl::event_x_root() - dragX_, dy = Fl::event_y_root() - dragY_;
            Rect to = OffsetRect(dragFrom_, dx, dy);
            if constexpr (!kIsWindow) {
                // The caption stays inside the parent's client area.
                Rect parent = core::ClientRect(n->parent);
                int top = kDocBorder + kDocCaption;
                to = OffsetRect(to, 0, std::max(0, parent.top + top - to.top));
                to = OffsetRect(to, 0, std::min(0, parent.bottom - kDocBorder - to.top));
                to = OffsetRect(to, std::max(0, parent.left + 40 - to.right), 0);
                to = OffsetRect(to, std::min(0, parent.right - 40 - to.left), 0);
            } else {
                to = OffsetRect(to, 0, std::max(0, ClientTop(n) - to.top));
            }
            if (to != n->rect)
                tk::Move(id, to);
            return 1;
        }
        if (event == FL_RELEASE && onClose)
            core::InputClose(id);
        return 1;
    }

    static void Regrow(void* data) {
        auto* self = static_cast<Painted*>(data);
        Node* n = Find(IdOf(self));
        if (n == nullptr)
            return;
        self->Base::resize(
            self->x(), self->y(), std::max(self->w(), static_cast<int>(n->minWidth)),
            std::max(self->h(), static_cast<int>(n->minHeight) + OwnCaptionHeight(n)));
    }
    Point Local() const {
        return {Fl::event_x() - (kIsWindow ? 0 : Base::x()) - clientLeft,
                Fl::event_y() - (kIsWindow ? 0 : Base::y()) - clientTop};
    }
    // The close box of the caption, in window coordinates.
    void CloseBox(int* x, int* y, int* w, int* h) const {
        if constexpr (kIsWindow) {
            *w = kCaption - 4;
            *h = kCaption - 4;
            *x = Base::w() - *w - 2;
            *y = 2;
        } else {
            *w = kDocCaption - 4;
            *h = kDocCaption - 4;
            *x = Base::x() + Base::w() - kDocBorder - *w - 2;
            *y = Base::y() + kDocBorder + 2;
        }
    }
    void DrawFrame(Node* n) {
        int x = Base::x(), y = Base::y(), w = Base::w(), h = Base::h();
        fl_draw_box(FL_UP_BOX, x, y, w, h, FL_GRAY);
        DrawCaptionBar(x + kDocBorder, y + kDocBorder, w - 2 * kDocBorder, kDocCaption, n->title,
                       IsInsideOf(core::Focus(), n->id), (n->flags & kFlagCloseBox) != 0, 12);
    }

    bool dragging_ = false;
    int dragX_ = 0, dragY_ = 0;
    Rect dragFrom_;
};

using TopWindow = Painted<Fl_Double_Window>;
using ChildWindow = Painted<Fl_Group>;

void CloseCb(Fl_Widget* w, void*) {
    // FLTK closes a window on Esc when no widget took the key: Esc is the program's key.
    if ((Fl::event() == FL_KEYBOARD || Fl::event() == FL_SHORTCUT) &&
        Fl::event_key() == FL_Escape) {
        RouteKey(IdOf(w), K_ESC);
        return;
    }
    core::InputClose(IdOf(w));
}
void MenuCb(Fl_Widget* w, void* tag) {
    core::InputCommand(IdOf(w), static_cast<int32_t>(reinterpret_cast<intptr_t>(tag)));
}
void ControlCb(Fl_Widget* w, void*);

class Presenter {
public:
    std::map<Window, Fl_Widget*> widgets;
    std::map<Window, Fl_Menu_Bar*> menuBars;
    // A menu bar's item array and the texts it points at.
    struct MenuArrays {
        std::vector<Fl_Menu_Item> items;
        std::deque<std::string> texts;
    };
    std::map<Window, MenuArrays> menus;
    std::map<Window, std::string> labels;  // FLTK keeps label pointers; we keep the texts

    Fl_Widget* WidgetOf(Window w) {
        auto it = widgets.find(w);
        return it == widgets.end() ? nullptr : it->second;
    }

    // The position of a child's rectangle inside its FLTK window.
    Point InWindow(Node* n) {
        Node* top = n;
        while (top != nullptr && Find(top->parent) != nullptr &&
               Find(top->parent)->type != WinType::kScreen) {
            top = Find(top->parent);
        }
        Point origin = core::ClientToScreen(n->parent, {n->rect.left, n->rect.top});
        Point topOrigin = core::ClientToScreen(top->id, {0, 0});
        return {origin.x - topOrigin.x,
                origin.y - topOrigin.y + (top != nullptr ? ClientTop(top) : 0)};
    }

    void Create(Window id) {
        Node* n = Find(id);
        if (n == nullptr || n->type == WinType::kScreen)
            return;
        Fl_Widget* w = nullptr;
        Node* parent = Find(n->parent);
        bool top = parent == nullptr || parent->type == WinType::kScreen;
        if (top) {
            int mh = ClientTop(n);
            auto* win = new TopWindow(n->rect.left, n->rect.top - mh, std::max(1, n->rect.Width()),
                                      std::max(1, n->rect.Height() + mh));
            win->end();
            win->clientTop = mh;
            win->custom = n->type == WinType::kTask || n->type == WinType::kTopLevel ||
                          n->type == WinType::kPopup;
            win->callback(CloseCb);
            if (n->type == WinType::kPopup)
                win->clear_border();
            w = win;
        } else {
            auto* group = dynamic_cast<Fl_Group*>(WidgetOf(n->parent));
            if (group == nullptr)
                return;
            Point at = InWindow(n);
            int x = at.x, y = at.y, cw = std::max(1, n->rect.Width()),
                ch = std::max(1, n->rect.Height());
            switch (n->type) {
                case WinType::kPushButton:
                    w = new Fl_Button(x, y, cw, ch);
                    break;
                case WinType::kCheckBox:
                    w = new Fl_Check_Button(x, y, cw, ch);
                    break;
                case WinType::kRadioButton:
                    w = new Fl_Round_Button(x, y, cw, ch);
                    break;
                case WinType::kEdit: {
                    Fl_Input* in = (n->flags & kFlagPassword) ? new Fl_Secret_Input(x, y, cw, ch)
                                                              : new Fl_Input(x, y, cw, ch);
                    in->when(FL_WHEN_CHANGED);
                    w = in;
                    break;
                }
                case WinType::kListBox: {
                    auto* b = new Fl_Hold_Browser(x, y, cw, ch);
                    b->format_char(0);
                    w = b;
                    break;
                }
                case WinType::kComboList:
                    w = new Fl_Choice(x, y, cw, ch);
                    break;
                case WinType::kComboEdit:
                    w = new Fl_Input_Choice(x, y, cw, ch);
                    break;
                case WinType::kHScrollBar:
                case WinType::kVScrollBar: {
                    auto* sb = new ActionScrollbar(x, y, cw, ch);
                    sb->type(n->type == WinType::kHScrollBar ? FL_HORIZONTAL : FL_VERTICAL);
                    // The list it scrolls keeps the focus.
                    sb->clear_visible_focus();
                    w = sb;
                    break;
                }
                case WinType::kStatic: {
                    auto* b = new LabelBox(x, y, cw, ch);
                    b->box(FL_NO_BOX);
                    b->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_CLIP);
                    w = b;
                    break;
                }
                case WinType::kGroupBox: {
                    auto* b = new LabelBox(x, y, cw, ch);
                    b->box(FL_ENGRAVED_FRAME);
                    b->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
                    w = b;
                    break;
                }
                case WinType::kIcon:
                case WinType::kFrame:
                    w = new IconBox(x, y, cw, ch);
                    break;
                default: {
                    bool frame = HasDocFrame(n);
                    int fl = frame ? kDocBorder : 0, ft = frame ? kDocBorder + kDocCaption : 0;
                    auto* c = new ChildWindow(x - fl, y - ft, cw + 2 * fl, ch + ft + fl);
                    c->end();
                    c->custom = true;
                    c->clientLeft = fl;
                    c->clientTop = ft;
                    c->box(FL_NO_BOX);
                    w = c;
                    break;
                }
            }
            group->add(w);
            if (IsControlType(n->type))
                w->callback(ControlCb);
        }
        w->user_data(reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
        widgets[id] = w;
        Sync(n, Change::kTitle);
        Sync(n, Change::kControl);
        Sync(n, Change::kFont);
        Sync(n, Change::kEnabled);
        if (n->type == WinType::kTask || !n->menu.empty())
            Sync(n, Change::kMenu);
        if (!n->visible)
            w->hide();
        else if (!top)
            w->show();
    }

    void Destroyed(Window id) {
        Fl_Widget* w = WidgetOf(id);
        if (w == nullptr)
            return;
        widgets.erase(id);
        menuBars.erase(id);
        w->hide();
        if (Fl_Group* parent = w->parent())
            parent->remove(w);
        Fl::delete_widget(w);
        // The item arrays stay a while: a menu callback may be running.
        Retire(id);
        menus.erase(id);
    }

    void BuildMenu(Window id, const MenuBar& bar, std::vector<Fl_Menu_Item>& out,
                   std::deque<std::string>& texts) {
        // The divider goes on the item of this level before the separator (after a submenu,
        // the last entry of the array is the submenu's end mark).
        size_t previous = out.size();
        for (size_t i = 0; i < bar.size(); ++i) {
            const MenuItem& item = bar[i];
            if (item.separator) {
                if (previous < out.size())
                    out[previous].flags |= FL_MENU_DIVIDER;
                continue;
            }
            previous = out.size();
            texts.push_back(Cp1252ToUtf8(item.text));
            Fl_Menu_Item mi{};
            mi.text = texts.back().c_str();
            mi.flags =
                (item.enabled ? 0 : FL_MENU_INACTIVE) | (item.items.empty() ? 0 : FL_SUBMENU);
            if (item.items.empty()) {
                mi.callback_ = MenuCb;
                mi.user_data_ = reinterpret_cast<void*>(static_cast<intptr_t>(item.tag));
            }
            out.push_back(mi);
            if (!item.items.empty()) {
                BuildMenu(id, item.items, out, texts);
                out.push_back(Fl_Menu_Item{});
            }
        }
    }

    void Sync(Node* n, Change c) {
        Fl_Widget* w = WidgetOf(n->id);
        if (w == nullptr)
            return;
        Node* parent = Find(n->parent);
        bool top = parent == nullptr || parent->type == WinType::kScreen;
        switch (c) {
            case Change::kGeometry: {
                if (top) {
                    int mh = ClientTop(n);
                    if (n->minWidth > 0 || n->minHeight > 0) {
                        static_cast<Fl_Window*>(w)->size_range(
                            std::max(1, static_cast<int>(n->minWidth)),
                            std::max(1, static_cast<int>(n->minHeight) + OwnCaptionHeight(n)));
                    }
                    w->resize(n->rect.left, n->rect.top - mh, std::max(1, n->rect.Width()),
                              std::max(1, n->rect.Height() + mh));
                } else {
                    Point at = InWindow(n);
                    int fl = HasDocFrame(n) ? kDocBorder : 0,
                        ft = HasDocFrame(n) ? kDocBorder + kDocCaption : 0;
                    w->resize(at.x - fl, at.y - ft, std::max(1, n->rect.Width()) + 2 * fl,
                              std::max(1, n->rect.Height()) + ft + fl);
                }
                if (Fl_Window* win = w->window())
                    win->redraw();
                w->redraw();
                break;
            }
            case Change::kVisible:
                if (n->visible) {
                    if (auto* win = dynamic_cast<Fl_Window*>(w); win != nullptr && top && n->modal)
                        win->set_modal();
                    w->show();
                    if (top)
                        RaiseOwned(n->id);
                    ApplyFocusIn(TopOf(n->id));
                } else {
                    w->hide();
                }
                break;
            case Change::kEnabled:
                if (n->enabled)
                    w->activate();
                else
                    w->deactivate();
                break;
            case Change::kTitle: {
                std::string& label = labels[n->id];
                label = LabelText(n->title);
                if (auto* in = dynamic_cast<Fl_Input*>(w)) {
                    std::string utf8 = Cp1252ToUtf8(n->title);
                    if (utf8 != in->value())
                        in->value(utf8.c_str());
                } else if (top) {
                    static_cast<Fl_Window*>(w)->copy_label(Cp1252ToUtf8(n->title).c_str());
                } else if (n->type != WinType::kFrame && n->type != WinType::kIcon &&
                           IsControlType(n->type)) {
                    w->label(label.c_str());
                }
                w->redraw();
                break;
            }
            case Change::kControl:
                if (auto* b = dynamic_cast<Fl_Button*>(w)) {
                    if (n->type != WinType::kPushButton)
                        b->value(n->checked ? 1 : 0);
                } else if (auto* br = dynamic_cast<Fl_Hold_Browser*>(w)) {
                    if (n->suspended > 0)
                        break;
                    br->clear();
                    for (const std::string& e : n->entries)
                        br->add(Cp1252ToUtf8(e).c_str());
                    br->value(n->sel >= 0 ? n->sel + 1 : 0);
                } else if (auto* ch = dynamic_cast<Fl_Choice*>(w)) {
                    ch->clear();
                    for (const std::string& e : n->entries)
                        ch->add(LabelText(e).c_str(), 0, nullptr, nullptr, 0);
                    ch->value(n->sel);
                } else if (auto* ic = dynamic_cast<Fl_Input_Choice*>(w)) {
                    ic->clear();
                    for (const std::string& e : n->entries)
                        ic->add(LabelText(e).c_str());
                } else if (auto* sb = dynamic_cast<ActionScrollbar*>(w)) {
                    sb->value(n->sbPos, std::max(1, n->sbProp), n->sbMin,
                              std::max(1, n->sbMax - n->sbMin + std::max(1, n->sbProp)));
                }
                w->redraw();
                break;
            case Change::kFont: {
                if (!IsControlType(n->type))
                    break;
                // Every control shows its text in the font the model gives it (ControlFont), so
                // that measures taken from the model are those of the screen.
                FontDesc f = core::ControlFont(n);
                w->labelfont(MapFont(f));
                w->labelsize(MapSize(f));
                if (auto* in = dynamic_cast<Fl_Input*>(w)) {
                    in->textfont(MapFont(f));
                    in->textsize(MapSize(f));
                } else if (auto* br = dynamic_cast<Fl_Browser_*>(w)) {
                    br->textfont(MapFont(f));
                    br->textsize(MapSize(f));
                    // A browser measures its lines as they are added: add them again in the
                    // new font, or it scrolls for lines that fit.
                    Sync(n, Change::kControl);
                } else if (auto* menu = dynamic_cast<Fl_Menu_*>(w)) {
                    menu->textfont(MapFont(f));
                    menu->textsize(MapSize(f));
                } else if (auto* ic = dynamic_cast<Fl_Input_Choice*>(w)) {
                    ic->textfont(MapFont(f));
                    ic->textsize(MapSize(f));
                }
                w->redraw();
                break;
            }
            case Change::kMenu: {
                if (n->menu.empty() && menuBars.count(n->id) == 0)
                    break;
                auto* group = dynamic_cast<Fl_Group*>(w);
                if (group == nullptr)
                    break;
                Fl_Menu_Bar*& bar = menuBars[n->id];
                if (bar == nullptr) {
                    bar = new Fl_Menu_Bar(0, HasOwnCaption(n) ? kCaption : 0, w->w(), kMenuBar);
                    bar->user_data(reinterpret_cast<void*>(static_cast<uintptr_t>(n->id)));
                    group->add(bar);
                }
                // The old array may be the one whose callback is running: keep it a while.
                Retire(n->id);
                std::vector<Fl_Menu_Item>& items = menus[n->id].items;
                BuildMenu(n->id, n->menu, items, menus[n->id].texts);
                items.push_back(Fl_Menu_Item{});
                bar->menu(items.data());
                bar->redraw();
                break;
            }
            case Change::kFocus:
                ApplyFocusIn(TopOf(n->id));
                // The captions show which window is active.
                for (auto& [id, widget] : widgets) {
                    Node* o = Find(id);
                    if (HasDocFrame(o) || HasOwnCaption(o))
                        widget->redraw();
                }
                break;
            case Change::kPainted:
                w->redraw();
                break;
            case Change::kZOrder:
                break;
        }
    }

    // Gives the FLTK focus to the widget of the program's focus when it lies in `top` (a
    // top-level window), and the keyboard to that window. FLTK raises a top-level window that
    // its focus enters: the windows it owns are raised back above it.
    void ApplyFocusIn(Window top) {
        Window f = core::Focus();
        if (top == kNullWindow || !IsInsideOf(f, top))
            return;
        Fl_Widget* fw = WidgetOf(f);
        if (fw == nullptr || !fw->visible_r())
            return;
        if (auto* win = dynamic_cast<Fl_Window*>(fw); win != nullptr && win->parent() == nullptr)
            Fl::focus(win);
        else if (Fl::focus() != fw)
            fw->take_focus();
        RaiseOwned(top);
        TakeKeyboard(top);
    }

    // Windows owned by this one stay above it.
    void RaiseOwned(Window owner) {
        for (auto& [id, widget] : widgets) {
            Node* o = Find(id);
            auto* win = dynamic_cast<Fl_Window*>(widget);
            if (o != nullptr && o->owner == owner && o->visible && IsTopLevelType(o->type) &&
                win != nullptr && win->shown()) {
                XRaiseWindow(fl_display, fl_xid(win));
            }
        }
    }

private:
    void Retire(Window id) {
        auto it = menus.find(id);
        if (it == menus.end())
            return;
        pendingMenus_.push_back(std::move(it->second));
        it->second = MenuArrays{};
        if (pendingMenus_.size() > 8)
            pendingMenus_.pop_front();
    }
    std::deque<MenuArrays> pendingMenus_;
};

void ControlCb(Fl_Widget* w, void*) {
    Window id = IdOf(w);
    Node* n = Find(id);
    if (n == nullptr)
        return;
    // A control clicked with the mouse takes the focus first, as on the original platform:
    // dialogs decide what OK does by the control that has the focus.
    const bool mouse = Fl::event() == FL_PUSH || Fl::event() == FL_RELEASE;
    if (mouse) {
        switch (n->type) {
            case WinType::kPushButton:
            case WinType::kCheckBox:
            case WinType::kRadioButton:
            case WinType::kListBox:
            case WinType::kEdit:
            case WinType::kComboList:
            case WinType::kComboEdit:
                core::SetFocus(id);
                n = Find(id);
                if (n == nullptr)
                    return;
                break;
            default:
                break;
        }
    }
    switch (n->type) {
        case WinType::kPushButton:
        case WinType::kCheckBox:
        case WinType::kRadioButton:
            core::InputActivate(id);
            // The program decides the check marks.
            if (Node* again = Find(id); again != nullptr && n->type != WinType::kPushButton) {
                static_cast<Fl_Button*>(w)->value(again->checked ? 1 : 0);
            }
            break;
        case WinType::kEdit:
            core::InputEditText(id, Utf8ToCp1252(static_cast<Fl_Input*>(w)->value()));
            break;
        case WinType::kListBox: {
            int v = static_cast<Fl_Hold_Browser*>(w)->value();
            // Fl::event_clicks() keeps counting a double click until the next press: only a
            // mouse event can be one (the arrow keys that follow only select).
            if (v > 0)
                core::InputListSelect(id, v - 1, mouse && Fl::event_clicks() != 0);
            break;
        }
        case WinType::kComboList: {
            int v = static_cast<Fl_Choice*>(w)->value();
            if (v >= 0)
                core::InputListSelect(id, v, false);
            break;
        }
        case WinType::kComboEdit:
            core::InputEditText(id, Utf8ToCp1252(static_cast<Fl_Input_Choice*>(w)->value()));
            break;
        case WinType::kHScrollBar:
        case WinType::kVScrollBar:
            static_cast<ActionScrollbar*>(w)->Changed();
            break;
        default:
            break;
    }
}

Presenter* gPresenter = nullptr;

Fl_Widget* WidgetFor(Window w) {
    return gPresenter != nullptr ? gPresenter->WidgetOf(w) : nullptr;
}

Window ModelWindowOf(Fl_Widget* w) {
    for (; w != nullptr && gPresenter != nullptr; w = w->parent()) {
        Window id = IdOf(w);
        if (gPresenter->WidgetOf(id) == w)
            return id;
    }
    return kNullWindow;
}

void RaiseOwnedBy(Window top) {
    if (gPresenter != nullptr)
        gPresenter->RaiseOwned(top);
}

// A window just shown may not be mapped yet: the keyboard is handed over once it is.
struct KeyboardWait {
    Window top = kNullWindow;
    int tries = 0;
} gKeyboardWait;

void RetryKeyboard(void*) {
    if (++gKeyboardWait.tries <= 40)
        TakeKeyboard(gKeyboardWait.top);
}

void TakeKeyboard(Window top) {
    if (!gNoWindowManager)
        return;
    auto* win = dynamic_cast<Fl_Window*>(WidgetFor(top));
    if (win == nullptr || win->parent() != nullptr || !win->shown() || !win->visible())
        return;
    if (gKeyboardWait.top != top)
        gKeyboardWait = {top, 0};
    Fl::remove_timeout(RetryKeyboard);
    XWindowAttributes a;
    ::Window xid = fl_xid(win);
    if (XGetWindowAttributes(fl_display, xid, &a) == 0 || a.map_state != IsViewable) {
        Fl::add_timeout(0.05, RetryKeyboard);
        return;
    }
    XSetInputFocus(fl_display, xid, RevertToParent, CurrentTime);
}

// A window manager holds the root window's substructure redirection; the request fails for
// anyone else while it runs.
bool gRedirectRefused = false;
int NoteRedirectError(Display*, XErrorEvent* e) {
    if (e->error_code == BadAccess)
        gRedirectRefused = true;
    return 0;
}

bool WindowManagerRunning(Display* d) {
    ::Window root = DefaultRootWindow(d);
    XWindowAttributes a;
    if (XGetWindowAttributes(d, root, &a) == 0)
        return true;
    XSync(d, False);
    gRedirectRefused = false;
    XErrorHandler old = XSetErrorHandler(NoteRedirectError);
    XSelectInput(d, root, a.your_event_mask | SubstructureRedirectMask);
    XSync(d, False);
    const bool running = gRedirectRefused;
    if (!running) {
        XSelectInput(d, root, a.your_event_mask);
        XSync(d, False);
    }
    XSetErrorHandler(old);
    return running;
}

class FltkBackend : public Backend {
public:
    const char* Name() const override { return "fltk"; }
    Rect ScreenRect() override { return {0, 0, Fl::w(), Fl::h()}; }
    FontMetrics GetFontMetrics(const FontDesc& font) override {
        fl_font(MapFont(font), MapSize(font));
        return {0, fl_height() - fl_descent(), fl_descent()};
    }
    int32_t TextWidth(const FontDesc& font, std::string_view text) override {
        fl_font(MapFont(font), MapSize(font));
        std::string utf8 = Cp1252ToUtf8(text);
        return static_cast<int32_t>(fl_width(utf8.c_str(), static_cast<int>(utf8.size())) + 0.5);
    }
    int32_t ScrollBarThickness() override { return Fl::scrollbar_size(); }
    int32_t StaticTextLineHeight() override {
        return GetFontMetrics(FontDesc{FontFamily::kHelvetica, 8, kBold}).Height();
    }
    FrameMetrics GetFrameMetrics() override {
        return {kCaption, 4, kMenuBar, kDocCaption, kDocBorder};
    }
    int32_t ComboHeight(const FontDesc& font) override {
        // The entry's line, 2 pixels above and below it, and the frame.
        return GetFontMetrics(font).Height() + 4 + Fl::box_dh(FL_UP_BOX);
    }
    // As FLTK 1.3 draws each kind: a label inset by 3 pixels on each side inside its box;
    // a button's caption centred within its frame; a check box's or radio button's caption
    // after a box as wide as the font's size and 4 pixels; a choice's entry between its frame
    // and its arrow (at most 20 pixels wide), inset by 3 pixels on each side.
    TextRoom GetTextRoom(WinType type, const Rect& rect, const FontDesc& font) override {
        const int w = rect.Width(), h = rect.Height();
        switch (type) {
            case WinType::kStatic:
                return {w > 11 ? w - 6 : w, h};
            case WinType::kGroupBox: {
                int inner = w - Fl::box_dw(FL_ENGRAVED_FRAME);
                return {inner > 11 ? inner - 6 : inner, h - Fl::box_dh(FL_ENGRAVED_FRAME)};
            }
            case WinType::kPushButton:
                return {w - Fl::box_dw(FL_UP_BOX), h - Fl::box_dh(FL_UP_BOX)};
            case WinType::kCheckBox:
            case WinType::kRadioButton:
                return {w - MapSize(font) - 4, h};
            case WinType::kComboList:
            case WinType::kComboEdit: {
                int dx = Fl::box_dx(FL_UP_BOX), dy = Fl::box_dy(FL_UP_BOX);
                int inner = h - 2 * dy, arrow = inner > 20 ? 20 : inner;
                return {w - arrow - dx - 6, inner - 2};
            }
            default:
                return Backend::GetTextRoom(type, rect, font);
        }
    }
    uint64_t NowMs() override {
        using namespace std::chrono;
        return static_cast<uint64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    bool WaitForInput(LoopKind, Window, int64_t timeoutMs) override {
        if (Fl::first_window() == nullptr && timeoutMs < 0)
            return false;
        Fl::wait(timeoutMs < 0 ? 1e20 : static_cast<double>(timeoutMs) / 1000.0);
        return true;
    }
    void PollInput() override { Fl::check(); }
    void WindowCreated(Window w) override { presenter_.Create(w); }
    void WindowDestroyed(Window w) override { presenter_.Destroyed(w); }
    void WindowChanged(Window w, Change c) override {
        if (Node* n = Find(w))
            presenter_.Sync(n, c);
    }
    void RasteriseText(Surface& s, int32_t x, int32_t baseline, std::string_view text,
                       const FontDesc& font, Color color) override {
        // Real glyphs: the text is drawn black on white off screen and its darkness blended
        // into the surface in the text colour.
        std::string utf8 = Cp1252ToUtf8(text);
        FontMetrics m = GetFontMetrics(font);
        int w = TextWidth(font, text), h = m.Height();
        if (w <= 0 || h <= 0)
            return;
        Fl_Image_Surface off(w, h);
        off.set_current();
        fl_color(FL_WHITE);
        fl_rectf(0, 0, w, h);
        fl_color(FL_BLACK);
        fl_font(MapFont(font), MapSize(font));
        fl_draw(utf8.c_str(), 0, m.ascent);
        Fl_RGB_Image* img = off.image();
        Fl_Display_Device::display_device()->set_current();
        if (img == nullptr)
            return;
        const uchar* px = reinterpret_cast<const uchar*>(img->data()[0]);
        int depth = img->d(), ld = img->ld() != 0 ? img->ld() : img->w() * depth;
        for (int yy = 0; yy < img->h(); ++yy) {
            for (int xx = 0; xx < img->w(); ++xx) {
                int dark = 255 - px[yy * ld + xx * depth];
                if (dark < 24)
                    continue;
                int32_t sx = x + xx, sy = baseline - m.ascent + yy;
                Color under = s.Pixel(sx, sy);
                auto mix = [&](int shift) {
                    int a = static_cast<int>((color >> shift) & 255),
                        b = static_cast<int>((under >> shift) & 255);
                    return (a * dark + b * (255 - dark)) / 255;
                };
                s.SetPixel(sx, sy, MakeColor(mix(16), mix(8), mix(0)));
            }
        }
        delete img;
    }
    void SetBusyCursor(bool busy) override {
        for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w)) {
            w->cursor(busy ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
        }
        Fl::flush();
    }
    void Beep() override { fl_beep(); }
    void ShowFatal(std::string_view title, std::string_view text) override {
        std::string t = Cp1252ToUtf8(title), m = Cp1252ToUtf8(text);
        fl_message_title(t.c_str());
        fl_alert("%s", m.c_str());
    }

    FltkBackend() { gPresenter = &presenter_; }
    ~FltkBackend() override { gPresenter = nullptr; }

private:
    Presenter presenter_;
};

}  // namespace

bool Install() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr)
        return false;
    XCloseDisplay(d);
    fl_open_display();
    gNoWindowManager = !WindowManagerRunning(fl_display);
    Fl::scheme("none");
    Fl::visible_focus(1);
    core::SetBackend(std::make_unique<FltkBackend>());
    return true;
}

}  // namespace tk::fltk
