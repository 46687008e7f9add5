// The main of test programs whose code needs a QCoreApplication: its thread is the UI thread
// that worker threads hand their completion handlers to.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
