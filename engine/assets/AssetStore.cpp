#include "engine/assets/AssetStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

AssetStore::AssetStore(std::string root) : root_(std::move(root)) {}

bool AssetStore::IsSafeResourcePath(const std::string& resourcePath) {
  if (resourcePath.empty() || resourcePath.front() == '/' || resourcePath.front() == '\\') return false;
  if (resourcePath.find('\0') != std::string::npos || resourcePath.find('\\') != std::string::npos) return false;
  std::filesystem::path p(resourcePath);
  if (p.has_root_name() || p.has_root_directory()) return false;
  // Compared part by part: "a/../b" is refused even though it would end up inside the folder,
  // while "a..b" passes as an ordinary name.
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}

std::optional<std::string> AssetStore::ResolveFile(const std::string& resourcePath,
                                                   const std::vector<std::string>& extensions) const {
  if (!IsSafeResourcePath(resourcePath)) {
    Log::Warning(Str("Refused resource path \"", resourcePath, "\": it must stay inside the assets folder"));
    return std::nullopt;
  }
  std::filesystem::path base = std::filesystem::path(root_) / resourcePath;
  for (const auto& ext : extensions) {
    // The extension is appended, not substituted, so "Boot.v2" with ".json" gives "Boot.v2.json".
    std::filesystem::path candidate = base.string() + ext;
    // With an error code the check does not throw; a file that cannot be examined counts as absent
    // and the next extension is tried.
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  return std::nullopt;
}

std::string AssetStore::ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) throw AssetError(Str(file, ": cannot be read"));
  // In one read at the file's size: through a string stream it goes a byte at a time, which
  // is most of the cost of a scene's files in the page.
  const std::streamoff size = in.tellg();
  if (size >= 0 && in.seekg(0)) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (in.read(bytes.data(), size) && in.peek() == std::char_traits<char>::eof()) return bytes;
  }
  // A file that changed while it was read, or one without a size: as it comes.
  in.clear();
  in.seekg(0);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string AssetStore::ReadPlainFile(const std::string& file, std::size_t maxBytes) {
  // Opened without waiting, so that a pipe with no writer cannot hold us before it is refused.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw AssetError(Str(file, ": cannot be read (", std::strerror(errno), ")"));
  // Closes the descriptor on every way out, including the throws below.
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  // Asked of the open descriptor rather than the name, so what is checked is the same file that is
  // then read.
  struct stat info {};
  if (fstat(fd, &info) != 0) throw AssetError(Str(file, ": cannot be read (", std::strerror(errno), ")"));
  if (!S_ISREG(info.st_mode))
    throw AssetError(Str(file, ": cannot be read: ", S_ISDIR(info.st_mode) ? "a folder" : "not a plain file"));
  if (static_cast<std::size_t>(info.st_size) > maxBytes)
    throw AssetError(Str(file, ": cannot be read: larger than ", maxBytes, " bytes"));
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw AssetError(Str(file, ": cannot be read (", std::strerror(errno), ")"));
    if (n == 0) return bytes;
    // A file that grows while it is read is held to the bound too.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
      throw AssetError(Str(file, ": cannot be read: larger than ", maxBytes, " bytes"));
    // Reached only after the bound was checked, so the result never exceeds maxBytes; a file of
    // exactly maxBytes is accepted.
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace engine
