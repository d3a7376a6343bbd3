// The statement grammar of auxiliary files: SCRIPT statements (keyword, argument list, ";"),
// the argument lists that DATA headers share, quoted strings and bracket lists. The parser
// works on a "current text" and pulls further lines from a line source when a construct runs
// past the end of it; without a source, running out of text is an error. It never interprets
// arguments: each is handed on as the raw text between its delimiters.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObjectServices.h"

// Lines of an auxiliary file (or of a text given in memory). ReadSubObjects of the object
// classes reads SUBDATA blocks through the IKsAuxLineReader side.
class TAuxLineSource : public IKsAuxLineReader {
 public:
  virtual ~TAuxLineSource() = default;
  // The next raw line; false at the end.
  virtual bool ReadRawLine(std::string& line) = 0;
  virtual bool AtEnd() = 0;
  // The next line that is not a comment (empty, or "//" first), trimmed; false at the end.
  bool ReadNextNonCommentLine(std::string& line) override;
};

// Lines held in memory (a typed script, a string handed in by automation).
class TAuxStringsLineSource final : public TAuxLineSource {
 public:
  explicit TAuxStringsLineSource(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  // The text cut at its line breaks (CR LF, LF or CR).
  static std::unique_ptr<TAuxStringsLineSource> FromText(const std::string& text);
  bool ReadRawLine(std::string& line) override;
  bool AtEnd() override { return next_ >= lines_.size(); }
  // Back to the first line.
  void Rewind() { next_ = 0; }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// True when the trimmed line is empty or begins with "//".
bool AuxLineIsComment(const std::string& line);

// Appends the next non-comment line, trimmed, to text with one blank between; false at the
// end or without a source. The text keeps its characters, so positions stay valid.
bool ReadNextNonCommentLine(TAuxLineSource* source, std::string& text);

// The character classes of the grammar.
bool IsAuxIdentifierChar(char c);  // A-Z a-z 0-9 _
bool IsAuxValueChar(char c);       // identifier characters and + - .

// Positions are 0-based byte positions in the text. Every routine answers false with the
// error text set (caption texts of the unit "AuxFileCustomDefs"); none throws.
//
// One statement. On success with a statement, text is what follows its ";"; at a "}" that
// stands where a statement would begin, scriptEnd is set and text is left as it is.
bool ParseScriptStatement(TAuxLineSource* source, std::string& text, std::string& keyword,
                          std::vector<std::string>& arguments, std::string& errorText, bool& scriptEnd,
                          std::string& statementText);
// An argument list; text starts just after "(". The raw arguments are appended and text
// becomes what follows ")".
bool ParseStatementArguments(TAuxLineSource* source, std::string& text, std::vector<std::string>& arguments,
                             std::string& errorText, bool colonAllowed);
// pos stands on the opening double quote; on success on the closing one.
bool ParseQuotedString(TAuxLineSource* source, std::string& text, std::size_t& pos, std::string& errorText);
// pos stands on "["; on success on the "]".
bool ParseBracketList(TAuxLineSource* source, std::string& text, std::size_t& pos, std::string& errorText,
                      bool colonAllowed);
// Skips blanks and "//" comments (reading on) up to the expected character; pos is where it
// stands.
bool ExpectCharacter(TAuxLineSource* source, std::string& text, std::size_t& pos, std::string& errorText,
                     char expected);

// The optional section name of a SCRIPT header (ended by "{") or of a DATA header (ended by
// "("); text becomes what follows the ending character. Errors are plain English texts.
enum class TAuxSectionHeaderKind { Script, Data };
bool ParseSectionHeaderName(TAuxLineSource* source, std::string& text, std::string& name, std::string& errorText,
                            TAuxSectionHeaderKind kind);
