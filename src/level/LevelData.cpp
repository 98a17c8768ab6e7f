/*
 * Turns the text of a level file into records that are looked up by index. Reader is a strict JSON
 * scanner that keeps a position and the first fault; Parse drives it through the outer array,
 * decodes the members it knows and skips the others. A syntax fault discards the whole file, while
 * a member of the wrong type is replaced by 0 or an empty text and noted in the log. The records
 * own their strings, so the source text can go once Parse returns.
 */
#include "level/LevelData.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/res/Resources.h"

namespace game {
namespace {

// One pass over the text. Each Parse* call starts at a value's first byte and leaves `at` just
// past it; on a fault it records where and why and returns false, and every caller stops.
class Reader {
 public:
  // The reader keeps a view, so the text must outlive it.
  explicit Reader(std::string_view text) : s_(text) {
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;  // a byte-order mark
  }

  enum class Kind { Null, Bool, Number, String, Array, Object };
  // For a string, raw includes the quotes and leaves escapes undecoded. It points into the source
  // text.
  struct Value {
    Kind kind = Kind::Null;
    std::string_view raw;  // the value's text as written
  };

  // An empty error text means no fault so far.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  size_t at() const { return at_; }

  void SkipSpace() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t')) ++at_;
  }
  bool AtEnd() {
    SkipSpace();
    return at_ >= s_.size();
  }
  // Moves past white space even when the answer is no, but leaves the character itself unread; Eat
  // takes it.
  bool Peek(char c) {
    SkipSpace();
    return at_ < s_.size() && s_[at_] == c;
  }
  bool Eat(char c) {
    if (!Peek(c)) return false;
    ++at_;
    return true;
  }
  bool Expect(char c, const char* what) {
    if (Eat(c)) return true;
    return Fail(std::string("expected ") + what);
  }

  bool Fail(std::string why) {
    // The first fault wins: callers that fail in turn while unwinding cannot overwrite it. The
    // false returned below lets them write "return Fail(...)".
    if (error_.empty()) {
      // Line and column of the fault, counted from 1.
      size_t line = 1, col = 1;
      for (size_t i = 0; i < at_ && i < s_.size(); ++i) {
        if (s_[i] == '\n') ++line, col = 1;
        else ++col;
      }
      error_ = std::move(why) + " at line " + std::to_string(line) + ", column " + std::to_string(col);
    }
    return false;
  }

  // Any value; a string is checked but not decoded. `depth` counts the arrays and objects it sits in.
  bool Skip(int depth, Value& v) {
    SkipSpace();
    const size_t from = at_;
    if (at_ >= s_.size()) return Fail("expected a value");
    const char c = s_[at_];
    bool good = false;
    if (c == '{' || c == '[') {
      // Skip, SkipArray and SkipObject call each other, so this limit also bounds the depth of the
      // call stack.
      if (depth + 1 > LevelData::kMaxNesting)
        return Fail("nested deeper than " + std::to_string(LevelData::kMaxNesting) + " levels");
      v.kind = c == '{' ? Kind::Object : Kind::Array;
      good = c == '{' ? SkipObject(depth + 1) : SkipArray(depth + 1);
    } else if (c == '"') {
      v.kind = Kind::String;
      good = ParseString(nullptr);
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      v.kind = Kind::Number;
      good = ParseNumber();
    } else {
      // Literal leaves the position alone on a mismatch, so the three words can be tried in turn.
      // After "truex" the value ends at the x, and the caller then fails on the missing separator.
      good = Literal("true", Kind::Bool, v) || Literal("false", Kind::Bool, v) || Literal("null", Kind::Null, v);
      if (!good && ok()) return Fail("expected a value");
    }
    v.raw = s_.substr(from, at_ - from);
    return good;
  }

