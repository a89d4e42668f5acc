#ifndef SKEINLY_TESTS_SUPPORT_WINDOW_CONTROLS_H_
#define SKEINLY_TESTS_SUPPORT_WINDOW_CONTROLS_H_

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

namespace skeinly::testing {

// The child of `parent` of type T whose objectName is `name`; fails the test
// (and returns null) when there is none.
template <typename T>
T* Child(const QObject& parent, const QString& name) {
  T* child = parent.findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name.toStdString();
  return child;
}

}  // namespace skeinly::testing

#endif  // SKEINLY_TESTS_SUPPORT_WINDOW_CONTROLS_H_
