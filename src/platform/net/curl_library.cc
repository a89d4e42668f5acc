/*
 * Fills one static table with libcurl and libidn2 function pointers, looked up by name at run
 * time. The exported function hands out the outcome of a single loading pass, which opens both
 * libraries, resolves each name and then initialises libcurl. Callers get a complete table or
 * null, not a partly filled one.
 */
#include "platform/net/curl_library.h"

#include <dlfcn.h>

namespace skeinly::platform {

namespace {

// `function` from `library`, into `slot`; false when it is missing.
template <typename F>
bool Take(void* library, const char* function, F& slot) {
  void* address = ::dlsym(library, function);
  // dlsym returns an untyped address, so the signature comes only from the slot's declared type,
  // taken from the headers.
  slot = reinterpret_cast<F>(address);
  return address != nullptr;
}

const CurlLibrary* Load() {
  // Never closed: the checker may run again, and libcurl's global state
  // lives until the process ends.
  void* curl = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  void* idn2 = ::dlopen("libidn2.so.0", RTLD_NOW | RTLD_LOCAL);
  if (curl == nullptr || idn2 == nullptr) return nullptr;
  static CurlLibrary library;
  CurlLibrary& l = library;
  // The chain stops at the first missing name: without curl_multi_poll, multi_poll and the slots
  // after it stay null.
  const bool all =
      Take(curl, "curl_global_init", l.global_init) &&
      Take(curl, "curl_easy_init", l.easy_init) &&
      Take(curl, "curl_easy_cleanup", l.easy_cleanup) &&
      Take(curl, "curl_easy_reset", l.easy_reset) &&
      Take(curl, "curl_easy_setopt", l.easy_setopt) &&
      Take(curl, "curl_easy_getinfo", l.easy_getinfo) &&
      Take(curl, "curl_easy_strerror", l.easy_strerror) &&
      Take(curl, "curl_free", l.free) &&
      Take(curl, "curl_multi_init", l.multi_init) &&
      Take(curl, "curl_multi_cleanup", l.multi_cleanup) &&
      Take(curl, "curl_multi_setopt", l.multi_setopt) &&
      Take(curl, "curl_multi_add_handle", l.multi_add_handle) &&
      Take(curl, "curl_multi_remove_handle", l.multi_remove_handle) &&
      Take(curl, "curl_multi_perform", l.multi_perform) &&
      Take(curl, "curl_multi_poll", l.multi_poll) &&
      Take(curl, "curl_multi_info_read", l.multi_info_read) &&
      Take(curl, "curl_slist_append", l.slist_append) &&
      Take(curl, "curl_slist_free_all", l.slist_free_all) &&
      Take(curl, "curl_url", l.url) &&
      Take(curl, "curl_url_cleanup", l.url_cleanup) &&
      Take(curl, "curl_url_get", l.url_get) &&
      Take(curl, "curl_url_set", l.url_set) &&
      Take(idn2, "idn2_lookup_u8", l.idn2_lookup_u8) &&
      Take(idn2, "idn2_free", l.idn2_free);
  // `all` is tested first because global_init itself may be null after a failed lookup.
  if (!all || l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  return &library;
}

}  // namespace

const CurlLibrary* LoadCurlLibrary() {
  // A null result is kept too, so later calls do not try again.
  static const CurlLibrary* const library = Load();
  return library;
}

}  // namespace skeinly::platform