  // A string at `at`; decoded into `out` unless it is null.
  bool ParseString(std::string* out) {
    // The caller must have checked that a quote stands here; it is skipped without a test.
    ++at_;  // the opening quote
    if (out) out->clear();
    for (;;) {
      // The plain run up to the next quote, backslash or control or non-ASCII byte.
      const size_t run = at_;
      while (at_ < s_.size()) {
        const unsigned char b = static_cast<unsigned char>(s_[at_]);
        if (b == '"' || b == '\\' || b < 0x20 || b >= 0x80) break;
        ++at_;
      }
      // Ordinary text is copied a run at a time; the byte that ended the run is handled below.
      if (out) out->append(s_.data() + run, at_ - run);
      if (at_ >= s_.size()) return Fail("a text that never ends");
      const unsigned char b = static_cast<unsigned char>(s_[at_]);
      if (b == '"') {
        ++at_;
        return true;
      }
      if (b < 0x20) return Fail("a control character inside a text");
      if (b >= 0x80) {
        const size_t n = Utf8Length(at_);
        if (n == 0) return Fail("a text that is not UTF-8");
        if (out) out->append(s_.data() + at_, n);
        at_ += n;
        continue;
      }
      // A backslash escape.
      if (++at_ >= s_.size()) return Fail("a text that never ends");
      const char e = s_[at_++];
      char plain = 0;
      switch (e) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t lo = 0;
            if (at_ + 1 >= s_.size() || s_[at_] != '\\' || s_[at_ + 1] != 'u')
              return Fail("half of a surrogate pair");
            at_ += 2;
            if (!Hex4(lo)) return false;
            if (lo < 0xDC00 || lo > 0xDFFF) return Fail("half of a surrogate pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            // A low half with no high half before it stands for no character.
            return Fail("half of a surrogate pair");
          }
          if (out) AppendUtf8(*out, cp);
          // Goes on with the outer loop, past the push_back that serves the one-character escapes.
          continue;
        }
        default:
          return Fail("an unknown escape in a text");
      }
      if (out) out->push_back(plain);
    }
  }

 private:
  bool Literal(std::string_view word, Kind kind, Value& v) {
    if (s_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    v.kind = kind;
    return true;
  }

  // Checks the form only; WholeInt works out the value. At least one character must remain, which
  // Skip has made sure of.
  bool ParseNumber() {
    const size_t from = at_;
    auto digits = [&] {
      const size_t d = at_;
      while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
      return at_ - d;
    };
    if (s_[at_] == '-') ++at_;
    // A leading zero stands alone: "012" ends after the 0, and the caller then fails on the 1
    // where it expects a separator.
    if (at_ < s_.size() && s_[at_] == '0') {
      ++at_;
    } else if (digits() == 0) {
      // Goes back so that the fault is reported at the minus sign rather than after it.
      at_ = from;
      return Fail("a number without digits");
    }
    if (at_ < s_.size() && s_[at_] == '.') {
      ++at_;
      if (digits() == 0) return Fail("a number without digits after its point");
    }
    if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
      ++at_;
      if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
      if (digits() == 0) return Fail("a number without digits in its exponent");
    }
    return true;
  }

  // Here depth is that of the array itself, and its elements are skipped with the same number. The
  // empty array needs its own test, since after a comma a value is required: "[1,]" is a fault.
  bool SkipArray(int depth) {
    ++at_;
    if (Eat(']')) return true;
    for (;;) {
      Value v;
      if (!Skip(depth, v)) return false;
      if (Eat(']')) return true;
      if (!Expect(',', "',' or ']'")) return false;
    }
  }

  bool SkipObject(int depth) {
    ++at_;
    if (Eat('}')) return true;
    for (;;) {
      // Tested on each round, so a comma before the closing brace is refused.
      if (!Peek('"')) return Fail("expected a member name");
      if (!ParseString(nullptr) || !Expect(':', "':'")) return false;
      Value v;
      if (!Skip(depth, v)) return false;
      if (Eat('}')) return true;
      if (!Expect(',', "',' or '}'")) return false;
    }
  }

  bool Hex4(uint32_t& out) {
    // Checked once up front, so the loop can read four characters without testing the end.
    if (at_ + 4 > s_.size()) return Fail("a short \\u escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = s_[at_++];
      out <<= 4;
      if (h >= '0' && h <= '9') out |= static_cast<uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f') out |= static_cast<uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') out |= static_cast<uint32_t>(h - 'A' + 10);
      else return Fail("a bad \\u escape");
    }
    return true;
  }

  // The length of the well-formed UTF-8 sequence at `i`, or 0.
  size_t Utf8Length(size_t i) const {
    // Reads as 0 past the end. That is no continuation byte, so a sequence cut off by the end of
    // the text comes out as malformed.
    const auto byte = [&](size_t k) { return k < s_.size() ? static_cast<unsigned char>(s_[k]) : 0u; };
    const unsigned b = byte(i);
    const auto cont = [&](size_t k) { return (byte(k) & 0xC0) == 0x80; };
    // Lead bytes 0xC0 and 0xC1 are left out because they could only spell characters that fit in
    // one byte.
    if (b >= 0xC2 && b <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
      const unsigned b1 = byte(i + 1);
      // After 0xE0 a low second byte would be an overlong form; after 0xED a high one would encode
      // a surrogate half.
      if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F)) return 0;
      return cont(i + 1) && cont(i + 2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
      const unsigned b1 = byte(i + 1);
      // The same overlong rule for four bytes, and the upper bound U+10FFFF.
      if ((b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 > 0x8F)) return 0;
      return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    }
    return 0;
  }

  // The lead byte carries the top bits and each later byte six more: 0xE9 becomes 0xC3 0xA9.
  static void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  std::string_view s_;
  size_t at_ = 0;
  std::string error_;
};

