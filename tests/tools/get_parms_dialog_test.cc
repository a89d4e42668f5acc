#include "tools/dialogs/get_parms_dialog.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace skeinly::tools {
namespace {

// link_text is the start text of two boxes, title and main heading, so five defaults fill six
// boxes. Tests that want pictures set picture_folder on their own copy.
GetParmsDefaults Defaults() {
  GetParmsDefaults d;
  d.link_text = QStringLiteral("sub/new.htm");
  d.previous_page = QStringLiteral("index.htm");
  d.user = QStringLiteral("Ann");
  d.mail = QStringLiteral("ann@example.org");
  d.todays_date = QStringLiteral("March 05, 1997");
  return d;
}

// Null when no line edit has that name. The first test asserts each of the six boxes before using
// it; elsewhere the result is used directly.
QLineEdit* Box(GetParmsDialog& dialog, const char* name) {
  return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Index 0 finds "Button(0)", which is Cancel, and index 1 finds "Button(1)", Okay.
QPushButton* Button(GetParmsDialog& dialog, int index) {
  return dialog.findChild<QPushButton*>(
      QStringLiteral("Button(%1)").arg(index));
}

TEST(GetParmsDialogTest, OpensWithTheDefaultsAndReturnsWhatWasTyped) {
  GetParmsDialog dialog(Defaults());
  EXPECT_EQ(dialog.objectName(), QStringLiteral("GETParms"));
  const std::pair<const char*, const char*> shown[] = {
      {"txtTitle", "sub/new.htm"},
      {"txtMainHeading", "sub/new.htm"},
      {"txtPreviousPage", "index.htm"},
      {"txtUser", "Ann"},
      {"txteMailAddress", "ann@example.org"},
      {"txtTodaysDate", "March 05, 1997"},
  };
  for (const auto& [name, text] : shown) {
    ASSERT_NE(Box(dialog, name), nullptr) << name;
    EXPECT_EQ(Box(dialog, name)->text(), QString::fromUtf8(text)) << name;
  }
  EXPECT_EQ(Button(dialog, 0)->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(Button(dialog, 1)->text(), QStringLiteral("Okay"));

  // Typed texts are taken as they are, spaces included.
  Box(dialog, "txtTitle")->setText(QStringLiteral("  A new page "));
  Box(dialog, "txtUser")->setText(QStringLiteral("Bo"));
  Box(dialog, "txtPreviousPage")->clear();
  QTest::mouseClick(Button(dialog, 1), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_TRUE(dialog.Entries().has_value());
  const DocumentEntries e = *dialog.Entries();
  EXPECT_EQ(e.parameters.Title, "  A new page ");
  EXPECT_EQ(e.parameters.MainHeading, "sub/new.htm");
  // A cleared box comes back empty and does not fall back to the default index.htm.
  EXPECT_EQ(e.parameters.PreviousPage, "");
  EXPECT_EQ(e.parameters.TodaysDate, "March 05, 1997");
  EXPECT_EQ(e.Name, "Bo");
  EXPECT_EQ(e.Mail, "ann@example.org");
}

TEST(GetParmsDialogTest, CancelAndEscapeGiveNothing) {
  GetParmsDialog cancelled(Defaults());
  QTest::mouseClick(Button(cancelled, 0), Qt::LeftButton);
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
  EXPECT_FALSE(cancelled.Entries().has_value());

  GetParmsDialog escaped(Defaults());
  escaped.show();
  QTest::keyClick(&escaped, Qt::Key_Escape);
  EXPECT_FALSE(escaped.Entries().has_value());

  // Return in a box presses the default button, Okay.
  GetParmsDialog returned(Defaults());
  // QDialog presses its default button on Return only while that button is visible, so the dialog
  // has to be shown before the key is sent.
  returned.show();
  QTest::keyClick(returned.findChild<QLineEdit*>("txtUser"), Qt::Key_Return);
  EXPECT_EQ(returned.result(), QDialog::Accepted);
  EXPECT_TRUE(returned.Entries().has_value());
}

TEST(GetParmsDialogTest, BoxesAreLabelledUnlessThePanelPictureIsThere) {
  const std::pair<const char*, const char*> boxes[] = {
      {"txtTitle", "Title"},
      {"txtMainHeading", "Heading"},
      {"txtPreviousPage", "Previous page"},
      {"txtUser", "User"},
      {"txteMailAddress", "eMail"},
      {"txtTodaysDate", "Date"}};
  GetParmsDialog plain(Defaults());
  for (const auto& [name, tag] : boxes) {
    const auto* label = plain.findChild<QLabel*>(QString::fromLatin1(name) +
                                                 QStringLiteral("Label"));
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->text(), QString::fromLatin1(tag));
    EXPECT_EQ(label->buddy(), Box(plain, name));
    // Left of its box, inside the dialog.
    EXPECT_LE(label->geometry().right(), Box(plain, name)->geometry().left());
    EXPECT_GE(label->geometry().left(), 0);
    EXPECT_EQ(Box(plain, name)->accessibleName(), QString::fromLatin1(tag));
  }

  QTemporaryDir folder;
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::white);
  ASSERT_TRUE(
      picture.save(folder.filePath(QStringLiteral("panel.bmp")), "BMP"));
  GetParmsDefaults with = Defaults();
  with.picture_folder = folder.path();
  GetParmsDialog pictured(with);
  EXPECT_EQ(pictured.findChild<QLabel*>(QStringLiteral("txtTitleLabel")),
            nullptr);
  EXPECT_EQ(Box(pictured, "txtTitle")->accessibleName(),
            QStringLiteral("Title"));
}

TEST(GetParmsDialogTest, ButtonPictureIsOptional) {
  QTemporaryDir folder;
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(
      picture.save(folder.filePath(QStringLiteral("button.bmp")), "BMP"));
  GetParmsDefaults with = Defaults();
  with.picture_folder = folder.path();
  GetParmsDialog pictured(with);
  // The one button.bmp serves both buttons.
  EXPECT_FALSE(Button(pictured, 0)->icon().isNull());
  EXPECT_FALSE(Button(pictured, 1)->icon().isNull());

  GetParmsDialog plain(Defaults());  // no folder: no pictures, no failure
  EXPECT_TRUE(Button(plain, 1)->icon().isNull());
}

}  // namespace
}  // namespace skeinly::tools
