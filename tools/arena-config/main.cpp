// arena-config: the operators' tool for the configuration server.
//   serve DIR [--host H] [--port P] [--web PAGE_DIR]
//                                     serve DIR over HTTP (loopback unless told otherwise),
//                                     and a built web page from PAGE_DIR on the same origin
//   encode                            token-substitute standard input to standard output
//   keygen DIR                        make a publisher key pair in DIR
//   sign KEYFILE FILES...             write FILE.sig beside each FILE
//   check FILE                        read a settings document as the game does
//   simulate DOC [options]            a balance study of a settings document (simulate --help)
//   --help                            this list
#include <sodium.h>
#include <sys/resource.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "ConfigServer.h"
#include "Simulate.h"
#include "game/boot/Code4927.h"
#include "game/boot/SettingsValidation.h"

namespace {

namespace fs = std::filesystem;

const char* kUsage =
    "usage: arena-config serve DIR [--host H] [--port P] [--web PAGE_DIR]\n"
    "       arena-config encode < plain > encoded\n"
    "       arena-config keygen DIR\n"
    "       arena-config sign KEYFILE FILES...\n"
    "       arena-config check FILE\n"
    "       arena-config simulate DOC.json [options]   (arena-config simulate --help)\n"
    "       arena-config --help\n"
    "\n"
    "serve answers each path from DIR; with --web, a path that names a file in PAGE_DIR comes\n"
    "from there instead (\"/\" is PAGE_DIR/index.html). Answers are compressed (Brotli or gzip)\n"
    "when the client takes it and that makes them smaller; a X.br or X.gz beside a file is sent\n"
    "as its compressed form. Any page may read them (CORS).\n";

// Files are opened in binary so the bytes come back unchanged, which matters to Sign, whose
// signature covers exactly these bytes. An empty file counts as read and leaves `out` empty; a
// file that can't be opened gives false and leaves `out` as it was.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// sodium's length macro counts the terminating zero that sodium_bin2base64 writes, so the buffer
// needs that place and the string then drops it. 64 bytes need 89 characters of room and give a
// string of 88.
std::string ToBase64(const unsigned char* data, std::size_t size) {
  std::string out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

int Serve(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  std::string host = "127.0.0.1";
  std::string page;
  int port = 8049;
  for (std::size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) {
      std::cerr << "arena-config serve: " << args[i] << " needs a value\n";
      return 2;
    }
    if (args[i] == "--host") {
      host = args[i + 1];
    } else if (args[i] == "--web") {
      page = args[i + 1];
    } else if (args[i] == "--port") {
      try {
        port = std::stoi(args[i + 1]);
      } catch (...) {
        port = -1;
      }
      if (port < 0 || port > 65535) {
        std::cerr << "arena-config serve: --port must be 0 to 65535, not " << args[i + 1] << "\n";
        return 2;
      }
    } else {
      std::cerr << "arena-config serve: unknown option " << args[i] << "\n" << kUsage;
      return 2;
    }
  }
  // Ctrl-C and kill end the server: both signals are blocked before the serving thread starts
  // (it inherits the mask), and this thread takes them with sigwait, so the stop runs as
  // ordinary code rather than inside a signal handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::mutex out;
  arena_config::ConfigServer server(args[0], [&out](const std::string& method, const std::string& path, int status) {
    std::lock_guard lock(out);
    std::cout << method << " " << path << " " << status << std::endl;
  });
  if (!page.empty()) server.ServeWebPage(page);
  // Every client holds a descriptor while it is served: take as many as the system allows.
  if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  if (std::string error = server.Start(host, port); !error.empty()) {
    std::cerr << "arena-config serve: " << error << "\n";
    return 1;
  }
  {
    std::lock_guard lock(out);
    std::cout << "serving " << args[0] << (page.empty() ? "" : " and the page in " + page) << " at " << server.BaseUrl()
              << std::endl;
  }
  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.Stop();
  return 0;
}

int Encode() {
  std::stringstream ss;
  ss << std::cin.rdbuf();
  std::string plain = ss.str();
  std::string encoded = game::Code4927::Encode(plain);
  // An empty result for input that wasn't empty is how a refusal is told apart; empty input
  // rightly encodes to nothing and succeeds.
  if (encoded.empty() && !plain.empty()) {
    std::cerr << "arena-config encode: the input already holds a token marker; it would not decode back to itself\n";
    return 1;
  }
  // No newline is added, since it would become part of the encoded document.
  std::cout << encoded;
  return 0;
}

int Keygen(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::cerr << kUsage;
    return 2;
  }
  std::error_code ec;
  // The error code isn't tested here: if the folder couldn't be made, opening the secret file
  // below fails and reports it.
  fs::create_directories(args[0], ec);
  unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(pk, sk);
  const fs::path secret = fs::path(args[0]) / "publisher.key", pub = fs::path(args[0]) / "publisher.pub";
  {
    // An existing key in the folder is replaced, and files signed with the old one won't verify
    // against the new public key.
    std::ofstream out(secret, std::ios::trunc);
    if (!out) {
      std::cerr << "arena-config keygen: cannot write " << secret << "\n";
      return 1;
    }
    // The mode is narrowed to the owner while the file is still empty, before the key text goes
    // in.
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write, ec);
    out << ToBase64(sk, sizeof sk) << "\n";
  }
  // A plain memset of an array that isn't read again may be dropped by the optimiser;
  // sodium_memzero is not.
  sodium_memzero(sk, sizeof sk);
  std::ofstream(pub, std::ios::trunc) << ToBase64(pk, sizeof pk) << "\n";
  std::cout << "wrote " << secret.string() << " (keep it off the repository) and " << pub.string() << "\n";
  return 0;
}

