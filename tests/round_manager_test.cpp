#include <gtest/gtest.h>
#include "match/round_manager.h"
TEST(Smoke, Builds) { SUCCEED(); }
