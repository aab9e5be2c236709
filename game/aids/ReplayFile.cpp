#include "game/aids/ReplayFile.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/assets/AssetStore.h"
#include "engine/crypto/Fingerprint.h"
#include "engine/log/Log.h"

namespace game {

namespace {

using engine::InputEvent;

constexpr std::size_t kChecksumBytes = 8;
// More marks in a second than any arena holds objects.
constexpr std::uint64_t kMostObjects = 1u << 20;

std::uint64_t ZigZag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t UnZigZag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

// A cursor at whole pixels (the usual case) is written as the step from the last whole one.
constexpr std::int64_t kFarthestPixel = 1 << 24;
bool WholePixels(engine::Vector2 p) {
  auto whole = [](float v) { return std::fabs(v) < static_cast<float>(kFarthestPixel) && std::nearbyint(v) == v; };
  return whole(p.x) && whole(p.y);
}

class Writer {
 public:
  std::string out;
  void U8(unsigned v) { out.push_back(static_cast<char>(v & 0xffu)); }
  void Fixed(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) U8(static_cast<unsigned>(v >> (8 * i)));
  }
  void Var(std::uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<unsigned>(v) | 0x80u);
      v >>= 7;
    }
    U8(static_cast<unsigned>(v));
  }
  void Str(const std::string& s) {
    Var(s.size());
    out += s;
  }
};

// Reads until the first fault, which it keeps; every read after it gives 0.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return fault_.empty(); }
  const std::string& fault() const { return fault_; }
  std::size_t left() const { return in_.size() - pos_; }
  void Fail(const std::string& what) {
    if (ok()) fault_ = engine::Str(what, " (byte ", pos_, ")");
  }
  unsigned U8() {
    if (!ok() || pos_ >= in_.size()) {
      Fail("it ends too soon");
      return 0;
    }
    return static_cast<unsigned char>(in_[pos_++]);
  }
  std::uint64_t Fixed(int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(U8()) << (8 * i);
    return v;
  }
  std::uint64_t Var() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const unsigned b = U8();
      v |= static_cast<std::uint64_t>(b & 0x7fu) << shift;
      if (!(b & 0x80u)) return v;
    }
    Fail("a number runs past 64 bits");
    return 0;
  }
  // A count of things that take at least `each` bytes apiece: never more than the bytes left.
  std::uint64_t Count(const char* what, std::uint64_t each = 1) {
    const std::uint64_t n = Var();
    if (n > left() / each) Fail(engine::Str("it counts ", n, " ", what, " where ", left(), " bytes are left"));
    return ok() ? n : 0;
  }
  int Int(const char* what, std::uint64_t most = INT_MAX) {
    const std::uint64_t v = Var();
    if (v > most) Fail(engine::Str(what, " ", v, " is out of range"));
    return ok() ? static_cast<int>(v) : 0;
  }
  std::string Str(const char* what) {
    const std::uint64_t n = Count(what);
    std::string s(in_.substr(pos_, static_cast<std::size_t>(n)));
    pos_ += static_cast<std::size_t>(n);
    return s;
  }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
  std::string fault_;
};

// Head byte of an event: the kind in bits 0-2, bit 3 pressed (for a cursor: written as a step
// in whole pixels), the key or button in bits 4-7. A finger's number, phase and place follow it.
void WriteEvents(Writer& w, const std::vector<TapeEvent>& events) {
  w.Var(events.size());
  std::uint32_t frame = 0;
  std::int64_t lastX = 0, lastY = 0;
  for (const TapeEvent& t : events) {
    w.Var(t.frame - frame);
    frame = t.frame;
    const InputEvent& e = t.event;
    const bool whole = e.kind == InputEvent::Kind::Cursor && WholePixels(e.position);
    const bool flag = e.kind == InputEvent::Kind::Cursor ? whole : e.pressed;
    const bool touch = e.kind == InputEvent::Kind::Touch;
    w.U8(static_cast<unsigned>(e.kind) | (flag ? 8u : 0u) | (touch ? 0u : static_cast<unsigned>(e.code) << 4));
    if (e.kind == InputEvent::Kind::Screen) {
      w.Var(static_cast<std::uint64_t>(e.width));
      w.Var(static_cast<std::uint64_t>(e.height));
    }
    if (touch) {
      w.Var(static_cast<std::uint64_t>(e.code));
      w.U8(static_cast<unsigned>(e.phase));
      w.Fixed(std::bit_cast<std::uint32_t>(e.position.x), 4);
      w.Fixed(std::bit_cast<std::uint32_t>(e.position.y), 4);
    }
    if (e.kind != InputEvent::Kind::Cursor) continue;
    if (whole) {
      const auto x = static_cast<std::int64_t>(e.position.x), y = static_cast<std::int64_t>(e.position.y);
      w.Var(ZigZag(x - lastX));
      w.Var(ZigZag(y - lastY));
      lastX = x, lastY = y;
    } else {
      w.Fixed(std::bit_cast<std::uint32_t>(e.position.x), 4);
      w.Fixed(std::bit_cast<std::uint32_t>(e.position.y), 4);
    }
  }
}

