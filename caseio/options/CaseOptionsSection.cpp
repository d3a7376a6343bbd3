// The case options section: framing, value encodings, skip ranges and the rules of the tags
// that are more than a stored value. The tags themselves are the table of CaseOptionTags.cpp.
#include "caseio/options/CaseOptionsSection.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "caseio/options/CaseOptionTagTable.h"
#include "case/container/PowerSystem.h"
#include "foundation/math/StreamCodecs.h"
#include "foundation/text/BuildInfo.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/EnvironmentOptions.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "platform/Streams.h"
#include "platform/UiServices.h"

namespace ks_caseoptions {

std::int64_t ToInt64(double v) {
  if (!std::isfinite(v)) return 0;
  if (v >= 9.2e18) return INT64_MAX;
  if (v <= -9.2e18) return INT64_MIN;
  return static_cast<std::int64_t>(v);
}

double TValue::Number() const { return Num; }

TValue Get(const TRef& ref) {
  TValue v;
  switch (ref.Kind) {
    case S::None: break;
    case S::Bool: v.Num = *static_cast<bool*>(ref.P) ? 1 : 0; break;
    case S::U8: v.Num = *static_cast<std::uint8_t*>(ref.P); break;
    case S::Char: v.Num = static_cast<std::uint8_t>(*static_cast<char*>(ref.P)); break;
    case S::I16: v.Num = *static_cast<std::int16_t*>(ref.P); break;
    case S::U16: v.Num = *static_cast<std::uint16_t*>(ref.P); break;
    case S::I32: v.Num = *static_cast<std::int32_t*>(ref.P); break;
    case S::U32: v.Num = *static_cast<std::uint32_t*>(ref.P); break;
    case S::F32: v.Num = *static_cast<float*>(ref.P); break;
    case S::F64: v.Num = *static_cast<double*>(ref.P); break;
    case S::Str: v.Text = *static_cast<std::string*>(ref.P); break;
  }
  return v;
}

void Put(const TRef& ref, const TValue& v) {
  const std::int64_t i = ToInt64(v.Num);
  const double d = std::isfinite(v.Num) ? v.Num : 0.0;
  switch (ref.Kind) {
    case S::None: break;
    case S::Bool: *static_cast<bool*>(ref.P) = i != 0; break;
    // A byte or a wider value read for a narrow option keeps its low bits.
    case S::U8: *static_cast<std::uint8_t*>(ref.P) = static_cast<std::uint8_t>(i & 0xFF); break;
    case S::Char: *static_cast<char*>(ref.P) = static_cast<char>(i & 0xFF); break;
    case S::I16: *static_cast<std::int16_t*>(ref.P) = static_cast<std::int16_t>(i & 0xFFFF); break;
    case S::U16: *static_cast<std::uint16_t*>(ref.P) = static_cast<std::uint16_t>(i & 0xFFFF); break;
    case S::I32: *static_cast<std::int32_t*>(ref.P) = static_cast<std::int32_t>(i & 0xFFFFFFFF); break;
    case S::U32: *static_cast<std::uint32_t*>(ref.P) = static_cast<std::uint32_t>(i & 0xFFFFFFFF); break;
    case S::F32:
      *static_cast<float*>(ref.P) = std::fabs(d) <= 3.4e38 ? static_cast<float>(d) : 0.0f;
      break;
    case S::F64: *static_cast<double*>(ref.P) = d; break;
    case S::Str: *static_cast<std::string*>(ref.P) = v.Text; break;
  }
}

namespace {
// Fixed-size short text: a length byte, then Max bytes of the single-byte code page.
void WriteShortText(TKsRecordWriter& w, const std::string& text, std::size_t max) {
  std::string bytes = EncodeText(text, AnsiCodePage());
  if (bytes.size() > max) bytes.resize(max);
  w.WriteByte(static_cast<std::uint8_t>(bytes.size()));
  bytes.resize(max, '\0');
  w.Stream().WriteBuffer(bytes.data(), static_cast<std::int64_t>(max));
}
std::string ReadShortText(TKsRecordReader& r, std::size_t max) {
  const std::uint8_t n = r.ReadByte();
  r.Require(static_cast<std::int64_t>(max));
  std::string bytes(max, '\0');
  r.Stream().ReadBuffer(bytes.data(), static_cast<std::int64_t>(max));
  bytes.resize(std::min<std::size_t>(n, max));
  return DecodeText(bytes, AnsiCodePage());
}
}  // namespace

TValue ReadWire(TKsRecordReader& r, W wire) {
  TValue v;
  switch (wire) {
    case W::Byte:
    case W::Flags: v.Num = r.ReadByte(); break;
    case W::Int16: v.Num = static_cast<std::int16_t>(r.ReadWord()); break;
    case W::Int32: v.Num = r.ReadInteger(); break;
    case W::UInt32: v.Num = static_cast<std::uint32_t>(r.ReadInteger()); break;
    case W::Single: v.Num = r.ReadSingle(); break;
    case W::Double: v.Num = r.ReadDouble(); break;
    case W::Ext80:
      r.Require(10);
      v.Num = ReadExtendedFromStream(r.Stream());
      break;
    case W::Text: v.Text = r.ReadString(); break;
    case W::Utf8: v.Text = r.ReadUTF8String(); break;
    case W::SStr32: v.Text = ReadShortText(r, 32); break;
    case W::SStr64: v.Text = ReadShortText(r, 64); break;
    case W::SStr128: v.Text = ReadShortText(r, 128); break;
    case W::Circuit: v.Text = ReadShortText(r, 2); break;
    case W::Blink: r.Skip(9); break;
  }
  if (!std::isfinite(v.Num)) v.Num = 0;
  return v;
}

void WriteWire(TKsRecordWriter& w, W wire, const TValue& v) {
  const std::int64_t i = ToInt64(v.Num);
  switch (wire) {
    case W::Byte:
    case W::Flags: w.WriteByte(static_cast<std::uint8_t>(i & 0xFF)); break;
    case W::Int16: w.WriteWord(static_cast<std::uint16_t>(i & 0xFFFF)); break;
    case W::Int32:
    case W::UInt32: w.WriteInteger(static_cast<std::int32_t>(static_cast<std::uint32_t>(i & 0xFFFFFFFF))); break;
    case W::Single: w.WriteSingle(std::fabs(v.Num) <= 3.4e38 ? static_cast<float>(v.Num) : 0.0f); break;
    case W::Double: w.WriteDouble(v.Num); break;
    case W::Ext80: WriteExtendedToStream(w.Stream(), v.Num); break;
    case W::Text: w.WriteString(v.Text); break;
    case W::Utf8: w.WriteUTF8String(v.Text); break;
    case W::SStr32: WriteShortText(w, v.Text, 32); break;
    case W::SStr64: WriteShortText(w, v.Text, 64); break;
    case W::SStr128: WriteShortText(w, v.Text, 128); break;
    case W::Circuit: WriteShortText(w, v.Text, 2); break;
    case W::Blink: break;
  }
}

// Numbers past the last tag known in a class: the width the reader skips (-1 a text, 0 none).
int SkipWidth(std::int16_t tag) {
  const auto in = [tag](int lo, int hi) { return tag >= lo && tag <= hi; };
  if (in(21284, 21299)) return 4;
  if (tag == 21323 || in(21329, 21399)) return 2;
  if (in(21325, 21328)) return 4;
  if (in(21465, 21499)) return 4;
  if (in(21750, 21755) || in(21758, 21800)) return 1;
  if (in(21829, 21999)) return -1;
  if (in(23002, 23199)) return 4;
  if (in(23200, 23399)) return 2;
  if (in(23401, 23599)) return 4;
  if (in(23626, 23798) || in(23800, 23899)) return 1;
  if (in(23912, 24199)) return 8;
  return 0;
}

bool ShouldWrite(const TTag& t, const TCtx& c) {
  if (t.ReadOnly) return false;
  if (t.FullOnly && !c.FullCase) return false;
  if (t.FromV && c.Version < t.FromV) return false;
  if (t.BelowV && c.Version >= t.BelowV) return false;
  if (t.If && !t.If(c)) return false;
  if (t.When != TWhen::Always && t.Ref) {
    const TValue v = Get(t.Ref(const_cast<TCtx&>(c)));
    switch (t.When) {
      case TWhen::Always: break;
      case TWhen::NonZero: return v.Num != 0;
      case TWhen::Zero: return v.Num == 0;
      case TWhen::NotBlank: return !Trim(v.Text).empty();
    }
  }
  return true;
}

std::string ExtractName(const std::string& path) { return ExtractFileName(path); }

}  // namespace ks_caseoptions

