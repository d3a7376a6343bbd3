#include "caseio/ksb/FileIOFuncts.h"

#include <algorithm>

#include "caseio/protection/KsCaseComments.h"
#include "caseio/protection/UserNameAndPWUnit.h"
#include "foundation/math/StreamCodecs.h"
#include "foundation/text/BuildInfo.h"
#include "objects/core/KsRecordStream.h"
#include "platform/CodePages.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"
#include "ui/core/VersionText.h"

TKsbHeader::TKsbHeader() = default;
TKsbHeader::~TKsbHeader() = default;
TKsbHeader::TKsbHeader(TKsbHeader&&) noexcept = default;
TKsbHeader& TKsbHeader::operator=(TKsbHeader&&) noexcept = default;

std::string KsbVersionName(std::int32_t v) {
  struct Range {
    std::int32_t from, to;
    const char* name;
  };
  static constexpr Range kNames[] = {
      {1, 7, "4.0 or before"}, {8, 8, "4.1 beta"},    {9, 9, "4.1"},          {10, 10, "5.0 beta"},
      {11, 11, "5.0"},         {12, 25, "6.0 beta"},   {26, 26, "6.0a"},       {27, 28, "6.1 beta"},
      {29, 36, "7.0 beta"},    {37, 37, "7.0"},        {38, 41, "8.0 beta"},   {42, 42, "8.0"},
      {43, 60, "9.0 Beta"},    {61, 61, "9.0"},        {62, 102, "10.0 Beta"}, {103, 103, "10.0"},
      {104, 133, "11.0 BETA"}, {134, 134, "11.0"},     {135, 164, "12.0 BETA"}, {165, 165, "12.0"},
      {166, 180, "13 BETA"},   {181, 181, "12_GSO"},   {182, 195, "13 BETA"},  {196, 196, "13"},
      {197, 229, "14 BETA"},   {230, 230, "14"},       {231, 261, "15 BETA"},  {262, 262, "15"},
      {263, 304, "16 BETA"},   {305, 305, "16"},       {306, 337, "17 BETA"},  {338, 338, "17"},
      {339, 367, "18 BETA"},   {368, 368, "18"},       {369, 424, "19 BETA"},  {425, 425, "19"},
      {426, 482, "20 BETA"},   {483, 483, "20"},
  };
  for (const Range& r : kNames)
    if (v >= r.from && v <= r.to) return r.name;
  return "21 BETA";
}

std::int32_t FileIOErrorOfMagic(std::int32_t magic) {
  switch (magic) {
    case kKsbMagic: return fioOK;
    case 16000: return fioMagic16000;
    case 17000: return fioMagic17000;
    case 18000: return fioMagic18000;
    default: return fioNotCaseFile;
  }
}

std::int32_t KsbVersionToWrite(std::int32_t requested) {
  return (requested >= 1 && requested < kKsbCurrentVersion) ? requested : kKsbCurrentVersion;
}

void WriteShortString(TStream& s, const std::string& text, int n) {
  std::string bytes = EncodeText(text, AnsiCodePage());
  if (static_cast<int>(bytes.size()) > n) bytes.resize(static_cast<std::size_t>(n));
  std::vector<std::uint8_t> field(static_cast<std::size_t>(n) + 1, 0);
  field[0] = static_cast<std::uint8_t>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), field.begin() + 1);
  s.WriteBuffer(field.data(), static_cast<std::int64_t>(field.size()));
}

std::string ReadShortString(TKsRecordReader& r, int n) {
  r.Require(n + 1);
  std::vector<std::uint8_t> field(static_cast<std::size_t>(n) + 1);
  r.Stream().ReadBuffer(field.data(), n + 1);
  const std::size_t len = std::min<std::size_t>(field[0], static_cast<std::size_t>(n));
  return DecodeText(field.data() + 1, len, AnsiCodePage());
}

std::string KsbReleaseText() { return GetVersionText() + " " + GetBuildDateText(); }

void PeekBinaryCaseHeader(TStream& s, TKsbHeader& h, TUserNameAndPW* protection,
                          std::vector<std::string>* description) {
  TKsRecordReader first(s, 0);
  h.Magic = first.ReadInteger();
  h.ValidationErrors = first.ReadInteger();
  h.Version = first.ReadInteger();
  TKsRecordReader r(s, h.Version);
  if (h.Version == 455 || h.Version == 456) (void)r.ReadString();
  const std::uint8_t form = UserProtectionBlockForm(h.Version, h.Magic);
  if (protection)
    protection->ReadInfo(s, form);
  else
    TUserNameAndPW::ClassReadInfo(s, form);
  h.Comments.reset();
  if (h.Version >= 260) h.Comments = TKsCaseCommentList::Load(s, h.Version);
  const bool asStrings = h.Version >= 176;
  h.DescriptionCount = r.ReadCount32(asStrings ? (r.UsesUTF8Strings() ? 4 : 2) : 81);
  for (std::int32_t i = 0; i < h.DescriptionCount; ++i) {
    std::string line = asStrings ? r.ReadString() : ReadShortString(r, 80);
    if (description) description->push_back(std::move(line));
  }
}

std::unique_ptr<TMemoryStream> LoadKsbFile(const std::string& fileName) {
  auto m = std::make_unique<TMemoryStream>();
  m->LoadFromFile(fileName);
  m->SetPosition(0);
  return m;
}

bool ReadBinaryCaseHeaderLines(const std::string& fileName, std::vector<std::string>& list) {
  try {
    auto s = LoadKsbFile(fileName);
    TKsbHeader h;
    PeekBinaryCaseHeader(*s, h, nullptr, &list);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::int32_t RemapLimitSetNumber(std::int32_t stored, const std::vector<std::int32_t>& casePositions) {
  const std::int64_t magnitude = stored < 0 ? -static_cast<std::int64_t>(stored) : stored;
  const std::int64_t k = stored == 0 ? 1 : magnitude - 1;
  const std::int32_t renumbered =
      k < static_cast<std::int64_t>(casePositions.size()) ? casePositions[static_cast<std::size_t>(k)] + 1 : 1;
  return stored < 0 ? -renumbered : renumbered;
}
