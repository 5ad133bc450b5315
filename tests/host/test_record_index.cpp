// The index of the record objects a database handed out, checked against an ordered map under
// sequences of puts and removals that crowd the probe chains and wrap around the table's end.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>

#include "host/RecordIndex.h"

namespace {

using Key = std::pair<int32_t, int64_t>;

void ExpectSame(const host::RecordIndex& index, const std::map<Key, int32_t>& model, const std::string& where) {
    ASSERT_EQ(index.Size(), model.size()) << where;
    for (const auto& [key, handle] : model)
        ASSERT_EQ(index.Find(key.first, key.second), handle) << where << ": class " << key.first << " id " << key.second;
    std::map<Key, int32_t> listed;
    for (const host::RecordIndex::Entry& e : index.Entries()) listed[{e.cls, e.id}] = e.handle;
    EXPECT_EQ(listed, model) << where;
}

TEST(RecordIndex, AgreesWithAnOrderedMapThroughPutsAndRemovals) {
    struct Case {
        const char* name;
        unsigned seed;
        int steps;
        int classes;   // few classes and ids: the same keys come back after their removal
        int64_t ids;
        int erasePercent;
        bool inOrder = false;  // ids given one after the other per table, as a writer makes records
    };
    const Case cases[] = {
        {"few keys, many removals", 1, 4000, 2, 40, 50},
        {"growing past several sizes", 2, 20000, 5, 100000, 10},
        {"ids far apart and negative", 3, 6000, 3, 0, 30},
        {"every record removed again", 4, 3000, 1, 3000, 70},
        // Consecutive ids of a table share a home block: runs of several tables crowd each other.
        {"runs of ids in several tables", 5, 30000, 7, 0, 5, true},
        {"runs of ids with many removals", 6, 8000, 3, 0, 45, true},
    };
    for (const Case& c : cases) {
        std::mt19937_64 random(c.seed);
        host::RecordIndex index;
        std::map<Key, int32_t> model;
        int32_t nextHandle = 1;
        std::map<int32_t, int64_t> lastId;
        for (int step = 0; step < c.steps; ++step) {
            int32_t cls = static_cast<int32_t>(random() % static_cast<uint64_t>(c.classes)) + 244;
            int64_t id = c.inOrder ? ++lastId[cls]
                         : c.ids > 0 ? static_cast<int64_t>(random() % static_cast<uint64_t>(c.ids)) + 1
                                     : static_cast<int64_t>(random());
            bool erase = static_cast<int>(random() % 100) < c.erasePercent;
            if (erase && !model.empty()) {
                // Mostly a key that is there, sometimes one that is not.
                auto it = model.lower_bound({cls, id});
                if (it == model.end()) it = model.begin();
                Key key = random() % 4 == 0 ? Key{cls, id} : it->first;
                bool there = model.erase(key) == 1;
                ASSERT_EQ(index.Erase(key.first, key.second), there) << c.name << " step " << step;
            } else {
                int32_t handle = nextHandle++;
                model[{cls, id}] = handle;
                index.Put(cls, id, handle);
            }
            if (step % 997 == 0) ExpectSame(index, model, std::string(c.name) + " step " + std::to_string(step));
        }
        ExpectSame(index, model, c.name);
        for (auto it = model.begin(); it != model.end();) {
            ASSERT_TRUE(index.Erase(it->first.first, it->first.second)) << c.name;
            it = model.erase(it);
        }
        ExpectSame(index, model, std::string(c.name) + " emptied");
    }
}

TEST(RecordIndex, TheSameIdInAnotherTableIsAnotherRecord) {
    host::RecordIndex index;
    EXPECT_EQ(index.Find(263, 1), 0) << "an empty index knows nothing";
    EXPECT_FALSE(index.Erase(263, 1));
    index.Put(263, 1, 10);
    index.Put(260, 1, 11);
    index.Put(263, 1, 12);  // the same record asked again takes the newer object
    EXPECT_EQ(index.Find(263, 1), 12);
    EXPECT_EQ(index.Find(260, 1), 11);
    EXPECT_EQ(index.Find(263, 2), 0);
    EXPECT_EQ(index.Size(), 2u);
    index.Clear();
    EXPECT_EQ(index.Find(260, 1), 0);
    EXPECT_EQ(index.Size(), 0u);
    index.Put(260, 1, 13);
    EXPECT_EQ(index.Find(260, 1), 13) << "usable again after clearing";
}

}  // namespace
