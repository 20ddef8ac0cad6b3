// The object tree of the toolkit. Every loader, texture, font and widget is a node under the
// one root `treeRoot`. The tree decides two orders: release (children before their parent's
// own resources) and event delivery (parent first, then children newest to oldest, depth
// first). The links do not own memory: whoever creates a node frees it.
#pragma once

#include <cstdint>

// A mouse or draw event in canvas units. For a draw event only `kind` is read.
struct WidgetEvent {
    int32_t kind = 0;  // EVENT_PRESS, EVENT_MOVE, EVENT_RELEASE or EVENT_DRAW
    int32_t x = 0;     // canvas units, origin top left, y downwards
    int32_t y = 0;
    int32_t modifiers = 0;  // MOD_SHIFT | MOD_ALT | MOD_CTRL
    int32_t buttons = 0;    // the one button of a press or release; 0 for a move
};

enum : int32_t { EVENT_PRESS = 1, EVENT_MOVE = 2, EVENT_RELEASE = 3, EVENT_DRAW = 4 };
enum : int32_t { MOD_SHIFT = 1, MOD_ALT = 2, MOD_CTRL = 4 };
enum : int32_t { BUTTON_LEFT = 1, BUTTON_RIGHT = 2, BUTTON_MIDDLE = 4 };

// Canvas position of the last mouse move; written by input routing, read by wText::Show.
extern int32_t pointerX;
extern int32_t pointerY;

// Timer ticks that still repaint the window; the quiz timer spends one per tick.
extern int32_t repaintCountdown;

// Raises repaintCountdown to at least 1. Widgets never draw outside a draw event.
void RequestRepaint();

class CSICTL_Base {
  public:
    CSICTL_Base* next = nullptr;         // sibling attached before this one
    CSICTL_Base* prev = nullptr;         // sibling attached after this one
    CSICTL_Base* parent = nullptr;       // held by the head of a child list only
    CSICTL_Base* first_child = nullptr;  // the child attached last
    bool constructed = false;            // set by the constructor when the object is usable

    CSICTL_Base() = default;
    CSICTL_Base(const CSICTL_Base&) = delete;
    CSICTL_Base& operator=(const CSICTL_Base&) = delete;

    // Frees the resources of this node and its subtree and takes it out of the tree.
    // with_siblings is used on the head of a child list: the whole list goes.
    virtual void Release(bool with_siblings) = 0;
    // The node's own reaction, then DispatchToChildren.
    virtual void HandleEvent(const WidgetEvent& event);
    // Derived destructors run their own class's Release(false).
    virtual ~CSICTL_Base() = default;

    // Makes this node the newest child of `parent`; nothing when parent is null.
    void Attach(CSICTL_Base* parent);
    // HandleEvent on each child from first_child along next; next is read after each call.
    void DispatchToChildren(const WidgetEvent& event);

  protected:
    // The part of Release shared by every class: children, siblings or unlinking, parent.
    void ReleaseLinks(bool with_siblings);
};

class CSICTL_Root : public CSICTL_Base {
  public:
    CSICTL_Root();
    ~CSICTL_Root() override;
    void Release(bool with_siblings) override;
};

// Constructed before anything else of the toolkit; at exit, `treeRoot.Release(false)` frees
// every texture and image object (call it while the GL context still exists).
extern CSICTL_Root treeRoot;
