// In-memory fake of platform::ProfileStore that records its writes.
#ifndef SKEINLY_TESTS_SUPPORT_FAKE_PROFILE_STORE_H_
#define SKEINLY_TESTS_SUPPORT_FAKE_PROFILE_STORE_H_

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "platform/profile_store.h"

namespace skeinly::fakes {

class FakeProfileStore : public platform::ProfileStore {
 public:
  std::string ReadProfileString(std::string_view section, std::string_view key,
                                std::string_view default_value) override {
    auto it = values_.find(Id(section, key));
    return it == values_.end() ? std::string(default_value) : it->second;
  }

  bool WriteProfileStrings(
      const std::vector<platform::ProfileEntry>& entries) override {
    writes_.push_back(entries);
    if (fail_writes) return false;
    for (const auto& e : entries) values_[Id(e.section, e.key)] = e.value;
    return true;
  }

  std::string Refusal() override { return refusal; }
  // What Refusal() answers.
  std::string refusal;

  // Puts a value in place without recording a write.
  void Set(std::string_view section, std::string_view key, std::string value) {
    values_[Id(section, key)] = std::move(value);
  }
  // What is stored ("" when nothing is; Has tells the two apart).
  bool Has(std::string_view section, std::string_view key) const {
    return values_.count(Id(section, key)) != 0;
  }
  std::string Get(std::string_view section, std::string_view key) const {
    auto it = values_.find(Id(section, key));
    return it == values_.end() ? std::string() : it->second;
  }

  // Every WriteProfileStrings call, in order (failed ones too).
  const std::vector<std::vector<platform::ProfileEntry>>& writes() const {
    return writes_;
  }

  bool fail_writes = false;

 private:
  // Sections and keys ignore ASCII case, as in a real settings file.
  static std::pair<std::string, std::string> Id(std::string_view section,
                                                std::string_view key) {
    return {platform::FoldedName(section), platform::FoldedName(key)};
  }

  std::map<std::pair<std::string, std::string>, std::string> values_;
  std::vector<std::vector<platform::ProfileEntry>> writes_;
};

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_FAKE_PROFILE_STORE_H_
