/*
 * Checks how settings travel between their structs and an INI file, down to the exact bytes. Put
 * writes a raw file into a temporary folder, the load and save functions work on it through a
 * ProfileFile, and Get reads the bytes back, so a test sees the values as well as what became of
 * foreign lines, line ends and key order. Loading the application settings adds missing keys to
 * the file, while loading the remote limits leaves it as it was. The test of the settings path
 * uses no file and changes environment variables instead.
 */
#include "settings/app_settings.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/profile_file.h"
#include "settings/app_settings_remote.h"
#include "support/temp_folder.h"

namespace skeinly::settings {
namespace {

class AppSettingsTest : public ::testing::Test {
 protected:
  // Replaces the whole file. The stream is a temporary, so the bytes are flushed and the file
  // closed when the statement ends, before a store reads it.
  void Put(const std::string& bytes) {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  // A file that does not exist reads as an empty string, just like an empty one.
  std::string Get() {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  skeinly::testing::TempFolder folder_{"app_settings"};
  // Must stay declared after folder_: members are initialised in that order, and the path is built
  // from the folder.
  const std::string path_ = folder_.Path("Vantrel.INI");
};

TEST_F(AppSettingsTest, FirstStartCreatesEveryKeyInOrder) {
  platform::ProfileFile store(path_);
  AppSettings settings;
  LoadSettings(settings, store);
  EXPECT_EQ(Get(),
            "[TagInfo]\nMail=\nName=\n"
            "[Applications]\nEditor=\nBrowser=\nEditorName=\nTextEditor=\n"
            "TextEditorName=\nGraphicsEditor=\n");
  EXPECT_EQ(settings.Name, "");
  EXPECT_EQ(settings.Browser, "");
}

TEST_F(AppSettingsTest, StartKeepsOtherContentAndLongValues) {
  // 5 + 300 + 5 = 310 characters, so a reader with a 255-character buffer would cut it.
  const std::string long_path = "/opt/" + std::string(300, 'p') + "/edit";
  const std::string original =
      "; my notes\r\n[Applications]\r\nBROWSER = firefox --new-window\r\n"
      "Editor=" +
      long_path +
      "\r\nMine=keep\r\n\r\n[Other]\r\nx=y\r\n"
      "[TagInfo]\r\nName=Ann\r\nMail=ann@example.org\r\n";
  Put(original);
  platform::ProfileFile store(path_);
  AppSettings settings;
  LoadSettings(settings, store);
  EXPECT_EQ(settings.Browser, "firefox --new-window");
  EXPECT_EQ(settings.Editor, long_path);  // not cut at 255
  EXPECT_EQ(settings.Name, "Ann");
  // BROWSER counts as Browser, so no second key is added. The four missing keys go after the
  // section's last filled line, before the blank one, and take the file's CRLF.
  EXPECT_EQ(Get(),
            "; my notes\r\n[Applications]\r\nBROWSER = firefox --new-window\r\n"
            "Editor=" +
                long_path +
                "\r\nMine=keep\r\nEditorName=\r\n"
                "TextEditor=\r\nTextEditorName=\r\nGraphicsEditor=\r\n\r\n"
                "[Other]\r\nx=y\r\n"
                "[TagInfo]\r\nName=Ann\r\nMail=ann@example.org\r\n");
  // A second start finds nothing to change.
  const std::string after_first = Get();
  LoadSettings(settings, store);
  EXPECT_EQ(Get(), after_first);
}

TEST_F(AppSettingsTest, EveryFieldReadsBackWhatWasSaved) {
  AppSettings saved;
  // The values hold what an INI reader tends to lose: outer blanks, quotes, the separator and
  // comment characters, a line break, backslashes, great length and emptiness.
  saved.Name = "  Zo\xC3\xAB \"Z\" ";
  saved.Mail = "a=b;c#d@example.org";
  saved.Editor = "\"/opt/My Editor/edit\" --new";
  saved.EditorName = "# not a comment";
  saved.TextEditor = "featherpad\nsecond line";
  saved.TextEditorName = std::string(400, 'T');
  saved.GraphicsEditor = "C:\\Tools\\paint.exe";
  saved.Browser = "";
  platform::ProfileFile store(path_);
  SaveSettings(saved, store);

  AppSettings loaded;
  LoadSettings(loaded, store);
  EXPECT_EQ(loaded.Name, saved.Name);
  EXPECT_EQ(loaded.Mail, saved.Mail);
  EXPECT_EQ(loaded.Editor, saved.Editor);
  EXPECT_EQ(loaded.EditorName, saved.EditorName);
  EXPECT_EQ(loaded.TextEditor, saved.TextEditor);
  EXPECT_EQ(loaded.TextEditorName, saved.TextEditorName);
  EXPECT_EQ(loaded.GraphicsEditor, saved.GraphicsEditor);
  EXPECT_EQ(loaded.Browser, saved.Browser);
}

TEST_F(AppSettingsTest, BinaryFileIsReadAroundAndKept) {
  // The length is given because the text holds a zero byte, at which a plain C string would end: 6
  // raw bytes, 8 for "garbage=" and 2 for the line end make 16.
  std::string junk("\xEF\xBB\xBF\0\xFF\x01garbage=\r\n", 16);
  junk += std::string(100000, '\0') + "\n";
  Put(junk + "[TagInfo]\nName=Bo");  // and no final line break
  platform::ProfileFile store(path_);
  AppSettings settings;
  LoadSettings(settings, store);
  EXPECT_EQ(settings.Name, "Bo");
  // 19 is 10 bytes for the section line, 7 for "Name=Bo" and 2 for the added CRLF. Just this
  // prefix is compared, since the keys added by the load follow it.
  const std::string after = Get();
  // New lines end like the first line does, here with CRLF.
  EXPECT_TRUE(
      after.compare(0, junk.size() + 19, junk + "[TagInfo]\nName=Bo\r\n") == 0)
      << after.substr(junk.size());
}

TEST(SettingsFilePathTest, FollowsTheConfigurationFolder) {
  const char* saved_config = std::getenv("XDG_CONFIG_HOME");
  const char* saved_home = std::getenv("HOME");
  // Copied at once, because the setenv calls below may invalidate the memory that getenv's
  // pointers lead to.
  const std::string config = saved_config ? saved_config : "";
  const std::string home = saved_home ? saved_home : "";

  setenv("HOME", "/home/ann", 1);
  setenv("XDG_CONFIG_HOME", "/xdg/conf", 1);
  EXPECT_EQ(SettingsFilePath(), "/xdg/conf/Vantrel.INI");
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  EXPECT_EQ(SettingsFilePath(), "/home/ann/.config/Vantrel.INI");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsFilePath(), "/home/ann/.config/Vantrel.INI");

  setenv("HOME", home.c_str(), 1);
  // The pointer serves here just as a sign that the variable was set; its text comes from the
  // copy. If it was not set, the unsetenv above has already left it so.
  if (saved_config) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

TEST_F(AppSettingsTest,
       RemoteValuesInRangeCountAndEverythingElseReadsAsDefault) {
  struct Case {
    std::string section;
    // The expected values stand in the order connect, request, retry, per host, in all, which
    // differs from the order of the keys in the texts. A retry limit of 0 is accepted, whereas a
    // connect timeout of 0 falls back to 10.
    std::chrono::seconds connect, request, retry;
    int per_host, in_all;
    std::string ca;
  } cases[] = {
      {"", std::chrono::seconds(10), std::chrono::seconds(20),
       std::chrono::seconds(30), 4, 32, ""},
      {"[remotechecks]\nconnecttimeout = 3\nRequestTimeout=7\nPerHost=2\n"
       "InAll=100\nRetryAfterLimit=0\nCertificateFile=/etc/my ca.pem\n",
       std::chrono::seconds(3), std::chrono::seconds(7),
       std::chrono::seconds(0), 2, 100, "/etc/my ca.pem"},
      // Out of range, not a whole number, blank: the defaults.
      {"[RemoteChecks]\nConnectTimeout=0\nRequestTimeout=601\nPerHost=17\n"
       "InAll=-1\nRetryAfterLimit=5s\n",
       std::chrono::seconds(10), std::chrono::seconds(20),
       std::chrono::seconds(30), 4, 32, ""},
      {"[RemoteChecks]\nConnectTimeout=1.5\nPerHost=\nInAll="
       "99999999999999999999\n",
       std::chrono::seconds(10), std::chrono::seconds(20),
       std::chrono::seconds(30), 4, 32, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    Put("[TagInfo]\nName=Ann\n" + c.section);
    platform::ProfileFile store(path_);
    const std::string before = Get();
    platform::RemoteLimits limits = LoadRemoteLimits(store);
    EXPECT_EQ(limits.connect_timeout, c.connect);
    EXPECT_EQ(limits.total_timeout, c.request);
    EXPECT_EQ(limits.longest_retry_wait, c.retry);
    EXPECT_EQ(limits.per_host, c.per_host);
    EXPECT_EQ(limits.in_all, c.in_all);
    EXPECT_EQ(limits.ca_file, c.ca);
    EXPECT_EQ(Get(), before) << "reading writes nothing";
  }
}

// Saving writes the full set of limits, defaults included: PerHost=2 keeps its place, and the five
// missing keys join the end of the section, ahead of [Other].
TEST_F(AppSettingsTest, RemoteSaveAddsTheSectionAndKeepsForeignLines) {
  Put("; "
      "notes\r\n[RemoteChecks]\r\nMine=keep\r\nPerHost=2\r\n[Other]\r\nx="
      "y\r\n");
  platform::ProfileFile store(path_);
  platform::RemoteLimits limits = LoadRemoteLimits(store);
  limits.in_all = 8;
  SaveRemoteLimits(limits, store);
  EXPECT_EQ(Get(),
            "; notes\r\n[RemoteChecks]\r\nMine=keep\r\nPerHost=2\r\n"
            "ConnectTimeout=10\r\nRequestTimeout=20\r\nInAll=8\r\n"
            "RetryAfterLimit=30\r\nCertificateFile=\r\n[Other]\r\nx=y\r\n");
  platform::RemoteLimits again = LoadRemoteLimits(store);
  EXPECT_EQ(again.per_host, 2);
  EXPECT_EQ(again.in_all, 8);
}

}  // namespace
}  // namespace skeinly::settings
