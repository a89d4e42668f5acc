#include "scan/reference_resolver.h"

#include "scan/path_rules.h"

namespace skeinly::scan {

struct ReferenceResolver::Listing {};

ReferenceResolver::ReferenceResolver(platform::FileSystem& fs) : fs_(fs) {}
ReferenceResolver::~ReferenceResolver() = default;

std::optional<std::string> ReferenceResolver::Resolve(
    std::string_view folder_path, std::string_view reference) {
  return ResolveReference(folder_path, reference, fs_);
}

std::string ReferenceResolver::ResolvePath(std::string_view base,
                                           std::string_view path) {
  return std::string(base) + std::string(path);
}

}  // namespace skeinly::scan
