/*
 * Checks that fitting an aligned array to its present size keeps storage and contents, while
 * another size brings zeroed, aligned storage or, for 0, none.
 */
#include "solver/AlignedArray.h"

#include <cstdint>

#include <gtest/gtest.h>

TEST(AlignedArrayTest, FitKeepsStorageOfTheSameSizeAndZeroesANewOne) {
    AlignedArray<double> array(5);
    array[4] = 2.5;
    const double* storage = array.data();
    array.fit(5);
    EXPECT_EQ(array.data(), storage);
    EXPECT_EQ(array[4], 2.5);

    array.fit(9);
    ASSERT_EQ(array.size(), 9u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array.data()) % AlignedArray<double>::kAlignment, 0u);
    // Element 4 held 2.5 before, so old contents are not carried over.
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(array[k], 0.0);
    }
    array.fit(0);
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(array.data(), nullptr);
}
