// Every parameterised test has a name that can be pasted into `ctest -R` and --gtest_filter:
// letters, digits and '_' after the last '/', and more than the row's number.
#include <gtest/gtest.h>

#include <regex>
#include <string>

TEST(TestNames, EveryParameterisedCaseHasAReadableName) {
  static const std::regex readable("[A-Za-z0-9_]*[A-Za-z][A-Za-z0-9_]*");
  const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
  int checked = 0;
  for (int i = 0; i < all.total_test_suite_count(); ++i) {
    const ::testing::TestSuite& suite = *all.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const ::testing::TestInfo& t = *suite.GetTestInfo(j);
      if (!t.value_param()) continue;
      ++checked;
      std::string name = t.name();
      std::string last = name.substr(name.rfind('/') + 1);
      EXPECT_TRUE(std::regex_match(last, readable))
          << suite.name() << "." << name << " (" << t.value_param() << "): give its INSTANTIATE_TEST_SUITE_P a name "
          << "generator (tests/param_name.h)";
    }
  }
  EXPECT_GT(checked, 0);
}
