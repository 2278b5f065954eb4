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

bool HasDocFrame(const Node* n) {
    return n != nullptr && n->type == WinType::kDocument;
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
    int clientTop = 0;   // the menu bar (top-level) or the frame (document) above the client area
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
    }

    // A top-level window keeps its minimum size. The window system's own sizes are not sent
    // back by FLTK, so a size below the minimum is taken and then undone from the program.
    void resize(int x, int y, int w, int h) override {
        Base::resize(x, y, w, h);
        if constexpr (kIsWindow) {
            Node* n = Find(IdOf(this));
            if (n != nullptr && (w < n->minWidth || h < n->minHeight))
                Fl::add_timeout(0.0, Regrow, this);
        }
    }

    int handle(int event) override {
        Window id = IdOf(this);
        switch (event) {
            case FL_PUSH:
            case FL_RELEASE:
            case FL_DRAG:
            case FL_MOVE: {
                int r = Base::handle(event);
                if (r != 0 && event != FL_MOVE)
                    return r;  // a child widget took it
                if (!custom)
                    return r;
                Point p = Local();
                if (HasDocFrame(Find(id)) && p.y < 0) {
                    int bx, by, bw, bh;
                    CloseBox(&bx, &by, &bw, &bh);
                    if (event == FL_RELEASE && Fl::event_inside(bx, by, bw, bh))
                        core::InputClose(id);
                    else if (event == FL_PUSH)
                        core::SetFocus(id);
                    return 1;
                }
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
            case FL_UNFOCUS:
                return custom ? 1 : Base::handle(event);
            case FL_KEYBOARD: {
                // Alt with a key is the menu bar's (its mnemonics): FLTK offers it there as a
                // shortcut.
                if ((Fl::event_state() & FL_ALT) != 0)
                    return 0;
                Window target = core::Focus();
                Node* focused = Find(target);
                // A custom-drawn window with the focus gets every key itself (its own arrows, Tab
                // and Esc); otherwise FLTK's widgets and navigation come first.
                bool toWindow =
                    focused != nullptr && !IsControlType(focused->type) && IsInside(target);
                if (!toWindow && Base::handle(event) != 0)
                    return 1;
                int32_t key = MapKey(Fl::event_key(), Fl::event_state(), Fl::event_text());
                if (key == 0)
                    return 0;
                if (target == kNullWindow || !IsInside(target))
                    target = id;
                // Tab in a dialog is left to FLTK's own navigation.
                Node* t = Find(target);
                if ((key == K_TAB || key == K_BTAB) && t != nullptr && IsControlType(t->type))
                    return 0;
                core::InputKey(target, key, (Fl::event_state() & FL_SHIFT) != 0,
                               (Fl::event_state() & FL_CTRL) != 0);
                return 1;
            }
            default:
                return Base::handle(event);
        }
    }

private:
    static void Regrow(void* data) {
        auto* self = static_cast<Painted*>(data);
        Node* n = Find(IdOf(self));
        if (n == nullptr)
            return;
        self->Base::resize(self->x(), self->y(), std::max(self->w(), static_cast<int>(n->minWidth)),
                           std::max(self->h(), static_cast<int>(n->minHeight)));
    }
    Point Local() const {
        return {Fl::event_x() - (kIsWindow ? 0 : Base::x()) - clientLeft,
                Fl::event_y() - (kIsWindow ? 0 : Base::y()) - clientTop};
    }
    // The close box of a document frame, in window coordinates.
    void CloseBox(int* x, int* y, int* w, int* h) const {
        *w = kDocCaption - 4;
        *h = kDocCaption - 4;
        *x = Base::x() + Base::w() - kDocBorder - *w - 2;
        *y = Base::y() + kDocBorder + 2;
    }
    void DrawFrame(Node* n) {
        int x = Base::x(), y = Base::y(), w = Base::w(), h = Base::h();
        fl_draw_box(FL_UP_BOX, x, y, w, h, FL_GRAY);
        bool active = core::Focus() == n->id;
        fl_color(active ? fl_rgb_color(0, 0, 128) : fl_rgb_color(128, 128, 128));
        fl_rectf(x + kDocBorder, y + kDocBorder, w - 2 * kDocBorder, kDocCaption);
        fl_color(FL_WHITE);
        fl_font(FL_HELVETICA_BOLD, 12);
        std::string title = Cp1252ToUtf8(n->title);
        fl_draw(title.c_str(), x + kDocBorder + 4, y + kDocBorder,
                w - 2 * kDocBorder - kDocCaption - 8, kDocCaption, FL_ALIGN_LEFT | FL_ALIGN_CLIP);
        int bx, by, bw, bh;
        CloseBox(&bx, &by, &bw, &bh);
        fl_draw_box(FL_UP_BOX, bx, by, bw, bh, FL_GRAY);
        fl_color(FL_BLACK);
        fl_line(bx + 3, by + 3, bx + bw - 4, by + bh - 4);
        fl_line(bx + bw - 4, by + 3, bx + 3, by + bh - 4);
    }
    bool IsInside(Window w) const {
        Window me = IdOf(this);
        for (Node* n = Find(w); n != nullptr; n = Find(n->parent)) {
            if (n->id == me)
                return true;
            if (n->type == WinType::kScreen)
                break;
        }
        return false;
    }
};

