// The link menu's remote check keeps its verdicts between runs of the
// program, against a web server on the loopback address.
#include <memory>
#include <string>
#include <vector>

#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/net/curl_remote_checker.h"
#include "support/remote_test_server.h"
#include "support/temp_folder.h"
#include "support/window_controls.h"
#include "support/window_services.h"
#include "ui/main_window.h"

namespace skeinly::ui {
namespace {

using skeinly::testing::RemoteTestServer;

class MainWindowRemoteCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ready());
    const std::string base =
        "http://127.0.0.1:" + std::to_string(server_.port());
    urls_ = {base + "/ok", base + "/status/404"};
    dir_.Write(
        "site/index.htm",
        "<a href=\"" + urls_[0] + "\">a</a><a href=\"" + urls_[1] + "\">b</a>");
  }

  // A run of the program: a window on the site with index.htm scanned and
  // its remote links checked (`again`: asked anew), to the check's end.
  // Returns each link's verdict in words.
  std::vector<std::string> Run(bool again = false) {
    fakes::WindowServices fakes;
    MainWindowServices services = fakes.Make(dir_.Path("site"));
    services.remote = &platform::RealRemoteChecker();
    services.remote_cache = dir_.Path("cache/skeinly/remote-verdicts");
    VovAdiz window(std::move(services));
    auto* file1 = skeinly::testing::Child<QListView>(window, "File1");
    file1->setCurrentIndex(file1->model()->index(0, 0));
    window.ScanCurrentFile();
    window.CheckRemoteLinks();
    if (again) {
      EXPECT_TRUE(
          QTest::qWaitFor([&] { return !window.RemoteCheckRunning(); }, 20000));
      window.CheckRemoteLinks(true);
    }
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !window.RemoteCheckRunning(); }, 20000));
    std::vector<std::string> words;
    for (const std::string& url : urls_) {
      const platform::RemoteResult* verdict = window.RemoteVerdicts().Find(url);
      words.push_back(verdict != nullptr ? verdict->words : "<none>");
    }
    return words;
  }

  RemoteTestServer server_{{"127.0.0.1"}, /*tls=*/false};
  skeinly::testing::TempFolder dir_;
  std::vector<std::string> urls_;
};

TEST_F(MainWindowRemoteCacheTest, ASecondRunWithinTheAgeAsksNothing) {
  const std::vector<std::string> words = {"reachable (200)",
                                          "broken (404 Not Found)"};
  EXPECT_EQ(Run(), words);
  const std::size_t asked = server_.Requests().size();
  EXPECT_GE(asked, 2u);

  // The next run takes the kept verdicts and asks the server nothing.
  EXPECT_EQ(Run(), words);
  EXPECT_EQ(server_.Requests().size(), asked);

  // "Check remote links again" asks anew, the cache aside.
  EXPECT_EQ(Run(/*again=*/true), words);
  EXPECT_EQ(server_.Requests().size(), 2 * asked);
}

}  // namespace
}  // namespace skeinly::ui
