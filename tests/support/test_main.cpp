// The main of every test executable. CTest runs a whole suite in one
// process, so a run in which every case skipped (a missing X server, say)
// ends with 77, which CTest shows as skipped; one passing or failing case
// makes it an ordinary run.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (result == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0) return 77;
    return result;
}
