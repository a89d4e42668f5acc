// Entry point for tests that need a QApplication (widget tests, and tests of
// code that uses Qt's GUI classes). Link it in place of gtest_main.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