// The key is decoded once, then used for each file in turn. A file that can't be read sets the
// status to 1 but doesn't keep the later ones from being signed.
int Sign(const std::vector<std::string>& args) {
  if (args.size() < 2) {
    std::cerr << kUsage;
    return 2;
  }
  std::string keyText;
  if (!ReadFile(args[0], keyText)) {
    std::cerr << "arena-config sign: cannot read the key file " << args[0] << "\n";
    return 1;
  }
  while (!keyText.empty() && std::isspace(static_cast<unsigned char>(keyText.back()))) keyText.pop_back();
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  std::size_t len = 0;
  // With no characters to ignore and no end pointer, the decoder fails on anything that isn't
  // base64, which is why trailing whitespace was trimmed above. Shorter text still decodes without
  // error, so the length is compared too: the 32 bytes of a public key are turned down here.
  if (sodium_base642bin(sk, sizeof sk, keyText.data(), keyText.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      len != sizeof sk) {
    std::cerr << "arena-config sign: " << args[0] << " is not a secret key written by arena-config keygen\n";
    return 1;
  }
  int status = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string body;
    if (!ReadFile(args[i], body)) {
      std::cerr << "arena-config sign: cannot read " << args[i] << "\n";
      status = 1;
      continue;
    }
    unsigned char sig[crypto_sign_BYTES];
    // The signature is over the raw bytes, so changing even a line ending means signing the file
    // again.
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(body.data()), body.size(), sk);
    std::ofstream(args[i] + ".sig", std::ios::trunc) << ToBase64(sig, sizeof sig) << "\n";
  }
  sodium_memzero(sk, sizeof sk);
  return status;
}

// The game's own validation of a settings document as it arrives, with its size limit: the
// first fault is named and the status is 1.
int Check(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& path = args[0];
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    std::cerr << "arena-config check: " << path << " is not a file that can be read\n";
    return 1;
  }
  // A file past the limit is refused by its size, without reading it.
  const std::uintmax_t size = fs::file_size(path, ec);
  // `ec` is tested first because a failed file_size returns the largest value of its type, which
  // would be reported as a file over the limit. That failure falls through to the "cannot read"
  // message below.
  if (!ec && size > game::SettingsValidation::kMaxBytes) {
    std::cerr << "arena-config check: Settings document " << path << " holds " << size
              << " bytes, more than the game's limit of " << game::SettingsValidation::kMaxBytes << "\n";
    return 1;
  }
  std::string text;
  if (ec || !ReadFile(path, text)) {
    std::cerr << "arena-config check: cannot read " << path << "\n";
    return 1;
  }
  if (std::string fault = game::SettingsValidation::Game().Validate(text, path); !fault.empty()) {
    std::cerr << "arena-config check: " << fault << "\n";
    return 1;
  }
  std::cout << path << ": a valid settings document\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  if (sodium_init() < 0) {
    std::cerr << "arena-config: libsodium cannot start\n";
    return 1;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsage;
    return 0;
  }
  if (command == "serve") return Serve(args);
  if (command == "encode") return Encode();
  if (command == "keygen") return Keygen(args);
  if (command == "sign") return Sign(args);
  if (command == "check") return Check(args);
  if (command == "simulate") {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
      std::cout << sim::kSimulateUsage;
      return 0;
    }
    return sim::Simulate(args, ARENA_DEFAULT_ASSETS);
  }
  std::cerr << "arena-config: unknown command " << command << "\n" << kUsage;
  return 2;
}
