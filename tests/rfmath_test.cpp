#include "rfmath/Rfmath.h"

#include <gtest/gtest.h>

#include "rfmath/RfmathInternal.h"

TEST(Rfmath, Builds) { EXPECT_EQ(rfmath::RCtoSWR(0.5), 3.0); }
