/*
 * Reports an installation to the data host with one HTTP GET whose query carries the serial and
 * the agent ids found in the local settings files. BuildReportQuery makes the escaped query,
 * DataHost picks the host, and SendReport joins the two and performs the request. The answer's
 * body is thrown away; success is a plain return, and failures leave as the exception types of
 * Errors.h. The two small curl classes tie the library and the handle to SendReport's scope, so
 * both are released when it throws.
 */
#include "InstallReport.h"

#include <curl/curl.h>

#include <cstdlib>

#include "Errors.h"
#include "TExtIniFile.h"

namespace {

// Typed long because curl_easy_setopt is variadic and reads these options as long. The total of 30
// seconds includes the time spent connecting.
constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTotalTimeoutSeconds = 30;

// Without a write callback libcurl would print the body on standard output. Returning the full
// size tells it that the data was taken; a smaller number would abort the transfer.
size_t DiscardAnswer(char*, size_t size, size_t count, void*) { return size * count; }

// Keeps the status line of the last answer (after redirects) for the error text.
size_t KeepStatusLine(char* data, size_t size, size_t count, void* user) {
  // The data has no terminating zero, so its length must be given. libcurl calls this once for
  // each header line, and a later status line replaces the earlier one: after a 302 that leads to
  // a 404, the 404 line remains.
  const std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    std::string& status = *static_cast<std::string*>(user);
    status = line;
    while (!status.empty() && (status.back() == '\r' || status.back() == '\n')) status.pop_back();
  }
  return size * count;
}

class CurlGlobal {
 public:
  CurlGlobal() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      throw ESocketError("Error loading Socket interface (ws2_32.dll)!");
    }
  }
  // Not run when the constructor throws, so cleanup matches a successful start. Copying is deleted
  // because a copy would clean up a second time.
  ~CurlGlobal() { curl_global_cleanup(); }
  CurlGlobal(const CurlGlobal&) = delete;
  CurlGlobal& operator=(const CurlGlobal&) = delete;
};

class CurlEasy {
 public:
  CurlEasy() : handle_(curl_easy_init()) {
    if (handle_ == nullptr) throw ESocketError("Error loading Socket interface (ws2_32.dll)!");
  }
  ~CurlEasy() { curl_easy_cleanup(handle_); }
  CurlEasy(const CurlEasy&) = delete;
  CurlEasy& operator=(const CurlEasy&) = delete;
  CURL* get() const { return handle_; }

 private:
  CURL* handle_;
};

}  // namespace

std::string UrlEscape(const std::string& value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const char ch : value) {
    // A char may be signed; a byte such as 0xE9 would then be negative and c >> 4 would index
    // before kHex.
    const unsigned char c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      escaped += ch;
    } else {
      // Works byte by byte, so a space becomes %20 and a two-byte UTF-8 character becomes two
      // escapes, such as %C3%A9.
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0x0F];
    }
  }
  return escaped;
}

std::string BuildReportQuery(const std::string& serial, const std::string& folder) {
  std::string query = "sn=" + UrlEscape(serial);
  // The folder is joined to the file name as it is, so it must end with a separator. A file that
  // does not load adds no parameters; with neither, the query is just the sn part.
  const TExtIniFile user(folder + "user.dat");
  if (user.Loaded()) {
    query += "&id=" + UrlEscape(user.ReadString("SYSTEM", "agentid", "0"));
    query += "&ha=" + UrlEscape(user.ReadString("SYSTEM", "HMAgent", ""));
  }
  const TExtIniFile userHttp(folder + "user_http.dat");
  if (userHttp.Loaded()) query += "&id=" + UrlEscape(userHttp.ReadString("system", "agentid", "0"));
  return query;
}

std::string DataHost() {
  const char* setting = std::getenv("BETDESK_DATA_HOST");
  // A variable that is set but empty counts as not set. The null test must come first, as getenv
  // returns null for a missing variable.
  std::string host =
      (setting != nullptr && *setting != '\0') ? setting : INSTPING_DEFAULT_DATA_HOST;
  if (host.back() != '/') host += '/';
  return host;
}

void SendReport(const std::string& host, const std::string& query) {
  // Declared before the handle so that it is destroyed after it: the handle must be gone before
  // the library is shut down.
  const CurlGlobal global;
  const CurlEasy curl;
  const std::string url = host + "data/updateins.asp?" + query;
  char error[CURL_ERROR_SIZE] = "";
  std::string status;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
  // Redirects need their own limit, since a followed answer chooses the next address.
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, DiscardAnswer);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, KeepStatusLine);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &status);
  const CURLcode result = curl_easy_perform(curl.get());
  if (result != CURLE_OK) {
    // libcurl may leave the buffer empty, so the general text for the code stands in.
    throw ENetworkError(error[0] != '\0' ? error : curl_easy_strerror(result));
  }
  long code = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &code);
  // An error status still ends with CURLE_OK, as the transfer itself worked, so it is tested
  // separately. The number stands in when no status line was kept.
  if (code >= 400)
    throw EHttpError(status.empty() ? "HTTP status " + std::to_string(code) : status);
}