using TopWindow = Painted<Fl_Double_Window>;
using ChildWindow = Painted<Fl_Group>;

void CloseCb(Fl_Widget* w, void*) {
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

    int MenuHeight(Node* n) { return n->type == WinType::kTask ? 25 : 0; }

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
                origin.y - topOrigin.y + (top != nullptr ? MenuHeight(top) : 0)};
    }

    void Create(Window id) {
        Node* n = Find(id);
        if (n == nullptr || n->type == WinType::kScreen)
            return;
        Fl_Widget* w = nullptr;
        Node* parent = Find(n->parent);
        bool top = parent == nullptr || parent->type == WinType::kScreen;
        if (top) {
            int mh = MenuHeight(n);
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
                    w = sb;
                    break;
                }
                case WinType::kStatic: {
                    auto* b = new Fl_Box(x, y, cw, ch);
                    b->box(FL_NO_BOX);
                    b->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_CLIP);
                    w = b;
                    break;
                }
                case WinType::kGroupBox: {
                    auto* b = new Fl_Box(x, y, cw, ch);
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
                    int mh = MenuHeight(n);
                    if (n->minWidth > 0 || n->minHeight > 0) {
                        static_cast<Fl_Window*>(w)->size_range(
                            std::max(1, static_cast<int>(n->minWidth)),
                            std::max(1, static_cast<int>(n->minHeight)));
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
                    // Windows owned by this one stay above it (showing a shown window raises it).
                    if (top)
                        RaiseOwned(n->id);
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
            case Change::kFont:
                if (n->hasFont) {
                    w->labelfont(MapFont(n->font));
                    w->labelsize(MapSize(n->font));
                    if (auto* in = dynamic_cast<Fl_Input*>(w)) {
                        in->textfont(MapFont(n->font));
                        in->textsize(MapSize(n->font));
                    } else if (auto* br = dynamic_cast<Fl_Browser_*>(w)) {
                        br->textfont(MapFont(n->font));
                        br->textsize(MapSize(n->font));
                    }
                }
                w->redraw();
                break;
            case Change::kMenu: {
                if (n->menu.empty() && menuBars.count(n->id) == 0)
                    break;
                auto* group = dynamic_cast<Fl_Group*>(w);
                if (group == nullptr)
                    break;
                Fl_Menu_Bar*& bar = menuBars[n->id];
                if (bar == nullptr) {
                    bar = new Fl_Menu_Bar(0, 0, w->w(), MenuHeight(n) > 0 ? MenuHeight(n) : 25);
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
                if (IsControlType(n->type) || dynamic_cast<ChildWindow*>(w) != nullptr)
                    w->take_focus();
                // Document frames show which one is active.
                for (auto& [id, widget] : widgets) {
                    if (HasDocFrame(Find(id)))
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
    void RaiseOwned(Window owner) {
        for (auto& [id, widget] : widgets) {
            Node* o = Find(id);
            if (o != nullptr && o->owner == owner && o->visible && IsTopLevelType(o->type))
                widget->show();
        }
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
    if (Fl::event() == FL_PUSH || Fl::event() == FL_RELEASE) {
        switch (n->type) {
            case WinType::kPushButton:
            case WinType::kCheckBox:
            case WinType::kRadioButton:
            case WinType::kListBox:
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
            if (v > 0)
                core::InputListSelect(id, v - 1, Fl::event_clicks() != 0);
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
    FrameMetrics GetFrameMetrics() override { return {24, 4, 25}; }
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
    Fl::scheme("none");
    Fl::visible_focus(1);
    core::SetBackend(std::make_unique<FltkBackend>());
    return true;
}

}  // namespace tk::fltk
