/*
 * Lays JSON out so that short values stay on one line and long ones open up. Write first builds
 * the one-line form with Inline, and only if that is too long puts each child on its own line and
 * calls itself for it, two spaces deeper.
 */
#include "SceneJson.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace combatgen {

namespace {

// The compact text with a space after each separator, as people write small values.
std::string Inline(const Json& j) {
  if (j.is_array()) {
    std::string out = "[";
    for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + Inline(j[i]);
    return out + "]";
  }
  if (j.is_object()) {
    std::string out = "{ ";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      out += (first ? "" : ", ") + Json(it.key()).dump() + ": " + Inline(it.value());
      first = false;
    }
    return out + " }";
  }
  return j.dump();
}

void Write(std::ostream& out, const Json& j, int indent) {
  constexpr size_t kLine = 110;
  std::string flat = Inline(j);
  // Scalars and empty containers are written flat at any length, as they have nothing to split.
  // The indent counts towards the limit but the key and the comma do not, so a line can run
  // slightly past 110.
  if (flat.size() + static_cast<size_t>(indent) <= kLine || !(j.is_array() || j.is_object()) || j.empty()) {
    out << flat;
    return;
  }
  const std::string pad(static_cast<size_t>(indent + 2), ' ');
  if (j.is_array()) {
    out << "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out << pad;
      Write(out, j[i], indent + 2);
      out << (i + 1 < j.size() ? ",\n" : "\n");
    }
    out << std::string(static_cast<size_t>(indent), ' ') << "]";
    return;
  }
  out << "{\n";
  size_t n = 0;
  for (auto it = j.begin(); it != j.end(); ++it, ++n) {
    out << pad << Json(it.key()).dump() << ": ";
    Write(out, it.value(), indent + 2);
    out << (n + 1 < j.size() ? ",\n" : "\n");
  }
  out << std::string(static_cast<size_t>(indent), ' ') << "}";
}

}  // namespace

// A failed write is reported on stderr only; the caller gets no result to test.
void WriteJsonFile(const std::filesystem::path& file, const Json& doc) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  Write(out, doc, 0);
  out << "\n";
  if (!out) std::cerr << "arena-combatgen: cannot write " << file << "\n";
}

}  // namespace combatgen
