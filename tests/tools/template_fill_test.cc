#include "tools/template_fill.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace skeinly::tools {
namespace {

TemplateValues Values() {
  TemplateValues v;
  v.title = "T";
  v.main_heading = "H";
  v.previous_page = "P";
  v.user = "U";
  v.mail = "M";
  v.todays_date = "D";
  return v;
}

struct FillCase {
  const char* name;
  const char* text;
  void (*change)(TemplateValues&);
  const char* expected;
};

TEST(FillTemplateTest, FillsPlaceholdersInOrder) {
  const FillCase cases[] = {
      {"each once",
       "|Title||MainHeading||PreviousPage||theUser||eMailAddress||TodaysDate|",
       nullptr, "THPUMD"},
      {"user three times, title twice",
       "|theUser|,|Title|,|theUser|,|Title|,|theUser|", nullptr,
       "U,T,U,|Title|,U"},
      {"every kind repeated",
       "|MainHeading||MainHeading||PreviousPage||PreviousPage|"
       "|eMailAddress||eMailAddress||TodaysDate||TodaysDate|",
       nullptr, "H|MainHeading|P|PreviousPage|MMDD"},
      {"letter case ignored", "|TITLE| |theuser|", nullptr, "T U"},
      {"empty value removes the placeholder", "<b>|Title|</b>|theUser|",
       [](TemplateValues& v) {
         v.title.clear();
         v.user.clear();
       },
       "<b></b>"},
      {"title holding the user placeholder", "|Title|",
       [](TemplateValues& v) { v.title = "by |theUser|"; }, "by U"},
      {"name holding its own placeholder", "|theUser| and |theUser|",
       [](TemplateValues& v) { v.user = "a|theUser|b"; },
       "a|theUser|b and a|theUser|b"},
      {"value holding only its placeholder", "|TodaysDate||TodaysDate|",
       [](TemplateValues& v) { v.todays_date = "|TodaysDate|"; },
       "|TodaysDate||TodaysDate|"},
      {"no placeholders", "plain", nullptr, "plain"},
      {"empty template", "", nullptr, ""},
  };
  for (const FillCase& c : cases) {
    TemplateValues v = Values();
    if (c.change) c.change(v);
    EXPECT_EQ(FillTemplate(c.text, v), c.expected) << c.name;
  }
}

TEST(FillTemplateTest, LeavesTheTemplateItselfForTheNextDocument) {
  const std::string template_text = "<title>|Title|</title>";
  TemplateValues first = Values();
  TemplateValues second = Values();
  second.title = "Second";
  EXPECT_EQ(FillTemplate(template_text, first), "<title>T</title>");
  EXPECT_EQ(FillTemplate(template_text, second), "<title>Second</title>");
}

TEST(FillTemplateTest, ShippedTemplateHoldsEveryPlaceholder) {
  std::ifstream in(SKEINLY_SOURCE_DIR "/data/NEWDOC.HTM", std::ios::binary);
  ASSERT_TRUE(in) << "data/NEWDOC.HTM is missing";
  std::stringstream text;
  text << in.rdbuf();
  TemplateValues v{"@title@", "@heading@", "@previous@",
                   "@user@",  "@mail@",    "@date@"};
  const std::string filled = FillTemplate(text.str(), v);
  for (const std::string& value : {v.title, v.main_heading, v.previous_page,
                                   v.user, v.mail, v.todays_date}) {
    EXPECT_NE(filled.find(value), std::string::npos) << value;
  }
  EXPECT_EQ(filled.find('|'), std::string::npos) << "a placeholder is left";
}

TEST(TemplatePathTest, DataFolderOrHome) {
  EXPECT_EQ(TemplatePath("/x/data", "/home/u"), "/x/data/Vantrel/NEWDOC.HTM");
  EXPECT_EQ(TemplatePath("/x/data/", "/home/u"), "/x/data/Vantrel/NEWDOC.HTM");
  EXPECT_EQ(TemplatePath("", "/home/u"),
            "/home/u/.local/share/Vantrel/NEWDOC.HTM");
  // A relative data folder is not valid and is ignored.
  EXPECT_EQ(TemplatePath("rel", "/home/u"),
            "/home/u/.local/share/Vantrel/NEWDOC.HTM");
}

}  // namespace
}  // namespace skeinly::tools
