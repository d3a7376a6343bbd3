#include "objects/criteria/StringMapping.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/SysUtils.h"

namespace {
// Generous for any sensible status or type pattern; a backtracking bomb stops here.
constexpr std::uint32_t kMatchLimit = 1'000'000;
constexpr std::uint32_t kDepthLimit = 10'000;

pcre2_match_context* LimitedMatchContext() {
  static pcre2_match_context* context = [] {
    pcre2_match_context* c = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(c, kMatchLimit);
    pcre2_set_depth_limit(c, kDepthLimit);
    return c;
  }();
  return context;
}

// Items of a ";"-delimited text: a double quote encloses an item ("" inside is one quote).
std::vector<std::string> SplitStrict(const std::string& text) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  std::string cur;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cur += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cur += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      items.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  items.push_back(cur);
  return items;
}

std::string QuoteItem(const std::string& item) {
  if (item.find_first_of(";\"") == std::string::npos) return item;
  std::string out = "\"";
  for (char c : item) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}
}  // namespace

// ---------------------------------------------------------------------------------------
TKsLimitedRegex::TKsLimitedRegex(std::string pattern) : pattern_(std::move(pattern)) {}

TKsLimitedRegex::~TKsLimitedRegex() {
  pcre2_match_data_free(static_cast<pcre2_match_data*>(match_));
  pcre2_code_free(static_cast<pcre2_code*>(code_));
}

void TKsLimitedRegex::Compile() const {
  if (tried_) return;
  tried_ = true;
  int err = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(),
                                   PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &err, &offset, nullptr);
  if (code == nullptr) {
    PCRE2_UCHAR buffer[256];
    pcre2_get_error_message(err, buffer, sizeof buffer);
    error_ = reinterpret_cast<const char*>(buffer);
    return;
  }
  code_ = code;
  match_ = pcre2_match_data_create_from_pattern(code, nullptr);
}

bool TKsLimitedRegex::Matches(const std::string& text) const {
  Compile();
  if (code_ == nullptr) return false;
  const int rc = pcre2_match(static_cast<pcre2_code*>(code_), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                             0, 0, static_cast<pcre2_match_data*>(match_), LimitedMatchContext());
  return rc >= 0;
}

std::string TKsLimitedRegex::CompileError() const {
  Compile();
  return error_;
}

// ---------------------------------------------------------------------------------------
KS_CLASS_IMPL(TStringMappingBase, .Name = "StringMappingBase")

TStringMappingBase::~TStringMappingBase() = default;

void TStringMappingBase::AddMapping(const std::string& Regex, const std::string& MapsTo) {
  FRegexes.push_back(std::make_unique<TKsLimitedRegex>(Regex));
  FMappings.push_back(MapsTo);
}

void TStringMappingBase::RemoveMapping(int index) {
  if (index < 0 || index >= MappingCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  FRegexes.erase(FRegexes.begin() + index);
  FMappings.erase(FMappings.begin() + index);
}

void TStringMappingBase::MappingByIndex(int index, std::string& Regex, std::string& MapsTo) const {
  Regex.clear();
  MapsTo.clear();
  if (index < 0 || index >= MappingCount()) return;
  Regex = FRegexes[static_cast<std::size_t>(index)]->Pattern();
  MapsTo = FMappings[static_cast<std::size_t>(index)];
}

void TStringMappingBase::SetMappingByIndex(int index, const std::string& Regex, const std::string& MapsTo) {
  if (index < 0 || index >= MappingCount()) return;
  if (FRegexes[static_cast<std::size_t>(index)]->Pattern() != Regex)
    FRegexes[static_cast<std::size_t>(index)] = std::make_unique<TKsLimitedRegex>(Regex);
  FMappings[static_cast<std::size_t>(index)] = MapsTo;
}

std::string TStringMappingBase::GetMapping(const std::string& text) const {
  for (std::size_t i = 0; i < FRegexes.size(); ++i)
    if (FRegexes[i]->Matches(text)) return FMappings[i];
  return {};
}

void TStringMappingBase::EnsureMappingsAreAllowed() {
  for (std::string& m : FMappings) m = MakeMappingAllowed(m);
}

void TStringMappingBase::ClearAll() {
  FRegexes.clear();
  FMappings.clear();
}

std::string TStringMappingBase::GetRegExeMappingsAsString() const {
  std::string out;
  for (std::size_t i = 0; i < FRegexes.size(); ++i) {
    if (i > 0) out += ';';
    out += QuoteItem(FRegexes[i]->Pattern()) + ";" + QuoteItem(FMappings[i]);
  }
  return out;
}

void TStringMappingBase::SetRegExeMappingsAsString(const std::string& text) {
  const std::vector<std::string> items = SplitStrict(text);
  const int pairs = static_cast<int>(items.size() / 2);
  while (MappingCount() > pairs) RemoveMapping(MappingCount() - 1);
  while (MappingCount() < pairs) AddMapping("", "");
  for (int i = 0; i < pairs; ++i)
    SetMappingByIndex(i, items[static_cast<std::size_t>(2 * i)], items[static_cast<std::size_t>(2 * i + 1)]);
}