using namespace ks_caseoptions;

namespace {
std::string g_currentCaseFileName;
const std::string& DefaultGetName() { return g_currentCaseFileName; }
void DefaultSetName(const std::string& name) { g_currentCaseFileName = name; }
void DefaultLoadAux(const std::string&, TPowerSystem&) {}
std::string DefaultVersionText() { return GetVersionText(false); }
std::string DefaultBuildDateText() { return GetBuildDateText(); }

TCaseOptionsServices& Services() {
  static TCaseOptionsServices s{DefaultGetName, DefaultSetName, DefaultLoadAux, DefaultVersionText,
                                DefaultBuildDateText};
  return s;
}

const std::unordered_map<std::int16_t, const TTag*>& TagIndex() {
  static const std::unordered_map<std::int16_t, const TTag*> index = [] {
    std::unordered_map<std::int16_t, const TTag*> m;
    for (const TTag& t : CaseOptionTags()) m.emplace(t.Number, &t);
    return m;
  }();
  return index;
}
}  // namespace

void SetCaseOptionsServices(const TCaseOptionsServices& services) {
  TCaseOptionsServices& s = Services();
  if (services.GetCurrentCaseFileName) s.GetCurrentCaseFileName = services.GetCurrentCaseFileName;
  if (services.SetCurrentCaseFileName) s.SetCurrentCaseFileName = services.SetCurrentCaseFileName;
  if (services.LoadAuxFile) s.LoadAuxFile = services.LoadAuxFile;
  if (services.ProgramVersionText) s.ProgramVersionText = services.ProgramVersionText;
  if (services.ProgramBuildDateText) s.ProgramBuildDateText = services.ProgramBuildDateText;
}
TCaseOptionsServices& CaseOptionsServices() { return Services(); }

