// Small services of the case for displays, reports and files: captions of the value kind
// and short-circuit output, the money symbol, the DC lines' copies of bus numbers, record
// ordering after bulk changes, the modification time, the web-document file, and the
// bookkeeping of owners and contingency results.
#include <array>

#include "case/base/OwnerObject.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Substation.h"
#include "case/hvdc/DCLine.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/files/FileClassUnit.h"
#include "foundation/numtext/DateParts.h"
#include "foundation/numtext/DateTimeText.h"
#include "foundation/numtext/NumberParse.h"
#include "case/branches/CaseInformation.h"
#include "platform/FileUtils.h"
#include "platform/Locale.h"
#include "platform/StrUtils.h"

std::string TPowerSystem::OutputTypeString() const {
  static constexpr std::array<const char*, 5> kKeys = {
      "KsT_BMC_OutputString", "KsT_BMC_OutputString:1", "KsT_BMC_OutputString:2",
      "KsT_BMC_OutputString:3", "KsT_BMC_OutputString:4"};
  const auto kind = static_cast<std::size_t>(OutputType());
  if (kind >= kKeys.size()) return {};
  std::string text = GetBMCCaption("PwrSys", kKeys[kind]);
  if ((OutputType() == otDiff || OutputType() == otChange) && DifferenceCaseShowsPresentAndBase)
    text += " (Present|Base)";
  return text;
}

std::string TPowerSystem::ShortCircuitOutputString() const {
  static constexpr std::array<const char*, 5> kKeys = {
      "KsT_BMC_ShortCircuitOutputString", "KsT_BMC_ShortCircuitOutputString:1",
      "KsT_BMC_ShortCircuitOutputString:2", "KsT_BMC_ShortCircuitOutputString:3",
      "KsT_BMC_ShortCircuitOutputString:4"};
  if (ShortCircuitOutput >= kKeys.size()) return {};
  return GetBMCCaption("PwrSys", kKeys[ShortCircuitOutput]);
}

bool TPowerSystem::ShortCircuitResultsAvailable() const { return false; }

std::string TPowerSystem::MonSym(const std::string& prefix, const std::string& suffix) {
  return prefix + UserFormatSettings().CurrencyString + suffix;
}

void TPowerSystem::RefreshBusNumbers() {
  for (std::int32_t p = 1; p <= lvdc(); ++p) {
    TDCLine* line = DC(p);
    if (line->BusRIC) line->RIC = line->BusRIC->fnum;
    if (line->BusIIC) line->IIC = line->BusIIC->fnum;
    if (TTRLine* xf = line->RControlXF) {
      if (xf->pfbs) line->RIF = xf->pfbs->fnum;
      if (xf->ptbs) line->RIT = xf->ptbs->fnum;
    }
    if (TTRLine* xf = line->IControlXF) {
      if (xf->pfbs) line->IIF = xf->pfbs->fnum;
      if (xf->ptbs) line->IIT = xf->ptbs->fnum;
    }
  }
}

void TPowerSystem::OrderCaseRecords() {
  OrderBuses();
  OrderGens();
  SortAreasByNumber();
  SortZonesByNumber();
  if (SubStations) SubStations->SortByNum();
  BuildConnect();
  OrderLines(true, true);
}

void TPowerSystem::SetTimeModified() { TimeModified = detail::PartsToDateTime(detail::NowParts()); }

// The display-only options of the environment are not reachable from the case yet: the
// case is never display-only until they are.
bool TPowerSystem::DoDisplayOnly() const { return false; }

void TPowerSystem::SaveWebDocs(const std::string& fileName) {
  std::erase_if(WebDocs, [](const TWebDocs& d) {
    return Trim(d.LocalPath).empty() && Trim(d.WebAddress).empty();
  });
  TTextFileStream file(fileName, 4096, tftANSI);
  file.Rewrite();
  for (const TWebDocs& d : WebDocs)
    file.WriteLn("LOCAL=" + Trim(d.LocalPath) + ";" + "URL=" + Trim(d.WebAddress) + ";" +
                 (d.DataType != 0 ? "TYPE=BINARY;" : "TYPE=ASCII;") +
                 (d.Upload == "Y" ? "UPLOAD=YES;" : "UPLOAD=NO;"));
  file.Flush();
}

namespace {
// The text between the first "=" and the first ";" of what remains; what remains then
// starts after that ";" (empty when there is none).
std::string NextValue(std::string& rest) {
  const std::size_t eq = rest.find('=');
  const std::size_t semi = rest.find(';');
  std::string value;
  if (eq != std::string::npos && semi != std::string::npos && eq < semi)
    value = rest.substr(eq + 1, semi - eq - 1);
  rest = semi == std::string::npos ? std::string() : rest.substr(semi + 1);
  return value;
}
}  // namespace

void TPowerSystem::LoadWebDocs(const std::string& fileName) {
  if (!FileExists(fileName)) return;
  TTextFileStream file(fileName, 4096, tftANSI);
  file.Reset();
  std::vector<TWebDocs> docs;
  while (!file.Eof()) {
    std::string rest = file.ReadLn();
    bool complete = true;
    for (const char* key : {"LOCAL=", "URL=", "TYPE=", "UPLOAD="})
      complete = complete && rest.find(key) != std::string::npos;
    if (!complete) continue;
    TWebDocs d;
    d.LocalPath = NextValue(rest);
    d.WebAddress = NextValue(rest);
    d.DataType = UpperCase(NextValue(rest)) == "ASCII" ? 0 : 1;
    const std::string upload = NextValue(rest);
    d.Upload = upload.substr(0, 1);
    docs.push_back(std::move(d));
  }
  WebDocs = std::move(docs);
}

bool TPowerSystem::DeleteOwner(TOwnerObject* owner) {
  if (TOwnersList* owners = TOwnersList::OfCase(this)) owners->RemoveOwnerFromList(owner);
  return true;
}

void TPowerSystem::CTGSetLimitViolAndCTGPosIn() {}
void TPowerSystem::CTGRelinkPointersOnKsBLoad() {}
void TPowerSystem::ContingencyObjectViolListSort() {}

void TPowerSystem::WriteCaseTitles(IKsAuxLineWriter& out, const std::string& caseFileName) const {
  std::string title = "Kestrom Tavrin";
  title.resize(23, ' ');
  out.WriteLine(title + FormatDateTime("ddd mmm dd, yyyy  t", NowInSeconds() / 86400) + "  Case: " + caseFileName);
  const auto* info = KsDynCast<TKsCaseInformation>(KsCaseInformation.get());
  if (const std::vector<std::string>* header = info ? info->CaseHeader() : nullptr)
    for (const std::string& line : *header) out.WriteLine(line);
}
