#include "caseio/session/KsTavrinSession.h"

#include <filesystem>

#include "caseio/ksb/FileIO.h"
#include "caseio/session/CaseAccessors.h"
#include "caseio/session/CaseSession.h"
#include "foundation/text/BuildInfo.h"
#include "objects/core/KsFieldTable.h"
#include "platform/ProgramVersion.h"

namespace {

using TItem = TKsTavrinSession;

std::string SlackText(const TItem& s, std::int32_t location) {
  std::string text;
  GetSystemSlackText(text, s.thePS(), true, location == 0);
  return text;
}
std::string CasePathOf(const TItem& s) { return s.getCasePath(); }
std::string DescriptionOf(const TItem& s) { return s.getCaseDescription(); }
void SetDescriptionOf(TItem& s, const std::string& text) { s.setCaseDescription(text); }
std::string BuildDateOf(const TItem&) { return GetBuildDateText(); }
std::string VersionOf(const TItem&) { return ProgramVersionText(); }

constexpr TKsFieldRow kRows[] = {
    KsProperty<&SlackText>(ksfield::BusSlack, "BusSlack").Locations(2),
    KsProperty<&CasePathOf>(ksfield::ksDocLocalPath, "ksDocLocalPath"),
    KsProperty<&DescriptionOf, &SetDescriptionOf>(ksfield::CaseDescription, "CaseDescription").Auth(1000),
    KsProperty<&BuildDateOf>(ksfield::EXEBuildDate, "EXEBuildDate"),
    KsProperty<&VersionOf>(ksfield::Version, "Version"),
};

}  // namespace

KS_CLASS_IMPL(TKsTavrinSession, .Name = "KestromSession", .PrettyName = "Kestrom Session",
              .Path = "Session Information", .Fields = kRows)

TPowerSystem* TKsTavrinSession::thePS() const { return GetMainPowerSystem(); }

std::string TKsTavrinSession::getCasePath() const {
  const std::string& name = GetCurrentCaseFileName();
  const std::filesystem::path folder = std::filesystem::path(name).parent_path();
  return folder.empty() ? std::string() : (folder / "").string();
}

TKsDocumentList& TKsTavrinSession::listOpenDocuments() {
  documents_ = std::make_unique<TKsDocumentList>();
  documents_->addDocument(KsKSB, GetCurrentCaseFileName());
  return *documents_;
}

void TKsTavrinSession::setCaseDescription(const std::string& description) {
  TKsCaseFileData* data = GetMainCaseFileData();
  if (!thePS() || !data) return;
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < description.size(); ++i) {
    const char ch = description[i];
    if (ch == '\r' || ch == '\n') {
      lines.push_back(line);
      line.clear();
      if (ch == '\r' && i + 1 < description.size() && description[i + 1] == '\n') ++i;
    } else {
      line += ch;
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  data->CaseDescription = std::move(lines);
  data->lvCaseDescription = static_cast<std::int32_t>(data->CaseDescription.size());
}

std::string TKsTavrinSession::getCaseDescription() const {
  const TKsCaseFileData* data = GetMainCaseFileData();
  if (!thePS() || !data) return {};
  std::string text;
  for (std::size_t i = 0; i < data->CaseDescription.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += data->CaseDescription[i];
  }
  return text;
}

std::string TKsTavrinSession::GetMemoText(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  if (field != ksfield::BusSlack) return TKsSession::GetMemoText(field, location, digits, rod);
  std::string text;
  GetSystemSlackText(text, thePS(), false, location == 0);
  return text;
}
