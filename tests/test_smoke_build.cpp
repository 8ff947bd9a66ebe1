/*
 * Checks that a new TestEnv leaves a database file on disk.
 */
#include <gtest/gtest.h>

#include "tests/support/fakes.h"
TEST(Build, FixtureMakesDatabase) {
    testing_support::TestEnv env;
    EXPECT_TRUE(QFile::exists(env.dbPath()));
}
