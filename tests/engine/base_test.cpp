// Reference counting, the release pool, retaining containers, the variant value and rectangles.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/base/RefContainers.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"

namespace {

// Checks who owns what in the engine's base types, along with value conversions, rectangle edges
// and the main queue. A probe starts with one reference, its creator's, and adds one to the test's
// counter when it dies, so a test can tell exactly when the last reference went. Containers add
// references of their own, while autorelease leaves the creator's for the pool to drop. The pool
// and the queue are shared between tests, so tests that check their size empty them first.
struct Probe : eng::Ref {
    explicit Probe(int* deaths) : deaths(deaths) {}
    // Writes through the pointer, so the counter has to outlive the probe.
    ~Probe() override { ++*deaths; }
    int* deaths;
};

TEST(RefTest, PoolDropsTheCreatorsReferenceWhenCleared) {
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    auto* dropped = new Probe(&deaths);
    kept->autorelease();
    dropped->autorelease();
    // The extra reference takes kept to 2. Clearing the pool drops one from each probe, leaving
    // kept at 1 and dropped at 0.
    kept->retain();
    eng::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(RefTest, VectorAndMapRetainWhatTheyHoldAndReleaseReplacedEntries) {
    int deaths = 0;
    auto* a = new Probe(&deaths);
    auto* b = new Probe(&deaths);
    {
        // The inner block exists so that both containers are destroyed before the counts are read
        // again.
        eng::Vector<Probe*> list;
        list.pushBack(a);
        eng::Map<std::string, Probe*> map;
        map.insert("k", a);
        map.insert("k", b);  // a loses the map's reference
        // One reference is the creator's and one the list's; b has its creator's and the map's.
        EXPECT_EQ(a->getReferenceCount(), 2u);
        EXPECT_EQ(b->getReferenceCount(), 2u);
        // An absent key gives a null pointer, where at() of a standard map would throw.
        EXPECT_EQ(map.at("missing"), nullptr);
        EXPECT_EQ(list.getIndex(b), -1);
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    b->release();
    EXPECT_EQ(deaths, 2);
}

TEST(ValueTest, ScalarConversionsFollowTheCRules) {
    struct Case {
        eng::Value value;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // Text is read up to the first character that is no digit, 2.5 is cut to 2, and the word false
    // counts as false although the string is not empty. A container reads as zero and false.
    const Case cases[] = {
        {eng::Value(42), 42, 42.0, true, "42"},
        {eng::Value("12abc"), 12, 12.0, true, "12abc"},
        {eng::Value("false"), 0, 0.0, false, "false"},
        {eng::Value(2.5), 2, 2.5, true, "2.5"},
        {eng::Value(true), 1, 1.0, true, "true"},
        {eng::Value(), 0, 0.0, false, ""},
        {eng::Value(eng::ValueVector{eng::Value(1)}), 0, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.getDescription());
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(ValueTest, ContainersCopyDeeply) {
    eng::ValueMap inner{{"n", eng::Value(1)}};
    eng::Value original{eng::ValueVector{eng::Value(inner)}};
    eng::Value copy = original;
    // Changes a value two levels down, inside a map inside a vector; a copy that shared either
    // level would change the original's 1 to 2.
    copy.asValueVector()[0].asValueMap()["n"] = eng::Value(2);
    EXPECT_EQ(original.asValueVector()[0].asValueMap().at("n").asInt(), 1);
    EXPECT_NE(original, copy);
    // Asking a number for a map gives an empty map and does not fail.
    EXPECT_TRUE(eng::Value(5).asValueMap().empty());
}

TEST(RectTest, MeetsAndContains) {
    eng::Rect r(0, 0, 10, 10);
    // Edges belong to the rectangle, so its far corner is inside, and below, two rectangles that
    // share only that corner still meet.
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    EXPECT_TRUE(r.intersectsRect(eng::Rect(10, 10, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(eng::Rect(11, 0, 5, 5)));
    // An empty rectangle meets nothing, even when it lies inside the other; both orders are tried
    // because either side may be the empty one.
    EXPECT_FALSE(r.intersectsRect(eng::Rect(5, 5, 0, 0)));
    EXPECT_FALSE(eng::Rect(5, 5, 0, 0).intersectsRect(r));
    EXPECT_FLOAT_EQ(r.getMidX(), 5);
}

}  // namespace

namespace {

// Work dropped by clear() may post again from its destructor; an empty function is never queued.
TEST(MainQueueTest, ClearDropsWorkThatPostsWhenDestroyedAndEmptyWorkIsIgnored) {
    struct PostsWhenGone {
        std::shared_ptr<int> token = std::make_shared<int>(0);
        ~PostsWhenGone() {
            if (token) eng::MainQueue::post([] {});
        }
    };
    eng::MainQueue::clear();
    eng::MainQueue::post(std::function<void()>());
    EXPECT_EQ(eng::MainQueue::pending(), 0u);
    // Copying the queued function copies only the shared pointer, so the destructor runs once,
    // when the last owner goes.
    auto holder = std::make_shared<PostsWhenGone>();
    eng::MainQueue::post([holder] {});
    // From here the queue alone keeps the object, so its destructor runs inside clear().
    holder.reset();
    eng::MainQueue::clear();
    // The work posted during the clear stays queued; only the next drain takes it out.
    EXPECT_EQ(eng::MainQueue::pending(), 1u);
    eng::MainQueue::drain();
    EXPECT_EQ(eng::MainQueue::pending(), 0u);
}

// Cleared, a vector keeps its storage for the next fill; a release that reaches back into it sees it empty,
// and what that release adds stays held.
TEST(RefTest, AClearedVectorKeepsItsStorageAndWhatAReleaseAddsToIt) {
    int deaths = 0;
    eng::Vector<Probe*> list;
    struct Adder : Probe {
        Adder(int* deaths, eng::Vector<Probe*>* list, Probe* late, bool* sawEmpty)
            : Probe(deaths), list(list), late(late), sawEmpty(sawEmpty) {}
        // Runs while the list is releasing its old entries. The base destructor counts the death
        // after this body.
        ~Adder() override {
            *sawEmpty = list->empty();
            list->pushBack(late);
        }
        eng::Vector<Probe*>* list;
        Probe* late;
        bool* sawEmpty;
    };
    for (int i = 0; i < 8; ++i) {
        auto* p = new Probe(&deaths);
        list.pushBack(p);
        p->release();
    }
    const std::size_t capacity = list.data().capacity();
    // Kept only to compare addresses; nothing is read through it.
    const void* storage = list.data().data();
    list.clear();
    EXPECT_EQ(deaths, 8);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.data().capacity(), capacity);
    auto* again = new Probe(&deaths);
    list.pushBack(again);
    again->release();
    // One entry fits the kept capacity, so adding it must not move the storage.
    EXPECT_EQ(static_cast<const void*>(list.data().data()), storage);

    auto* late = new Probe(&deaths);
    bool sawEmpty = false;
    auto* adder = new Adder(&deaths, &list, late, &sawEmpty);
    list.pushBack(adder);
    adder->release();
    list.clear();  // releases `again` and the adder, whose destructor adds `late`
    // Eight first probes, again and the adder make 10; late is still held by its creator and by
    // the list.
    EXPECT_EQ(deaths, 10);
    EXPECT_TRUE(sawEmpty);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front(), late);
    late->release();  // the vector's reference is what keeps it
    EXPECT_EQ(deaths, 10);
    list.clear();
    EXPECT_EQ(deaths, 11);
}

// Objects autoreleased by destructors while the pool clears are released in the same clear, over several
// rounds, and the pool is empty after it, ready for the next frame.
TEST(RefTest, ThePoolReleasesWhatDestructorsAutoreleaseWhileItClears) {
    struct Chain : Probe {
        Chain(int* deaths, int more) : Probe(deaths), more(more) {}
        // Each object leaves more successors, each with one fewer to leave, so the chain ends at
        // 0.
        ~Chain() override {
            for (int i = 0; i < more; ++i) (new Chain(deaths, more - 1))->autorelease();
        }
        int more;
    };
    eng::AutoreleasePool* pool = eng::AutoreleasePool::getInstance();
    pool->clear();
    for (int round = 0; round < 3; ++round) {
        // The objects write to this local, so they all have to die before the round ends.
        int deaths = 0;
        (new Chain(&deaths, 3))->autorelease();  // 1 + 3 + 3*2 + 3*2*1 objects in four rounds
        pool->clear();
        EXPECT_EQ(deaths, 16);
        EXPECT_EQ(pool->size(), 0u);
    }
}

}  // namespace
