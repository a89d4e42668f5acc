#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "tools/dialogs/info_form_dialog.h"

namespace skeinly::tools {
namespace {

// A label that is not found gives "<missing>", so the comparison fails with readable text instead
// of crashing on a null pointer.
QString Caption(const InfoForm& form, const char* name) {
  const auto* label = form.findChild<QLabel*>(QString::fromLatin1(name));
  return label != nullptr ? label->text() : QStringLiteral("<missing>");
}

// A page of 30,000 bytes with two images of 6,000 bytes together.
scan::InfoSizes PageSizes() {
  scan::InfoSizes sizes;
  sizes.document_size = 30000;
  sizes.images_total_size = 6000;
  sizes.images_count = 2;
  return sizes;
}

TEST(InfoFormTest, RateClicksChangeTheTimeButNotTheVerdict) {
  // The locale is passed in so that "30,000" does not depend on the machine's settings.
  InfoForm form(QStringLiteral("page.htm"), PageSizes(),
                QLocale(QLocale::English, QLocale::UnitedStates));
  form.show();

  EXPECT_EQ(form.windowTitle(),
            QStringLiteral("Estimated Size/Time to WEB Recipient"));
  EXPECT_EQ(Caption(form, "HTMLName"), QStringLiteral("  page.htm"));
  EXPECT_EQ(Caption(form, "HTMLDocSize"), QStringLiteral("30,000 bytes"));
  EXPECT_EQ(Caption(form, "ImagesCount"), QStringLiteral("  2"));
  EXPECT_EQ(Caption(form, "ImagesSize"), QStringLiteral("6,000 bytes"));
  EXPECT_EQ(Caption(form, "VideoSoftElastic5"), QStringLiteral("Size/Time"));
  EXPECT_EQ(Caption(form, "TotalTime"), QStringLiteral("10. secs"));
  const QString verdict = QStringLiteral("Great Performance, Good Work!");
  EXPECT_EQ(Caption(form, "Comments"), verdict);

  // Document and images count together, 36,000 bytes: 10 seconds at option 2 means 3,600 bytes a
  // second, option 1 runs at half that rate and option 0 at a third.
  const struct {
    int option;
    const char* time;
  } clicks[] = {{0, "30. secs"}, {1, "20. secs"}, {2, "10. secs"}};
  for (const auto& click : clicks) {
    auto* button = form.findChild<QRadioButton*>(
        QStringLiteral("ModemOption(%1)").arg(click.option));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->accessibleName().isEmpty());
    // Clicks near the left edge, on the round mark: a radio button reacts only on its mark and
    // text, so the middle of a wide one could miss.
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(4, button->height() / 2));
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(Caption(form, "TotalTime"), QString::fromLatin1(click.time));
    EXPECT_EQ(Caption(form, "Comments"), verdict);
  }
}

TEST(InfoFormTest, ValuesAreWhatScreenReadersReadAndFollowAnyCheck) {
  InfoForm form(QStringLiteral("page.htm"), PageSizes(),
                QLocale(QLocale::English, QLocale::UnitedStates));
  const auto spoken = [&](const char* name, QAccessible::Text what) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(
        form.findChild<QLabel*>(QString::fromLatin1(name)));
    return node != nullptr ? node->text(what) : QStringLiteral("<missing>");
  };
  const struct {
    const char* name;
    const char* value;
    const char* caption;
  } panels[] = {
      {"HTMLName", "  page.htm", "Document"},
      {"HTMLDocSize", "30,000 bytes", "Document size"},
      {"ImagesCount", "  2", "Images"},
      {"ImagesSize", "6,000 bytes", "Images size"},
      {"TotalTime", "10. secs",
       "Transfer time, counting page.htm: 30,000 bytes"},
      {"Comments", "Great Performance, Good Work!", "Verdict"},
  };
  for (const auto& panel : panels) {
    EXPECT_EQ(spoken(panel.name, QAccessible::Name), panel.value) << panel.name;
    EXPECT_EQ(spoken(panel.name, QAccessible::Description), panel.caption)
        << panel.name;
  }
  // A rate checked without a click (the keyboard's arrows, a screen
  // reader's toggle) shows its time too.
  form.findChild<QRadioButton*>(QStringLiteral("ModemOption(0)"))
      ->setChecked(true);
  EXPECT_EQ(Caption(form, "TotalTime"), QStringLiteral("30. secs"));
}

// From the keyboard: the focus starts on the checked rate, and the arrows
// check the rate they move to, the time following.
TEST(InfoFormTest, FocusStartsOnTheCheckedRateAndArrowsSelect) {
  InfoForm form(QStringLiteral("page.htm"), PageSizes(),
                QLocale(QLocale::English, QLocale::UnitedStates));
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  auto option = [&](int i) {
    return form.findChild<QRadioButton*>(
        QStringLiteral("ModemOption(%1)").arg(i));
  };
  EXPECT_EQ(QApplication::focusWidget(), option(2));
  const struct {
    Qt::Key key;
    int checked;
    const char* time;
  } steps[] = {{Qt::Key_Left, 1, "20. secs"},
               {Qt::Key_Left, 0, "30. secs"},
               {Qt::Key_Right, 1, "20. secs"}};
  for (const auto& step : steps) {
    QTest::keyClick(QApplication::focusWidget(), step.key);
    EXPECT_EQ(QApplication::focusWidget(), option(step.checked));
    EXPECT_TRUE(option(step.checked)->isChecked()) << step.checked;
    EXPECT_EQ(Caption(form, "TotalTime"), QString::fromLatin1(step.time));
  }
}

TEST(InfoFormTest, OpensAtTheFastestRateInTheUsersLocale) {
  scan::InfoSizes sizes;
  sizes.document_size = 50000;
  InfoForm form(QStringLiteral("a.htm"), sizes,
                QLocale(QLocale::German, QLocale::Germany));
  EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("ModemOption(2)"))
                  ->isChecked());
  EXPECT_EQ(Caption(form, "TotalTime"), QStringLiteral("13,89 secs"));
  EXPECT_EQ(Caption(form, "HTMLDocSize"), QStringLiteral("50.000 bytes"));
  EXPECT_EQ(Caption(form, "ImagesCount"), QStringLiteral("  "));
  EXPECT_EQ(Caption(form, "ImagesSize"), QStringLiteral(" bytes"));
  EXPECT_EQ(Caption(form, "Comments"),
            QStringLiteral("Adequate Performance, Try Harder!"));
}

}  // namespace
}  // namespace skeinly::tools
