// Recording fake of platform::RemoteChecker: answers from a table, with
// the real rules for what is asked (RemoteKey, http and https only, each
// address once), and an optional hold that answers nothing until cancelled.
#ifndef SKEINLY_TESTS_SUPPORT_FAKE_REMOTE_CHECKER_H_
#define SKEINLY_TESTS_SUPPORT_FAKE_REMOTE_CHECKER_H_

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/remote_check.h"

namespace skeinly::fakes {

class FakeRemoteChecker : public platform::RemoteChecker {
 public:
  // The verdict of an address (without fragment), and where its redirects
  // end (default: itself); an address not listed is Reachable with
  // "reachable (200)".
  void Answer(const std::string& url, platform::RemoteVerdict verdict,
              std::string words, std::string final_url = {}) {
    std::lock_guard lock(mutex_);
    answers_[url] = {verdict, 0, final_url.empty() ? url : final_url,
                     std::move(words)};
  }

  std::vector<platform::RemoteResult> Check(
      const std::vector<std::string>& urls,
      const platform::RemoteLimits& limits,
      platform::RemoteCheckObserver* observer,
      const std::atomic<bool>& cancel) override {
    std::vector<std::string> keys;
    std::set<std::string> seen;
    for (const std::string& url : urls) {
      if (platform::IsRemoteAddress(url) &&
          seen.insert(platform::RemoteKey(url)).second) {
        keys.push_back(platform::RemoteKey(url));
      }
    }
    {
      std::lock_guard lock(mutex_);
      asked_.insert(asked_.end(), keys.begin(), keys.end());
      limits_ = limits;
    }
    std::vector<platform::RemoteResult> results(urls.size(),
                                                platform::NotCheckedResult());
    if (hold) {
      while (!cancel) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      saw_cancel = true;
      return results;
    }
    platform::RemoteProgress progress;
    progress.total = static_cast<int>(keys.size());
    std::map<std::string, platform::RemoteResult> decided;
    for (const std::string& key : keys) {
      platform::RemoteResult result{platform::RemoteVerdict::Reachable, 200,
                                    key, "reachable (200)"};
      {
        std::lock_guard lock(mutex_);
        auto it = answers_.find(key);
        if (it != answers_.end()) result = it->second;
      }
      decided[key] = result;
      ++progress.done;
      if (observer != nullptr) observer->Checked(key, result, progress);
    }
    for (std::size_t i = 0; i < urls.size(); ++i) {
      auto it = decided.find(platform::RemoteKey(urls[i]));
      if (platform::IsRemoteAddress(urls[i]) && it != decided.end())
        results[i] = it->second;
    }
    return results;
  }

  // Every address asked so far, in order, over all calls.
  std::vector<std::string> asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
  }
  platform::RemoteLimits limits() const {
    std::lock_guard lock(mutex_);
    return limits_;
  }

  std::atomic<bool> hold{false};
  std::atomic<bool> saw_cancel{false};

 private:
  mutable std::mutex mutex_;
  std::map<std::string, platform::RemoteResult> answers_;
  std::vector<std::string> asked_;
  platform::RemoteLimits limits_;
};

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_FAKE_REMOTE_CHECKER_H_
