#include "caseio/session/CaseFormats.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "case/container/PowerSystem.h"
#include "caseio/ksb/FileIO.h"
#include "caseio/ksb/FileIOFuncts.h"
#include "caseio/options/CaseOptionsSection.h"
#include "caseio/session/CaseSession.h"
#include "caseio/session/OnelineEnvironment.h"
#include "caseio/text/IEEECDFReader.h"
#include "caseio/text/IEEECDFWriter.h"
#include "caseio/text/MatPowerReader.h"
#include "caseio/text/MatPowerWriter.h"
#include "platform/SysUtils.h"

namespace {

using TCodeSet = std::bitset<KsFileTypeCount>;

TCodeSet MakeSet(std::initializer_list<int> codes) {
  TCodeSet s;
  for (const int c : codes) s.set(static_cast<std::size_t>(c));
  return s;
}

bool InSet(const TCodeSet& s, std::uint8_t code) { return code < KsFileTypeCount && s.test(code); }

const TCodeSet& BinarySet() {
  static const TCodeSet s = MakeSet({0, 10, 13, 14, 15, 23, 25, 27, 33, 38, 44, 49, 54, 60, 65, 70, 76});
  return s;
}
const TCodeSet& CaseAndOnelineSet() {
  static const TCodeSet s = MakeSet({28, 29, 34, 39, 45, 50, 56, 62, 67, 72, 78});
  return s;
}
const TCodeSet& SessionSet() {
  static const TCodeSet s = MakeSet({51, 52, 55, 61, 66, 71, 77});
  return s;
}
const TCodeSet& PTIRawSet() {
  static const TCodeSet s = MakeSet({2, 3, 4, 5, 6, 7, 24, 26, 36, 40, 48, 59, 79});
  return s;
}
const TCodeSet& GEEPCSet() {
  static const TCodeSet s = MakeSet({8, 30, 31, 32, 46, 53, 68, 74});
  return s;
}
const TCodeSet& AuxSet() {
  static const TCodeSet s = MakeSet({17, 41, 42, 64});
  return s;
}

std::array<TCaseFileReader, KsFileTypeCount>& Readers() {
  static std::array<TCaseFileReader, KsFileTypeCount> t{};
  return t;
}
std::array<TCaseFileWriter, KsFileTypeCount>& Writers() {
  static std::array<TCaseFileWriter, KsFileTypeCount> t{};
  return t;
}

bool ReadBinary(const TCaseReadArgs& a) {
  return ReadBinaryCaseFile(a.FileName, a.Case, a.Data, true, false, nullptr, false);
}
void WriteBinary(const TCaseWriteArgs& a) {
  WriteBinaryCaseFile(a.FormatCode, a.FileName, a.Case, a.Data, a.SaveSelector, nullptr, a.BinaryVersion);
}
bool ReadMatPower(const TCaseReadArgs& a) {
  ReadMatPowerCaseFile(a.FileName, a.Case);
  return true;
}
// A text case is written beside its target and renamed over it only when complete, so a
// failed save leaves the file that was there.
void WriteTextReplacing(const std::string& fileName, const std::string& text) {
  const std::string temp = fileName + ".saving~";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) throw Exception("Cannot create file \"" + temp + "\"");
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    f.close();
    if (!f) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      throw Exception("Cannot write file \"" + temp + "\"");
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, fileName, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw Exception("Cannot replace file \"" + fileName + "\": " + ec.message());
  }
}

void WriteMatPower(const TCaseWriteArgs& a) { WriteTextReplacing(a.FileName, MatPowerCaseText(a.FileName, a.Case)); }
bool ReadCommonFormat(const TCaseReadArgs& a) {
  ReadIEEECommonFormatCaseFile(a.FileName, a.Case);
  return true;
}
void WriteCommonFormat(const TCaseWriteArgs& a) { WriteTextReplacing(a.FileName, IEEECommonFormatCaseText(a.Case)); }

}  // namespace

bool IsBinaryCaseFormat(std::uint8_t code) { return InSet(BinarySet(), code); }
bool IsCaseAndOnelineFormat(std::uint8_t code) { return InSet(CaseAndOnelineSet(), code); }
bool IsSessionFormat(std::uint8_t code) { return InSet(SessionSet(), code); }
bool IsPTIRawFormat(std::uint8_t code) { return InSet(PTIRawSet(), code); }
bool IsGEEPCFormat(std::uint8_t code) { return InSet(GEEPCSet(), code); }
bool IsAuxFormat(std::uint8_t code) { return InSet(AuxSet(), code); }
bool IsBinaryReadFormat(std::uint8_t code) {
  return IsBinaryCaseFormat(code) || IsCaseAndOnelineFormat(code) || IsSessionFormat(code);
}
bool IsForeignCaseFormat(std::uint8_t code) {
  return IsPTIRawFormat(code) || IsGEEPCFormat(code) || code == KsCF || code == KsUCTE || code == KsMatPower ||
         code == KsArevaCSV;
}

std::string CaseFormatName(std::uint8_t code) {
  if (code < KsFileTypeCount) {
    std::string name = CaseFormatToText(static_cast<TKsFileType>(code));
    if (!name.empty()) return name + " (format " + std::to_string(code) + ")";
  }
  return "format " + std::to_string(code);
}

TKsFileType CaseFormatFromExtension(const std::string& fileName) {
  std::string ext = std::filesystem::path(fileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
  if (ext == ".ksb") return KsKSB;
  if (ext == ".m") return KsMatPower;
  if (ext == ".cf") return KsCF;
  return KsMisc;
}

bool SetCaseFileReader(std::uint8_t code, TCaseFileReader reader) {
  if (code >= KsFileTypeCount) return false;
  Readers()[code] = reader;
  return true;
}
bool SetCaseFileWriter(std::uint8_t code, TCaseFileWriter writer) {
  if (code >= KsFileTypeCount) return false;
  Writers()[code] = writer;
  return true;
}
TCaseFileReader CaseFileReader(std::uint8_t code) { return code < KsFileTypeCount ? Readers()[code] : nullptr; }
TCaseFileWriter CaseFileWriter(std::uint8_t code) { return code < KsFileTypeCount ? Writers()[code] : nullptr; }

void RegisterCaseFileFormats() {
  for (int code = 0; code < KsFileTypeCount; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    if (IsBinaryReadFormat(c)) SetCaseFileReader(c, ReadBinary);
    if (IsBinaryCaseFormat(c)) SetCaseFileWriter(c, WriteBinary);
  }
  SetCaseFileReader(KsMatPower, ReadMatPower);
  SetCaseFileWriter(KsMatPower, WriteMatPower);
  SetCaseFileReader(KsCF, ReadCommonFormat);
  SetCaseFileWriter(KsCF, WriteCommonFormat);
  // The options section of a binary case names the main one-line after the current case
  // file, and a remotely processed case brings its file name back.
  TCaseOptionsServices services;
  services.GetCurrentCaseFileName = GetCurrentCaseFileName;
  services.SetCurrentCaseFileName = SetCurrentCaseFileName;
  SetCaseOptionsServices(services);
  SetKsbEnvironmentItemHandlers(
      3, [](TKsbWriteContext& c) { StoreOnelineEnvironments(c.W, c.Version); },
      [](TKsbReadContext& c) { LoadOnelineEnvironments(c.R, c.Version); });
}
