// The session object: the facts about the running program and its case that belong to no
// case element (the case path and description, the slack buses, the build and version),
// answered through the field-access protocol.
#pragma once

#include <memory>
#include <string>

#include "objects/core/KsDocuments.h"

class TPowerSystem;

class TKsTavrinSession : public TKsSession {
  KS_CLASS(TKsTavrinSession, TKsSession)
 public:
  // The program's one case.
  TPowerSystem* thePS() const;
  // The folder of the current case file, with its trailing separator ("" without one).
  std::string getCasePath() const override;
  // The case file, then the open one-line files (none until one-line windows exist).
  TKsDocumentList& listOpenDocuments() override;
  // The case's description lines take the text, split at its line breaks; nothing without a case.
  void setCaseDescription(const std::string& description) override;
  // The description lines joined with line breaks ("" without a case).
  std::string getCaseDescription() const;
  // The slack text on several lines (location 0 with output, 1 without); other fields as
  // the base answers them.
  std::string GetMemoText(TSGFieldType field, std::int32_t location, int digits, int rod) const override;

 private:
  std::unique_ptr<TKsDocumentList> documents_;
};
