/*
 * Checks the intrusive widget tree, in which parents and siblings are joined by raw links, and the
 * repaint countdown. Test nodes append to one shared journal when they handle an event or free
 * their resources, so a test can compare the order of calls with an expected list. The fixture
 * builds P with children C, B, A and gives A the children A2, A1, both newest first. Tests then
 * send an event or release a node, and examine the journal, the links or both.
 */
#include "widgets/tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by every node, and destructors write to it too, so entries from one test's teardown are
// still here when the next begins.
std::vector<std::string> journal;

// A node that writes down when it handles an event and when its own resources go.
class Node : public CSICTL_Base {
  public:
    explicit Node(std::string name_) : name(std::move(name_)) { constructed = true; }
    ~Node() override { Node::Release(false); }
    void Release(bool with_siblings) override {
        // Links go first, so children are journalled before their parent. This call is repeated
        // when the destructor follows an explicit release; only the journal entry is guarded by
        // the flag.
        ReleaseLinks(with_siblings);
        if (!released) journal.push_back("free " + name);
        released = true;
    }
    void HandleEvent(const WidgetEvent& event) override {
        // Written before dispatching, which is what puts a parent ahead of its children in the
        // journal.
        journal.push_back("event " + name + " " + std::to_string(event.kind));
        DispatchToChildren(event);
    }
    std::string name;
    bool released = false;
};

class TreeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal.clear();
        a.Attach(&p);
        b.Attach(&p);
        c.Attach(&p);
        a1.Attach(&a);
        a2.Attach(&a);
    }
    // Siblings from the head along next, checking that prev mirrors next.
    std::vector<std::string> children(const CSICTL_Base& parent) {
        std::vector<std::string> names;
        const CSICTL_Base* before = nullptr;
        for (const CSICTL_Base* n = parent.first_child; n != nullptr; n = n->next) {
            EXPECT_EQ(before, n->prev);
            EXPECT_EQ(n == parent.first_child ? &parent : nullptr, n->parent);
            // The cast holds because these tests attach nothing but Node objects.
            names.push_back(static_cast<const Node*>(n)->name);
            before = n;
        }
        return names;
    }
    // Members are destroyed in reverse order, so the children go before the parents they may still
    // be linked to, and P goes last.
    Node p{"P"}, a{"A"}, b{"B"}, c{"C"}, a1{"A1"}, a2{"A2"};
};

TEST_F(TreeTest, AttachPutsTheNewestFirstAndOnlyTheHeadHoldsTheParent) {
    EXPECT_EQ((std::vector<std::string>{"C", "B", "A"}), children(p));
    EXPECT_EQ(&p, c.parent);
    EXPECT_EQ(nullptr, b.parent);
    EXPECT_EQ(nullptr, a.parent);
    EXPECT_EQ(nullptr, c.prev);
    EXPECT_EQ(nullptr, a.next);
}

TEST_F(TreeTest, AttachToNullDoesNothing) {
    Node d("D");
    d.Attach(nullptr);
    EXPECT_EQ(nullptr, d.parent);
    EXPECT_EQ(nullptr, d.next);
    EXPECT_EQ((std::vector<std::string>{"C", "B", "A"}), children(p));
}

TEST_F(TreeTest, EventsGoParentFirstThenNewestChildDepthFirst) {
    WidgetEvent e;
    e.kind = EVENT_MOVE;
    p.HandleEvent(e);
    // The number is the event's kind, so this also pins EVENT_MOVE to 2.
    EXPECT_EQ((std::vector<std::string>{"event P 2", "event C 2", "event B 2", "event A 2",
                                        "event A2 2", "event A1 2"}),
              journal);
}

TEST_F(TreeTest, AnEventToALeafReachesOnlyThatLeaf) {
    WidgetEvent e;
    e.kind = EVENT_DRAW;
    b.HandleEvent(e);
    EXPECT_EQ((std::vector<std::string>{"event B 4"}), journal);
}

// The link repairs of Release(false) for a node at each place in the list.
struct UnlinkCase {
    const char* released;
    std::vector<std::string> remaining;
    const char* head;
};

class TreeUnlinkTest : public TreeTest, public ::testing::WithParamInterface<UnlinkCase> {};

TEST_P(TreeUnlinkTest, ReleaseFalseUnlinksAndHandsTheParentLinkOn) {
    const UnlinkCase& k = GetParam();
    Node* nodes[] = {&a, &b, &c};
    Node* target = nullptr;
    for (Node* n : nodes)
        if (n->name == k.released) target = n;
    ASSERT_NE(nullptr, target);
    target->Release(false);
    EXPECT_EQ(k.remaining, children(p));
    EXPECT_EQ(k.head, static_cast<Node*>(p.first_child)->name);
    EXPECT_EQ(nullptr, target->next);
    EXPECT_EQ(nullptr, target->prev);
    EXPECT_EQ(nullptr, target->parent);
}

// From C, B, A: removing the head C must give B the parent link, removing B must join C and A, and
// removing A must leave C unchanged as head.
INSTANTIATE_TEST_SUITE_P(EachPlace, TreeUnlinkTest,
                         ::testing::Values(UnlinkCase{"C", {"B", "A"}, "B"},
                                           UnlinkCase{"B", {"C", "A"}, "C"},
                                           UnlinkCase{"A", {"C", "B"}, "C"}));

TEST_F(TreeTest, ReleasingTheLastChildEmptiesTheParent) {
    Node q("Q"), only("only");
    only.Attach(&q);
    only.Release(false);
    EXPECT_EQ(nullptr, q.first_child);
}

TEST_F(TreeTest, ReleasingTheParentFreesTheWholeSubtreeBeforeItsOwnResources) {
    p.Release(false);
    // The head of a list releases its later siblings (each with its subtree) before its own
    // resources, and the parent comes last.
    EXPECT_EQ(
        (std::vector<std::string>{"free B", "free A1", "free A2", "free A", "free C", "free P"}),
        journal);
    EXPECT_EQ(nullptr, p.first_child);
    // Each of these nodes is released again by its destructor, so no link may remain that leads to
    // another node.
    for (Node* n : {&a, &b, &c, &a1, &a2}) {
        EXPECT_EQ(nullptr, n->next) << n->name;
        EXPECT_EQ(nullptr, n->prev) << n->name;
        EXPECT_EQ(nullptr, n->parent) << n->name;
    }
    EXPECT_EQ(nullptr, a.first_child);
}

TEST_F(TreeTest, ReleaseOfTheHeadWithSiblingsTakesTheWholeList) {
    c.Release(true);
    // P is destroyed after C, so a pointer kept here would lead to a dead node.
    p.first_child = nullptr;  // what the parent does after releasing its list
    EXPECT_EQ((std::vector<std::string>{"free B", "free A1", "free A2", "free A", "free C"}),
              journal);
    EXPECT_TRUE(a.released && b.released && c.released);
}

TEST(Repaint, RequestRaisesTheCountdownToAtLeastOne) {
    // Pairs of starting value and result: 0 and -3 rise to 1, while 5 stays 5, so a request never
    // shortens a longer countdown.
    const int32_t cases[][2] = {{0, 1}, {-3, 1}, {1, 1}, {5, 5}};
    for (const auto& k : cases) {
        repaintCountdown = k[0];
        RequestRepaint();
        EXPECT_EQ(k[1], repaintCountdown) << "from " << k[0];
    }
    // The countdown is global and would otherwise carry the last case's 5 into later tests.
    repaintCountdown = 0;
}

}  // namespace
