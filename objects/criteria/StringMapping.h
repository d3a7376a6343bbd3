// String mappings: free text turned into one of a few values by an ordered list of regular
// expressions; the first expression that matches gives the value.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

// One user-written regular expression (PCRE2, default options), compiled on first use and
// matched with match and depth limits, so that a pathological pattern cannot hang the program.
class TKsLimitedRegex {
 public:
  explicit TKsLimitedRegex(std::string pattern);
  ~TKsLimitedRegex();
  TKsLimitedRegex(const TKsLimitedRegex&) = delete;
  TKsLimitedRegex& operator=(const TKsLimitedRegex&) = delete;

  const std::string& Pattern() const { return pattern_; }
  // True when the expression matches anywhere in the UTF-8 text. A pattern that does not
  // compile, and a match that runs into a limit, match nothing.
  bool Matches(const std::string& text) const;
  // The compiler's message when the pattern does not compile; empty otherwise.
  std::string CompileError() const;

 private:
  void Compile() const;
  std::string pattern_;
  mutable void* code_ = nullptr;   // pcre2_code*
  mutable void* match_ = nullptr;  // pcre2_match_data*
  mutable bool tried_ = false;
  mutable std::string error_;
};

class TStringMappingBase : public TKsObject {
  KS_CLASS(TStringMappingBase, TKsObject)
 public:
  TStringMappingBase() = default;
  ~TStringMappingBase() override;

  void AddMapping(const std::string& Regex, const std::string& MapsTo);
  void RemoveMapping(int index);
  int MappingCount() const { return static_cast<int>(FRegexes.size()); }
  void MappingByIndex(int index, std::string& Regex, std::string& MapsTo) const;
  void SetMappingByIndex(int index, const std::string& Regex, const std::string& MapsTo);
  std::string GetMapping(const std::string& text) const;
  void EnsureMappingsAreAllowed();
  void ClearAll();
  std::string GetRegExeMappingsAsString() const;
  void SetRegExeMappingsAsString(const std::string& text);

  virtual std::string MakeMappingAllowed(const std::string& value) const { return value; }
  virtual std::string MappedValueHeading() const { return "Mapped Value"; }
  virtual std::string RegularExpressionHeading() const { return "Regular Expression"; }
  virtual void ListAllowedMappings(std::vector<std::string>& /*list*/) const {}

 private:
  std::vector<std::unique_ptr<TKsLimitedRegex>> FRegexes;
  std::vector<std::string> FMappings;
};
