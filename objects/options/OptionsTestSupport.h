// Shared pieces of the option-set tests: a line source over a list of lines, and one table
// of field writes checked against the texts the set then shows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/options/ApplicationOptions.h"

class TTestLines : public IKsAuxLineReader {
 public:
  explicit TTestLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool ReadNextNonCommentLine(std::string& line) override {
    while (next_ < lines_.size()) {
      line = lines_[next_++];
      if (line.rfind("//", 0) != 0) return true;
    }
    return false;
  }
  std::size_t Consumed() const { return next_; }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// A write of a text into a field and what the field shows afterwards (trimmed, width 0 and
// the given decimals).
struct TOptionWriteCase {
  TSGFieldType field;
  std::int32_t location;
  const char* text;
  bool accepted;
  const char* shown;
  int decimals = 4;
};

inline std::string TrimmedField(const TKsObject& obj, TSGFieldType field, std::int32_t location, int decimals) {
  std::string s = obj.SGGetFieldObj(field, location, 0, decimals);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

inline void CheckOptionWrites(TKsObject& obj, const std::vector<TOptionWriteCase>& cases) {
  for (const TOptionWriteCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + ":" + std::to_string(c.location) + " <- \"" + c.text + "\"");
    EXPECT_EQ(obj.PutData(c.field, c.text, "", c.location), c.accepted);
    EXPECT_EQ(TrimmedField(obj, c.field, c.location, c.decimals), c.shown);
  }
}

// A setter's refusal sentence (empty when the value was accepted).
template <class P, class V>
std::string Refusal(bool (*setter)(P, std::string&), V value) {
  std::string msg;
  return setter(value, msg) ? std::string() : msg;
}