std::vector<TapeEvent> ReadEvents(Reader& r, std::uint32_t frames) {
  std::vector<TapeEvent> events(r.Count("inputs", 2));
  std::uint32_t frame = 0;
  std::int64_t lastX = 0, lastY = 0;
  for (TapeEvent& t : events) {
    const std::uint64_t step = r.Var();
    if (step >= frames - frame) r.Fail(engine::Str("an input comes after the round's ", frames, " frames"));
    if (!r.ok()) return {};
    frame += static_cast<std::uint32_t>(step);
    t.frame = frame;
    const unsigned head = r.U8();
    InputEvent& e = t.event;
    if ((head & 7u) > static_cast<unsigned>(InputEvent::Kind::Touch)) r.Fail("an input of an unknown kind");
    e.kind = static_cast<InputEvent::Kind>(head & 7u);
    e.code = static_cast<int>(head >> 4);
    const bool flag = head & 8u;
    switch (e.kind) {
      case InputEvent::Kind::Key:
        if (e.code >= static_cast<int>(engine::Key::Count)) r.Fail(engine::Str("there is no key ", e.code));
        e.pressed = flag;
        break;
      case InputEvent::Kind::Mouse:
        if (e.code > 2) r.Fail(engine::Str("there is no mouse button ", e.code));
        e.pressed = flag;
        break;
      case InputEvent::Kind::ReleaseAll:
        if (e.code != 0 || flag) r.Fail("a release of everything carries no key");
        break;
      case InputEvent::Kind::Screen:
        if (e.code != 0 || flag) r.Fail("a screen size carries no key");
        e.width = r.Int("a screen width", 65535);
        e.height = r.Int("a screen height", 65535);
        if (r.ok() && (e.width == 0 || e.height == 0)) r.Fail("a screen has no size");
        break;
      case InputEvent::Kind::Touch: {
        if (e.code != 0) r.Fail("a finger carries no key");
        e.code = r.Int("a finger", 65535);
        const unsigned phase = r.U8();
        if (phase > static_cast<unsigned>(engine::TouchPhase::Ended)) r.Fail("a finger in no phase of a touch");
        e.phase = static_cast<engine::TouchPhase>(phase);
        e.pressed = e.phase != engine::TouchPhase::Ended;
        if (flag != e.pressed) r.Fail("a finger that is both down and up");
        e.position.x = std::bit_cast<float>(static_cast<std::uint32_t>(r.Fixed(4)));
        e.position.y = std::bit_cast<float>(static_cast<std::uint32_t>(r.Fixed(4)));
        if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) r.Fail("a finger is not at a place");
        break;
      }
      case InputEvent::Kind::Cursor:
        if (e.code != 0) r.Fail("a cursor move carries no key");
        if (flag) {
          const std::int64_t dx = UnZigZag(r.Var()), dy = UnZigZag(r.Var());
          auto onScreen = [](std::int64_t v) { return v > -kFarthestPixel && v < kFarthestPixel; };
          if (onScreen(dx) && onScreen(dy) && onScreen(lastX + dx) && onScreen(lastY + dy)) {
            lastX += dx, lastY += dy;
          } else {
            r.Fail("the cursor leaves any screen");
          }
          e.position = {static_cast<float>(lastX), static_cast<float>(lastY)};
        } else {
          e.position.x = std::bit_cast<float>(static_cast<std::uint32_t>(r.Fixed(4)));
          e.position.y = std::bit_cast<float>(static_cast<std::uint32_t>(r.Fixed(4)));
          if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) r.Fail("the cursor is not at a place");
        }
        break;
    }
    if (!r.ok()) return {};
  }
  return events;
}

