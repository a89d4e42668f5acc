// Starts tests/support/remote_test_server.py (Debian's python3) on loopback
// addresses, reads the ports it chose and ends it by its process id. The
// log it writes is read back as one Request per line.
#ifndef SKEINLY_TESTS_SUPPORT_REMOTE_TEST_SERVER_H_
#define SKEINLY_TESTS_SUPPORT_REMOTE_TEST_SERVER_H_

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace skeinly::testing {

// The value of "key" in one line of JSON as the server writes it (a string
// with simple escapes, or a number); empty when absent.
inline std::string JsonField(std::string_view line, std::string_view key) {
  std::string pattern = "\"" + std::string(key) + "\": ";
  std::size_t at = line.find(pattern);
  if (at == std::string_view::npos) return {};
  std::size_t i = at + pattern.size();
  std::string value;
  if (i < line.size() && line[i] == '"') {
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      value += line[i];
    }
  } else {
    while (i < line.size() && line[i] != ',' && line[i] != '}')
      value += line[i++];
  }
  return value;
}

class RemoteTestServer {
 public:
  struct Request {
    std::string addr, method, path, host, ua, cookie, token;
    int inflight = 0;  // requests this address was serving, itself included
    int total = 0;     // the same over every address of the server
  };

  // `addresses` are loopback addresses ("127.0.0.1", "127.0.0.2", ...); with
  // `tls` the first also gets an https port with the loopback certificate.
  // `delay_ms` delays every answer.
  RemoteTestServer(std::vector<std::string> addresses, bool tls,
                   int delay_ms = 0, bool keep_log = true) {
    char folder[] = "/tmp/skeinly-remote-XXXXXX";
    if (mkdtemp(folder) != nullptr) folder_ = folder;
    log_ = keep_log ? folder_ + "/requests.log" : "";
    std::string joined;
    for (const std::string& a : addresses)
      joined += (joined.empty() ? "" : ",") + a;
    std::vector<std::string> args = {
        "/usr/bin/python3",
        SKEINLY_SOURCE_DIR "/tests/support/remote_test_server.py",
        "--addresses",
        joined,
        "--delay-ms",
        std::to_string(delay_ms)};
    if (!log_.empty()) {
      args.push_back("--log");
      args.push_back(log_);
    }
    if (tls) {
      args.push_back("--cert");
      args.push_back(CertificateFile());
      args.push_back("--key");
      args.push_back(SKEINLY_TEST_DATA "/platform/remote/loopback.key");
    }
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    posix_spawn_file_actions_addclose(&actions, to_child[1]);
    posix_spawn_file_actions_addclose(&actions, from_child[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned =
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(to_child[0]);
    close(from_child[1]);
    input_ = to_child[1];
    if (spawned != 0) {
      close(from_child[0]);
      return;
    }
    pid_ = pid;
    FILE* out = fdopen(from_child[0], "r");
    char line[4096];
    if (out != nullptr && std::fgets(line, sizeof line, out) != nullptr) {
      std::string_view text = line;
      for (const std::string& a : addresses) {
        std::string port = JsonField(text, a);
        if (!port.empty()) http_ports_[a] = std::stoi(port);
      }
      std::string https = JsonField(text, "https");
      if (!https.empty()) https_port_ = std::stoi(https);
    }
    if (out != nullptr) std::fclose(out);
  }

  ~RemoteTestServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (input_ >= 0) close(input_);
    if (!log_.empty()) std::remove(log_.c_str());
    if (!folder_.empty()) rmdir(folder_.c_str());
  }

  RemoteTestServer(const RemoteTestServer&) = delete;
  RemoteTestServer& operator=(const RemoteTestServer&) = delete;

  bool ready() const { return !http_ports_.empty(); }
  int port(const std::string& address = "127.0.0.1") const {
    auto it = http_ports_.find(address);
    return it == http_ports_.end() ? 0 : it->second;
  }
  int https_port() const { return https_port_; }

  std::string Url(std::string_view path,
                  const std::string& address = "127.0.0.1") const {
    return "http://" + address + ":" + std::to_string(port(address)) +
           std::string(path);
  }
  std::string SecureUrl(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(https_port_) +
           std::string(path);
  }

  static std::string CertificateFile() {
    return SKEINLY_TEST_DATA "/platform/remote/loopback.pem";
  }

  // Every request logged so far, and the other lines (such as "huge").
  std::vector<Request> Requests() const {
    std::vector<Request> requests;
    for (const std::string& line : Lines()) {
      if (JsonField(line, "method").empty()) continue;
      Request r{JsonField(line, "addr"), JsonField(line, "method"),
                JsonField(line, "path"), JsonField(line, "host"),
                JsonField(line, "ua"),   JsonField(line, "cookie"),
                JsonField(line, "token")};
      r.inflight = std::atoi(JsonField(line, "inflight").c_str());
      r.total = std::atoi(JsonField(line, "total").c_str());
      requests.push_back(r);
    }
    return requests;
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::string folder_;
  std::string log_;
  pid_t pid_ = -1;
  int input_ = -1;
  std::map<std::string, int> http_ports_;
  int https_port_ = 0;
};

// A loopback port that accepts connections into its backlog and never
// answers: every request to it waits until its time runs out. With `full`,
// the backlog is filled first, so new connections are never made and a
// connect waits until its own time runs out.
class SilentPort {
 public:
  explicit SilentPort(bool full = false) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        listen(fd_, full ? 0 : 64) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
      port_ = ntohs(a.sin_port);
    }
    for (int i = 0; full && port_ != 0 && i < 2; ++i) {
      int client = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      if (client < 0) break;
      clients_.push_back(client);
      (void)connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
  }
  ~SilentPort() {
    for (int client : clients_) close(client);
    if (fd_ >= 0) close(fd_);
  }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::vector<int> clients_;
};

// A loopback port nothing listens on (bound once to learn a free number,
// then closed): connections to it are refused.
inline int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
    port = ntohs(a.sin_port);
  }
  if (fd >= 0) close(fd);
  return port;
}

}  // namespace skeinly::testing

#endif  // SKEINLY_TESTS_SUPPORT_REMOTE_TEST_SERVER_H_
