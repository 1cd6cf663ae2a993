// Systems are made once per type and per engine, and two files' private types of the same name are
// two systems; an engine never gets another engine's system.
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

long long* OtherFileMemory(engine::Engine& e);

namespace {

struct Memory : engine::System {
    int small = 7;
};

class SystemSlotsTest : public testsupport::EngineTest {};

TEST_F(SystemSlotsTest, SameNamedPrivateTypesOfTwoFilesGetTheirOwnSystems) {
    Memory& mine = engine->GetSystem<Memory>();
    long long* theirs = OtherFileMemory(*engine);
    EXPECT_EQ(mine.small, 7);
    EXPECT_EQ(theirs[3], 4) << "the other file's system was made as its own type";
    EXPECT_NE(static_cast<void*>(&mine), static_cast<void*>(theirs));
    theirs[3] = 40;
    EXPECT_EQ(mine.small, 7);
    EXPECT_EQ(&engine->GetSystem<Memory>(), &mine) << "made once per engine";
    EXPECT_EQ(engine->FindSystem<Memory>(), &mine);

    Restart();
    EXPECT_EQ(engine->FindSystem<Memory>(), nullptr) << "a new engine starts without it";
}

TEST_F(SystemSlotsTest, TwoLiveEnginesAskedByTurnsEachFindTheirOwn) {
    Memory& first = engine->GetSystem<Memory>();
    first.small = 1;
    engine::Engine second{engine::EngineOptions{}};
    EXPECT_EQ(second.FindSystem<Memory>(), nullptr);
    Memory& theirs = second.GetSystem<Memory>();
    EXPECT_EQ(theirs.small, 7);
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_EQ(engine->FindSystem<Memory>(), &first);
        EXPECT_EQ(&second.GetSystem<Memory>(), &theirs);
    }
}

}  // namespace
