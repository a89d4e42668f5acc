#ifndef SKEINLY_PLATFORM_PROFILE_STORE_H_
#define SKEINLY_PLATFORM_PROFILE_STORE_H_

#include <string>
#include <string_view>
#include <vector>

namespace skeinly::platform {

// One value of a settings file, addressed by its section and key.
struct ProfileEntry {
  std::string section;
  std::string key;
  std::string value;
};

// The private-profile routines: named values in sections of a settings file
// ("[Section]" lines, "Key=Value" lines). Sections and keys are found without
// regard to ASCII letter case. Whatever is written reads back exactly, line
// breaks included.
class ProfileStore {
 public:
  virtual ~ProfileStore() = default;

  // The value of `key` in `section`, or `default_value` when the store,
  // the section or the key is missing or cannot be read.
  virtual std::string ReadProfileString(std::string_view section,
                                        std::string_view key,
                                        std::string_view default_value) = 0;

  // Sets every entry (creating the store, sections and keys as needed) in
  // one step: either all entries are stored or none is. Returns false when
  // nothing was stored; the callers of this program ignore that, the
  // settings in memory stay as they are.
  virtual bool WriteProfileStrings(
      const std::vector<ProfileEntry>& entries) = 0;

  // Why the store is not in use, in words for the user, or an empty text
  // when it is: a store refused as a whole (such as a settings file far too
  // large to be one) is neither read nor written.
  virtual std::string Refusal() { return {}; }

  // One entry; see WriteProfileStrings.
  bool WriteProfileString(std::string_view section, std::string_view key,
                          std::string_view value) {
    return WriteProfileStrings(
        {{std::string(section), std::string(key), std::string(value)}});
  }
};

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_PROFILE_STORE_H_
