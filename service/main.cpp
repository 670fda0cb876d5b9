// betsvc: the local agency-purchase service.
//   betsvc serve --listen 127.0.0.1:PORT --db FILE --key-file FILE
//                [--web-key-file FILE] [--merchant ID] [--lotinfo FILE] [--quiet]
//   betsvc seed-demo --db FILE
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "protocol/SigningKey.h"
#include "service/BetCount.h"
#include "service/Server.h"
#include "service/Service.h"

namespace {

int Usage() {
  std::cerr << "usage: betsvc serve --listen HOST:PORT --db FILE --key-file FILE "
               "[--web-key-file FILE] [--merchant ID] [--lotinfo FILE] [--quiet]\n"
               "       betsvc seed-demo --db FILE\n";
  return 2;
}

// A key file holds the key on its first line; a trailing line break is not part of it.
bool ReadKey(const std::string& path, std::string& key) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::getline(in, key);
  while (!key.empty() && (key.back() == '\r' || key.back() == '\n')) key.pop_back();
  return !key.empty();
}

betsvc::Server* g_server = nullptr;
void OnSignal(int) {
  if (g_server) g_server->Stop();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string cmd = argv[1];
  std::map<std::string, std::string> opt;
  bool quiet = false;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--quiet") {
      quiet = true;
    } else if (a.rfind("--", 0) == 0 && i + 1 < argc) {
      opt[a] = argv[++i];
    } else {
      return Usage();
    }
  }
  if (!opt.count("--db")) return Usage();
  int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  try {
    if (cmd == "seed-demo") {
      std::string password = betsvc::SeedDemo(opt["--db"], now);
      std::cout << "demo user: demo\ndemo password: " << password << std::endl;
      return 0;
    }
    if (cmd != "serve" || !opt.count("--listen") || !opt.count("--key-file")) return Usage();
    betsvc::Settings set;
    set.dbPath = opt["--db"];
    set.logRequests = !quiet;
    try {
      set.signingKey = protocol::LoadSigningKeyFile(opt["--key-file"]);
    } catch (const std::exception& e) {
      std::cerr << "betsvc: the key file does not hold a signing key: " << e.what() << "\n";
      return 1;
    }
    if (opt.count("--web-key-file") && !ReadKey(opt["--web-key-file"], set.webKey)) {
      std::cerr << "betsvc: cannot read a key from the web key file\n";
      return 1;
    }
    if (opt.count("--merchant")) set.merchantId = opt["--merchant"];
    std::string listen = opt["--listen"];
    size_t colon = listen.rfind(':');
    if (colon == std::string::npos) return Usage();
    std::string host = listen.substr(0, colon);
    int port = std::stoi(listen.substr(colon + 1));
    std::string lotinfo = opt.count("--lotinfo") ? opt["--lotinfo"] : BETSVC_DEFAULT_LOTINFO;
    betsvc::Service service(set, betsvc::EngineBetCounter(lotinfo));
    betsvc::Server server(service);
    int bound = server.Bind(host, port);
    if (bound <= 0) {
      std::cerr << "betsvc: cannot listen on " << listen << "\n";
      return 1;
    }
    std::cout << "http://" << host << ":" << bound << std::endl;
    g_server = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    server.Run();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "betsvc: " << e.what() << "\n";
    return 1;
  }
}