void WriteCaseOptionsSection(const std::string& fileName, TKsRecordWriter& w, TPowerSystem& ps,
                             TCaseOptionFields& fields, std::int32_t version, bool fullCase) {
  w.WriteWord(500);
  WriteCaseOptionsEntries(fileName, w, ps, fields, version, fullCase);
}

void WriteCaseOptionsEntries(const std::string& fileName, TKsRecordWriter& w, TPowerSystem& ps,
                             TCaseOptionFields& fields, std::int32_t version, bool fullCase) {
  TCtx c{ps, fields, version, fullCase, fileName};
  for (const TTag& t : CaseOptionTags()) {
    if (!ShouldWrite(t, c)) continue;
    w.WriteWord(static_cast<std::uint16_t>(t.Number));
    if (t.OnWrite)
      t.OnWrite(c, w, t);
    else
      WriteWire(w, t.Wire, t.Ref ? Get(t.Ref(c)) : TValue{t.Const, {}});
  }
  w.WriteWord(0);
}

void ReadCaseOptionsSection(TKsRecordReader& r, TPowerSystem& ps, TCaseOptionFields& fields, std::int32_t version) {
  TCtx c{ps, fields, version, true, {}};
  fields.TheKsTavrinVersion = "Unknown";
  fields.TheKsTavrinBuildDate = "Unknown";
  TTavEnvironmentOptions::setBlinkingInfoDefaults();
  ResetBeforeRead(c);
  for (;;) {
    const auto tag = static_cast<std::int16_t>(r.ReadWord());
    if (tag == 0) return;
    const auto& index = TagIndex();
    if (const auto it = index.find(tag); it != index.end()) {
      const TTag& t = *it->second;
      if (t.OnRead) {
        t.OnRead(c, r, t);
      } else {
        const TValue v = ReadWire(r, t.Wire);
        if (t.Ref && !t.Ignored) Put(t.Ref(c), v);
      }
      continue;
    }
    const int width = SkipWidth(tag);
    if (width < 0)
      (void)r.ReadString();
    else if (width > 0)
      r.Skip(width);
  }
}