// Each second: its whole digest, how many objects, a bit for each object whose mark differs
// from the one at its place the second before, and the marks of those.
void WriteSeconds(Writer& w, const std::vector<ArenaSecond>& seconds) {
  w.Var(seconds.size());
  const std::vector<std::uint16_t>* before = nullptr;
  for (const ArenaSecond& s : seconds) {
    w.Fixed(s.whole, 4);
    w.Var(s.marks.size());
    std::vector<unsigned char> bits((s.marks.size() + 7) / 8, 0);
    std::vector<std::uint16_t> changed;
    for (std::size_t i = 0; i < s.marks.size(); ++i)
      if (!before || i >= before->size() || (*before)[i] != s.marks[i]) {
        bits[i / 8] = static_cast<unsigned char>(bits[i / 8] | (1u << (i % 8)));
        changed.push_back(s.marks[i]);
      }
    for (unsigned char b : bits) w.U8(b);
    for (std::uint16_t m : changed) w.Fixed(m, 2);
    before = &s.marks;
  }
}

std::vector<ArenaSecond> ReadSeconds(Reader& r) {
  std::vector<ArenaSecond> seconds(r.Count("seconds", 5));
  const std::vector<std::uint16_t>* before = nullptr;
  for (ArenaSecond& s : seconds) {
    s.whole = static_cast<std::uint32_t>(r.Fixed(4));
    const std::uint64_t n = r.Var();
    if (n > kMostObjects || (n + 7) / 8 > r.left()) r.Fail(engine::Str("a second counts ", n, " objects"));
    if (!r.ok()) return {};
    s.marks.resize(static_cast<std::size_t>(n));
    std::vector<unsigned> bits((s.marks.size() + 7) / 8);
    for (unsigned& b : bits) b = r.U8();
    if (s.marks.size() % 8 && !bits.empty() && (bits.back() >> (s.marks.size() % 8)))
      r.Fail("a second marks objects it does not count");
    for (std::size_t i = 0; i < s.marks.size() && r.ok(); ++i) {
      if (bits[i / 8] & (1u << (i % 8)))
        s.marks[i] = static_cast<std::uint16_t>(r.Fixed(2));
      else if (before && i < before->size())
        s.marks[i] = (*before)[i];
      else
        r.Fail("a second keeps the mark of an object the second before did not have");
    }
    if (!r.ok()) return {};
    before = &s.marks;
  }
  return seconds;
}

void WriteRound(Writer& w, const ReplayRound& round) {
  w.Var(static_cast<std::uint64_t>(round.number));
  w.Var(static_cast<std::uint64_t>(round.mode));
  w.U8((round.botDrivesHuman ? 1u : 0u) | (round.finished ? 2u : 0u));
  w.Str(round.playerRecord);
  w.Str(round.line);
  w.Var(round.frames);
  WriteEvents(w, round.events);
  WriteSeconds(w, round.seconds);
}

ReplayRound ReadRound(Reader& r) {
  ReplayRound round;
  round.number = r.Int("the round number");
  round.mode = r.Int("the mode");
  const unsigned flags = r.U8();
  if (flags > 3) r.Fail("the round's flags are unknown");
  round.botDrivesHuman = flags & 1u;
  round.finished = flags & 2u;
  round.playerRecord = r.Str("bytes of the player's record");
  round.line = r.Str("bytes of the round's line");
  const std::uint64_t frames = r.Var();
  if (frames > UINT32_MAX) r.Fail("the round is longer than any");
  round.frames = static_cast<std::uint32_t>(frames);
  if (round.finished != !round.line.empty()) r.Fail("a round has a line exactly when it was finished");
  round.events = ReadEvents(r, round.frames);
  round.seconds = ReadSeconds(r);
  const std::uint32_t seconds = round.frames == 0 ? 0 : (round.frames - 1) / ReplayFile::kFramesPerSecond;
  if (r.ok() && round.seconds.size() != seconds)
    r.Fail(engine::Str("a round of ", round.frames, " frames holds ", round.seconds.size(), " seconds, not ", seconds));
  return round;
}

}  // namespace

