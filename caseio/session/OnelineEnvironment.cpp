// One-line window keys and environments.
#include "caseio/session/OnelineEnvironment.h"

#include <cmath>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/math/StreamCodecs.h"
#include "objects/core/KsRecordStream.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "platform/Streams.h"
#include "platform/UiServices.h"

namespace {
constexpr const char* kUnit = "OnelineEnvironment";
bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Below 105 the name is a short string of at most 64 characters in 65 bytes.
void WriteShortName(TKsRecordWriter& w, const std::string& name) {
  std::string bytes = EncodeText(name, AnsiCodePage());
  if (bytes.size() > 64) bytes.resize(64);
  w.WriteByte(static_cast<std::uint8_t>(bytes.size()));
  bytes.resize(64, '\0');
  w.Stream().WriteBuffer(bytes.data(), 64);
}
std::string ReadShortName(TKsRecordReader& r) {
  const std::uint8_t n = r.ReadByte();
  r.Require(64);
  std::string bytes(64, '\0');
  r.Stream().ReadBuffer(bytes.data(), 64);
  bytes.resize(n > 64 ? 64 : n);
  return DecodeText(bytes, AnsiCodePage());
}
}  // namespace

std::string BuildFormIdentityKey(const std::string& formType, const std::string& name, const std::string& text) {
  std::string safeName = name;
  for (char& c : safeName)
    if (!IsAsciiAlnum(c)) c = '_';
  return formType + "_" + safeName + "_" + Trim(UpperCase(ExtractFileName(text)));
}

void SplitFormIdentityKey(const std::string& key, std::string& prefix, std::string& name, std::string& text) {
  const std::size_t first = key.find('_');
  prefix = key.substr(0, first);
  name.clear();
  text.clear();
  if (first == std::string::npos) return;
  const std::size_t second = key.find('_', first + 1);
  name = key.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (second != std::string::npos) text = key.substr(second + 1, 256);
}

void TOnelineEnvironment::Store(TKsRecordWriter& w, std::int32_t version) const {
  const std::string name = ExtractFileName(onelinename);
  if (version < 105) {
    WriteShortName(w, name);
  } else {
    if (version < 196)
      WriteStringToStream(w.Stream(), name, false);
    else
      WriteUTF8RawToStream(w.Stream(), name);
    w.WriteByte(Maximized ? 1 : 0);
  }
  w.WriteSingle(perwidth);
  w.WriteSingle(perheight);
  w.WriteSingle(perleft);
  w.WriteSingle(pertop);
  // A 3D view is marked by a negative zoom.
  w.WriteSingle(DisplayIn3D == 1 ? -std::fabs(zoom) : zoom);
  if (DisplayIn3D == 1) {
    w.WriteByte(DisplayIn3D);
    for (double v : {xobspos, yobspos, zobspos, XYAngle, ZAngle}) w.WriteDouble(v);
  }
  if (version < 105 && zoom != 0) {
    w.WriteSingle(static_cast<float>(zoomXLeft + 50 / zoom));
    w.WriteSingle(static_cast<float>(zoomYTop / 0.75 - 50 / zoom));
  } else {
    w.WriteSingle(zoomXLeft);
    w.WriteSingle(zoomYTop);
  }
}

void TOnelineEnvironment::Load(TKsRecordReader& r, std::int32_t version) {
  if (version < 105) {
    onelinename = ReadShortName(r);
  } else {
    onelinename = ExtractFileName(version < 196 ? r.ReadString() : r.ReadUTF8String());
    Maximized = (r.ReadByte() & 1) != 0;
  }
  perwidth = r.ReadSingle();
  perheight = r.ReadSingle();
  perleft = r.ReadSingle();
  pertop = r.ReadSingle();
  zoom = r.ReadSingle();
  if (zoom < 0) {
    DisplayIn3D = r.ReadByte();
    xobspos = r.ReadDouble();
    yobspos = r.ReadDouble();
    zobspos = r.ReadDouble();
    XYAngle = r.ReadDouble();
    ZAngle = r.ReadDouble();
  }
  zoom = std::fabs(zoom);
  zoomXLeft = r.ReadSingle();
  zoomYTop = r.ReadSingle();
  // An old corner: the conversion back needs a zoom (none leaves the values as read).
  if (version < 105 && zoom != 0) {
    zoomXLeft -= 50 / zoom;
    zoomYTop = (zoomYTop + 50 / zoom) * 0.75f;
  }
}

std::vector<TOnelineEnvironment>& OnelineEnvironmentList() {
  static std::vector<TOnelineEnvironment> list;
  return list;
}
void FreeOnelineEnvironmentList() { OnelineEnvironmentList().clear(); }
std::int16_t CountOnelineEnvironments() {
  const std::size_t n = OnelineEnvironmentList().size();
  return static_cast<std::int16_t>(n > 32767 ? 32767 : n);
}

void StoreOnelineEnvironments(TKsRecordWriter& w, std::int32_t version) {
  const std::int16_t n = CountOnelineEnvironments();
  w.WriteWord(static_cast<std::uint16_t>(n));
  for (std::int16_t i = 0; i < n; ++i) OnelineEnvironmentList()[static_cast<std::size_t>(i)].Store(w, version);
}

void LoadOnelineEnvironments(TKsRecordReader& r, std::int32_t version) {
  const auto n = static_cast<std::int16_t>(r.ReadWord());
  if (n <= 0) return;
  r.Require(static_cast<std::int64_t>(n) * 25);
  std::vector<TOnelineEnvironment> read(static_cast<std::size_t>(n));
  for (TOnelineEnvironment& e : read) e.Load(r, version);
  OnelineEnvironmentList() = std::move(read);
}

std::uint16_t& OnelineDisplayMode() {
  static std::uint16_t mode = 10;
  return mode;
}
std::int32_t& NewOnelineCounter() {
  static std::int32_t counter = 0;
  return counter;
}
std::string& SupportContactAddress() {
  static std::string address;
  return address;
}

void ShowUnrecognizedFormatMessage(const std::string& fileName) {
  const std::string key = "KsT_Msg_UnrecognizedformatinfileMostlikelythisfilewascreat";
  ShowMessageDialog(GetMSGCaption(kUnit, key + ":1") + fileName + GetMSGCaption(kUnit, key + ":2") +
                        GetMSGCaption(kUnit, key + ":3") + SupportContactAddress() + GetMSGCaption(kUnit, key + ":4"),
                    mtInformation, mbOK, 0, mrOk, true);
}
