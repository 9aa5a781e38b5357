/*
 * Checks that keyPressedOnce reports a held key once per press, with the latches kept in a table
 * the caller passes in. Each case starts with its own table, so the latches need no reset, but the
 * key states are shared by the process and are released before and after each case. A latch
 * changes only when keyPressedOnce is called, so what happens between two calls goes unnoticed.
 */
#include <gtest/gtest.h>

#include "game/key_latches.h"
#include "platform/keys.h"
#include "platform/testing/test_hooks.h"

namespace {

class KeyLatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testClearInput();
    testSetKey(Key::F1, false);
    testSetKey(Key::F2, false);
  }
  void TearDown() override {
    testSetKey(Key::F1, false);
    testSetKey(Key::F2, false);
    testClearInput();
  }
  // GoogleTest builds a new fixture object for each case, so no latch carries over from the one
  // before.
  KeyLatches latches;
};

TEST_F(KeyLatchTest, HeldKeyReportsOncePerPress) {
  EXPECT_FALSE(keyPressedOnce(latches, Key::F1));
  testSetKey(Key::F1, true);
  EXPECT_TRUE(keyPressedOnce(latches, Key::F1));
  for (int pass = 0; pass < 100; ++pass) EXPECT_FALSE(keyPressedOnce(latches, Key::F1));
  testSetKey(Key::F1, false);
  // Returns false but still matters: seeing the key up is what clears the latch for the next
  // press.
  EXPECT_FALSE(keyPressedOnce(latches, Key::F1));
  testSetKey(Key::F1, true);
  EXPECT_TRUE(keyPressedOnce(latches, Key::F1)) << "released and pressed again";
}

TEST_F(KeyLatchTest, PressBetweenTwoCallsIsNeverSeen) {
  testSetKey(Key::F2, true);
  testSetKey(Key::F2, false);
  EXPECT_FALSE(keyPressedOnce(latches, Key::F2));
}

TEST_F(KeyLatchTest, ReleaseAndPressBetweenCallsIsNotReportedAgain) {
  testSetKey(Key::F2, true);
  ASSERT_TRUE(keyPressedOnce(latches, Key::F2));
  testSetKey(Key::F2, false);
  testSetKey(Key::F2, true);
  // The key is down at both calls, so the release between them leaves no mark in the table.
  EXPECT_FALSE(keyPressedOnce(latches, Key::F2)) << "the latch was never cleared";
}

TEST_F(KeyLatchTest, CallersOfOneTableShareOneLatchPerKey) {
  testSetKey(Key::F1, true);
  EXPECT_TRUE(keyPressedOnce(latches, Key::F1));
  EXPECT_FALSE(keyPressedOnce(latches, Key::F1)) << "a second caller finds the latch set";
  EXPECT_TRUE(keyPressedOnce(latches, Key::F2) == false);
  KeyLatches otherGame;
  // F1 is still held and already latched in the first table, yet the new table reports it, so the
  // latch belongs to the table and not to the key.
  EXPECT_TRUE(keyPressedOnce(otherGame, Key::F1)) << "another game's table has its own latches";
}

TEST_F(KeyLatchTest, ScancodesOutsideTheTableAreNeverPressed) {
  EXPECT_FALSE(keyPressedOnce(latches, -1));
  EXPECT_FALSE(keyPressedOnce(latches, 256));
}

}  // namespace