std::string ReplayFile::Encode() const {
  Writer w;
  w.out.assign(kMagic);
  w.Fixed(version, 2);
  w.Str(build);
  w.Str(settingsName);
  w.Fixed(settings, 8);
  w.Fixed(assets, 8);
  w.Fixed(seed, 8);
  w.Str(platform);
  w.Var(rounds.size());
  for (const ReplayRound& round : rounds) WriteRound(w, round);
  w.Fixed(engine::Fingerprint::Of(w.out), kChecksumBytes);
  return std::move(w.out);
}

ReplayFile::Decoded ReplayFile::Decode(std::string_view bytes, const std::string& name) {
  Decoded d;
  if (bytes.size() < kMagic.size() + 2 + kChecksumBytes || bytes.substr(0, kMagic.size()) != kMagic) {
    d.error = name + " is not a replay of this game";
    return d;
  }
  const std::string_view body = bytes.substr(0, bytes.size() - kChecksumBytes);
  Reader tail(bytes.substr(body.size()));
  const std::uint64_t checksum = tail.Fixed(kChecksumBytes);
  Reader r(body.substr(kMagic.size()));
  const auto version = static_cast<std::uint16_t>(r.Fixed(2));
  if (checksum != engine::Fingerprint::Of(body)) {
    d.error = version == kVersion
                  ? name + " is damaged: its checksum does not match its bytes (cut short, or a byte changed)"
                  : engine::Str(name, " is damaged, or a replay of format version ", version,
                                " (this game plays version ", kVersion, ")");
    return d;
  }
  if (version != kVersion) {
    d.error = engine::Str(name, " is a replay of format version ", version, "; this game plays version ", kVersion);
    return d;
  }
  ReplayFile& f = d.file;
  f.version = version;
  f.build = r.Str("bytes of the build");
  f.settingsName = r.Str("bytes of the settings document's name");
  f.settings = r.Fixed(8);
  f.assets = r.Fixed(8);
  f.seed = r.Fixed(8);
  f.platform = r.Str("bytes of the host");
  f.rounds.resize(static_cast<std::size_t>(r.Count("rounds", 8)));
  for (ReplayRound& round : f.rounds) {
    if (!r.ok()) break;
    round = ReadRound(r);
  }
  if (r.ok() && r.left() != 0) r.Fail(engine::Str(r.left(), " bytes follow the last round"));
  if (!r.ok()) {
    d.file = {};
    d.error = name + " is damaged: " + r.fault();
  }
  return d;
}

ReplayFile::Decoded ReplayFile::Load(const std::string& path) {
  std::string bytes;
  try {
    bytes = engine::AssetStore::ReadPlainFile(path, kMaxFileBytes);
  } catch (const engine::AssetError& e) {
    Decoded d;
    d.error = std::string("cannot read the replay ") + e.what();
    return d;
  }
  return Decode(bytes, path);
}

std::string ReplayFile::Save(const std::string& path) const {
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    const std::string bytes = Encode();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return "cannot write the replay " + part;
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  if (ec) return "cannot write the replay " + path + ": " + ec.message();
  return "";
}

std::uint64_t AssetsFingerprint(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(folder));
  std::sort(files.begin(), files.end());
  engine::Fingerprint print;
  for (const fs::path& file : files) {
    print.Add(file.generic_string()).Add(std::string_view("\0", 1));
    std::string bytes;
    try {
      bytes = engine::AssetStore::ReadFile((fs::path(folder) / file).string());
    } catch (const engine::AssetError&) {
      bytes = "(unreadable)";
    }
    print.Add(static_cast<std::uint64_t>(bytes.size())).Add(bytes);
  }
  return print.Value();
}

}  // namespace game