// A JSON number that is a whole number in int's range (3, -2, also 3.0 or 3e2).
std::optional<int> WholeInt(std::string_view raw) {
  // Integers are tried first. "3.0" and "3e2" stop short of the end and go on to the
  // floating-point attempt, while 3000000000 is read whole here and refused for its range.
  int64_t i = 0;
  const char* end = raw.data() + raw.size();
  if (auto [p, ec] = std::from_chars(raw.data(), end, i); ec == std::errc{} && p == end)
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()
               ? std::optional<int>(static_cast<int>(i))
               : std::nullopt;
  double d = 0;
  if (auto [p, ec] = std::from_chars(raw.data(), end, d); ec != std::errc{} || p != end) return std::nullopt;
  // The range is tested before the cast, because converting an out-of-range double to int is
  // undefined. 2.5 fails the comparison with its truncated value.
  if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() ||
      d > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(d);
}

}  // namespace

std::string ShortPrefix(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  // Cut before a UTF-8 continuation byte, so the prefix stays whole characters.
  size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  // With max 2 the four bytes of "aéb" would be cut inside the é, so the cut moves back to 1 and
  // gives "a... (4 bytes)". The size note comes on top of max.
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

LevelData::LevelData() {
  const std::optional<std::string> text = eng::Resources::LoadText("LevelData/section");
  if (!text) {
    strProblem = "it cannot be read";  // the loader logged why
    return;
  }
  Parse(*text, "LevelData/section");
}

LevelData::LevelData(std::string_view text, std::string_view source) { Parse(text, source); }

void LevelData::Parse(std::string_view text, std::string_view source) {
  ++nFilesParsed;
  const std::string src(source);
  // Drops the records read so far, so a file that breaks halfway yields no levels rather than the
  // first few.
  auto refuse = [&](const std::string& why) {
    m_vData.clear();
    strProblem = why;
    eng::Log(src + ": " + why + "; no levels loaded");
  };
  // Checked before the scan, so an oversized text costs no parsing.
  if (text.size() > kMaxLevelFileBytes) {
    refuse("holds " + std::to_string(text.size()) + " bytes, more than a level file may (" +
           std::to_string(kMaxLevelFileBytes >> 20) + " MB)");
    return;
  }
  Reader r(text);
  if (r.AtEnd()) {
    refuse("is empty");
    return;
  }
  if (!r.Peek('[')) {
    Reader::Value v;
    // Reading the value first tells broken JSON from a valid file of the wrong shape.
    if (!r.Skip(0, v)) refuse("not valid JSON (" + r.error() + ")");
    else refuse("expected an array of level records, not " + ShortPrefix(v.raw));
    return;
  }
  // Bad members are logged as they are met, but only once the whole file proved valid, so a
  // broken file gives one line.
  std::vector<std::string> notes;
  r.Eat('[');
  if (!r.Eat(']')) {
    for (;;) {
      // Taken before the record is added, so it is the record's own index. The reference on the
      // next line holds until the next emplace_back, which comes a round later.
      const size_t index = m_vData.size();
      LevelInfo& info = m_vData.emplace_back();
      const std::string where = src + ": record " + std::to_string(index);
      if (!r.Peek('{')) {
        Reader::Value v;
        // The breaks on a fault need no flag of their own: the reader keeps the error, and the
        // check after the loops refuses the file.
        if (!r.Skip(1, v)) break;
        // Kept as an empty record so that every later record keeps its index.
        notes.push_back(where + " is " + ShortPrefix(v.raw) + ", not an object; left empty");
      } else {
        r.Eat('{');
        // An empty object has no members to read and keeps the record's default values.
        bool more = !r.Eat('}');
        std::string key;
        while (more) {
          if (!r.Peek('"')) {
            r.Fail("expected a member name");
            break;
          }
          if (!r.ParseString(&key) || !r.Expect(':', "':'")) break;
          // Names must match exactly. For another name both pointers stay null and its value is
          // skipped without a note. If a member appears twice, the later one wins.
          int* number = key == "Level" ? &info.Level
                        : key == "Time" ? &info.Time
                        : key == "BlockCount" ? &info.BlockCount
                                              : nullptr;
          std::string* textField = key == "MovePath" ? &info.MovePath : key == "Tile" ? &info.Tile : nullptr;
          // A text member holding something else, such as a number, takes the other branch, which
          // skips the value and notes it.
          if (textField && r.Peek('"')) {
            if (!r.ParseString(textField)) break;
          } else {
            Reader::Value v;
            if (!r.Skip(2, v)) break;
            if (number) {
              if (const std::optional<int> n = v.kind == Reader::Kind::Number ? WholeInt(v.raw) : std::nullopt)
                *number = *n;
              else
                *number = 0, notes.push_back(where + ": \"" + key + "\" is " + ShortPrefix(v.raw) + ", not a whole number; using 0");
            } else if (textField) {
              // An earlier member of the same name may already have filled it.
              textField->clear();
              notes.push_back(where + ": \"" + key + "\" is " + ShortPrefix(v.raw) + ", not a text; using the empty text");
            }
          }
          if (r.Eat('}')) break;
          if (!r.Expect(',', "',' or '}'")) break;
        }
        // The member loop ends both at the closing brace and on a fault; this tells the two apart.
        if (!r.ok()) break;
      }
      if (r.Eat(']')) break;
      if (!r.Expect(',', "',' or ']'")) break;
    }
  }
  // Valid JSON is a single value, so anything but white space after the closing bracket refuses
  // the file.
  if (r.ok() && !r.AtEnd()) r.Fail("more text after the array");
  if (!r.ok()) {
    refuse("not valid JSON (" + r.error() + ")");
    return;
  }
  for (const std::string& n : notes) eng::Log(n);
  // Reached only by a file read to its end without a syntax fault; an empty array counts as
  // loaded, with no records.
  blLoaded = true;
}

// Takes the position in the file, from 0, not the record's Level member. With three records, 0 to
// 2 give a pointer and 3 gives null. The pointer refers into m_vData, so it is valid only while
// that vector stays unchanged.
const LevelInfo* LevelData::GetLevelInfo(int nIndex) const {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vData.size()) return nullptr;
  return &m_vData[static_cast<size_t>(nIndex)];
}

}  // namespace game
