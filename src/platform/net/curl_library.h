#ifndef SKEINLY_PLATFORM_NET_CURL_LIBRARY_H_
#define SKEINLY_PLATFORM_NET_CURL_LIBRARY_H_

#include <curl/curl.h>
#include <idn2.h>

namespace skeinly::platform {

// The functions of libcurl and libidn2 the remote checker calls, loaded at
// its first check rather than at the program's start: a run that asks no
// remote address never loads either library (nor the TLS, Kerberos and LDAP
// libraries libcurl brings).
struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_reset) easy_reset;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_free) free;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_multi_setopt) multi_setopt;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_url) url;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_set) url_set;
  decltype(&::idn2_lookup_u8) idn2_lookup_u8;
  decltype(&::idn2_free) idn2_free;
};

// The libraries of the ABI the program was built against ("libcurl.so.4",
// "libidn2.so.0"), loaded and curl_global_init run once, the first time
// this is called (safe from several threads at once); null when either
// cannot be loaded or lacks a function.
const CurlLibrary* LoadCurlLibrary();

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_NET_CURL_LIBRARY_H_
