/*
 * Keeps nodes in doubly linked sibling lists where just the head knows the parent, so attaching
 * and unlinking need no search. Events enter through HandleEvent, whose default passes them to
 * DispatchToChildren and so recurses down the subtree. ReleaseLinks empties the child list first
 * and leaves the node with null links, ready for another Attach.
 */
#include "widgets/tree.h"

int32_t pointerX = 0;
int32_t pointerY = 0;
int32_t repaintCountdown = 0;

void RequestRepaint() {
    if (repaintCountdown < 1) repaintCountdown = 1;
}

void CSICTL_Base::HandleEvent(const WidgetEvent& event) {
    DispatchToChildren(event);
}

// Attaching A, B, C in turn gives the list C, B, A, with the parent held by C. The node must be
// unlinked beforehand, because former neighbours are not updated here.
void CSICTL_Base::Attach(CSICTL_Base* new_parent) {
    if (new_parent == nullptr) return;
    CSICTL_Base* head = new_parent->first_child;
    if (head != nullptr) {
        head->parent = nullptr;
        head->prev = this;
        next = head;
    }
    new_parent->first_child = this;
    parent = new_parent;
}

void CSICTL_Base::DispatchToChildren(const WidgetEvent& event) {
    CSICTL_Base* child = first_child;
    while (child != nullptr) {
        child->HandleEvent(event);
        child = child->next;
    }
}

void CSICTL_Base::ReleaseLinks(bool with_siblings) {
    if (first_child != nullptr) {
        first_child->Release(true);
        first_child = nullptr;
    }
    if (with_siblings) {
        CSICTL_Base* sibling = next;
        while (sibling != nullptr) {
            // Releasing a sibling through ReleaseLinks nulls its next, so the successor is read
            // first.
            CSICTL_Base* following = sibling->next;
            sibling->Release(false);
            sibling = following;
        }
        next = nullptr;
        prev = nullptr;
    } else {
        CSICTL_Base* former_prev = prev;
        CSICTL_Base* former_next = next;
        next = nullptr;
        prev = nullptr;
        if (former_prev != nullptr) former_prev->next = former_next;
        if (former_next != nullptr) former_next->prev = former_prev;
        // Null behind the head: removing B from C, B, A joins C to A and leaves first_child at C.
        if (parent != nullptr) {
            // The head leaves: its successor takes over the parent link.
            if (former_next != nullptr) former_next->parent = parent;
            parent->first_child = former_next;
        }
    }
    parent = nullptr;
}

CSICTL_Root::CSICTL_Root() {
    constructed = true;
}

CSICTL_Root::~CSICTL_Root() {
    // With no child attached since an earlier Release, this finds null links and changes nothing.
    CSICTL_Root::Release(false);
}

void CSICTL_Root::Release(bool with_siblings) {
    ReleaseLinks(with_siblings);
}

CSICTL_Root treeRoot;
