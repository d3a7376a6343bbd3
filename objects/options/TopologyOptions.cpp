#include "objects/options/TopologyOptions.h"

#include "objects/core/KsRecordStream.h"

namespace {
using T = TKsTPOptions;

// The number of retrievals: a strict integer (text that is no integer changes nothing and is
// refused).
std::int32_t RetrievalsOf(const T& o) { return o.ArcNumRetrievals; }
bool SetRetrievals(T& o, std::int32_t v) {
  o.ArcNumRetrievals = v;
  return true;
}
std::string SaveConsTypeOf(const T& o) { return o.getSaveConsTypeByString(); }
void SetSaveConsType(T& o, const std::string& text) { o.setSaveConsTypeByString(text); }
bool SetBaseCaseAt(const T& o, std::int32_t loc) { return loc == 0 ? o.SetBaseCase : o.StorePreviousMonitoredValues; }
void SetSetBaseCaseAt(T& o, std::int32_t loc, bool v) { (loc == 0 ? o.SetBaseCase : o.StorePreviousMonitoredValues) = v; }

constexpr TKsFieldRow kRows[] = {
    KsField<&T::CreateShuntBlocks>(ksfield::RTCreateShuntBlocks, nullptr).Auth(10000),
    KsField<&T::OpenDeadBranches>(ksfield::RTOpenDeadBranches, nullptr).Auth(10000),
    KsField<&T::SavePreservesCB>(ksfield::SavePreservesCB, nullptr).Auth(10000),
    KsField<&T::TPAutomatic>(ksfield::ARCHIVE_Active, nullptr).Auth(10000),
    KsProperty<&RetrievalsOf, &SetRetrievals>(ksfield::ARCHIVE_ArcNumRetrievals, nullptr).Auth(10000).AnswerPut(),
    KsField<&T::Populate>(ksfield::ARCHIVE_Populate, nullptr).Auth(10000),
    KsField<&T::RunPF>(ksfield::ARCHIVE_RunPF, nullptr).Auth(10000),
    KsField<&T::SaveFullCase>(ksfield::ARCHIVE_SaveFullCase, nullptr).Auth(10000),
    KsField<&T::FilenameFullCase>(ksfield::ARCHIVE_FileNameFullCase, nullptr).Blanks().Auth(10000),
    KsField<&T::UseSuffixFullSave>(ksfield::ARCHIVE_UseSuffixFullSave, nullptr).Auth(10000),
    KsField<&T::SaveConsCase>(ksfield::ARCHIVE_SaveConsCase, nullptr).Auth(10000),
    KsField<&T::FilenameConsCase>(ksfield::ARCHIVE_FileNameConsCase, nullptr).Blanks().Auth(10000),
    KsProperty<&SaveConsTypeOf, &SetSaveConsType>(ksfield::ARCHIVE_SaveConsType, nullptr).Auth(10000),
    KsField<&T::SMRunPF>(ksfield::STUDYMODE_RunPF, nullptr).Auth(10000),
    KsField<&T::FilenameStudyCase>(ksfield::STUDYMODE_FileNameStudyCase, nullptr).Blanks().Auth(10000),
    KsField<&T::FilenameTavrin>(ksfield::STUDYMODE_FileNameTavrin, nullptr).Blanks().Auth(10000),
    KsField<&T::CreateUPFRef>(ksfield::POPULATION_CreateUPFRef, nullptr).Auth(10000),
    KsField<&T::UseVoltageTop>(ksfield::POPULATION_UseVoltageTop, nullptr).Auth(10000),
    KsField<&T::UseAngleTop>(ksfield::POPULATION_UseAngleTap, nullptr).Auth(10000),
    KsField<&T::RetainNodeVoltages>(ksfield::POPULATION_RetainNodeVoltages, nullptr).Auth(10000),
    KsField<&T::CheckTPErrors>(ksfield::POPULATION_CheckTPError, nullptr).Auth(10000),
    KsField<&T::CorrectCBStatus>(ksfield::POPULATION_CorrectCBStatus, nullptr).Auth(10000),
    KsField<&T::EqualBranchVolt>(ksfield::POPULATION_EqualBranchVolt, nullptr).Auth(10000),
    KsField<&T::RunTopologyMapping>(ksfield::POPULATION_RunTPAfterRetrieval, nullptr).Auth(10000),
    KsProperty<&SetBaseCaseAt, &SetSetBaseCaseAt>(ksfield::RTSetBaseCase, nullptr).Locations(2).Auth(10000),
    KsField<&T::EstimateUnpopulatedVoltages>(ksfield::RTEstimateUnpopulated, nullptr).Auth(10000),
    KsField<&T::OptimizeBaseCaseStorage>(ksfield::RTOptimizeBaseCase, nullptr).Auth(10000),
};
}  // namespace

KS_CLASS_IMPL(TKsTPOptions, .Name = "RT_Study_Options", .Path = "Options", .Fields = kRows, .Keys = KsKeys())

void TKsTPOptions::setSaveConsTypeByString(const std::string& text) {
  TKsFileType type = SaveConsType;
  if (TextToCaseFormat(text, type)) SaveConsType = type;
}

std::string TKsTPOptions::getSaveConsTypeExt() const { return std::string(KsFileTypeRec(SaveConsType).ext); }

std::string TKsTPOptions::getFilenameConsCaseNoExtention() const {
  return FilenameConsCase.substr(0, FilenameConsCase.find('.'));
}

TKsTPOptions& TPOptions() {
  static TKsTPOptions options;
  return options;
}

namespace {
constexpr std::uint16_t kFlagsTag = 21737, kPopulationTag = 21739, kStudyTag = 21740, kConsTypeTag = 21741,
                        kRetrievalsTag = 21451, kCounterTag = 21452;
// A byte of flags, bit 1 the first.
std::uint8_t FlagByte(std::initializer_list<std::pair<int, bool>> bits) {
  std::uint8_t b = 0;
  for (auto [bit, on] : bits)
    if (on) b |= KsBitMask(bit);
  return b;
}
}  // namespace

void WriteTPOptionsBlock(const TKsTPOptions& o, TKsRecordWriter& w) {
  w.WriteWord(kFlagsTag);
  w.WriteByte(FlagByte({{2, o.CreateShuntBlocks}, {3, o.OpenDeadBranches}, {4, o.SavePreservesCB}, {5, o.RunPF},
                        {6, o.SaveFullCase}, {7, o.SaveConsCase}, {8, o.TPAutomatic}}));
  w.WriteWord(kPopulationTag);
  w.WriteByte(FlagByte({{1, o.RunTopologyMapping}, {2, o.Populate}, {3, o.UseVoltageTop}, {4, o.UseAngleTop},
                        {5, o.RetainNodeVoltages}, {6, o.CheckTPErrors}, {7, o.CorrectCBStatus},
                        {8, o.EqualBranchVolt}}));
  w.WriteWord(kStudyTag);
  w.WriteByte(FlagByte({{1, o.CreateUPFRef}, {2, o.SMRunPF}}));
  w.WriteWord(kConsTypeTag);
  w.WriteByte(o.SaveConsType);
  w.WriteWord(kRetrievalsTag);
  w.WriteInteger(o.ArcNumRetrievals);
  w.WriteWord(kCounterTag);
  w.WriteInteger(o.RetrievalCounter);
}

bool ReadTPOptionsTag(TKsTPOptions& o, std::uint16_t tag, TKsRecordReader& r) {
  switch (tag) {
    case kFlagsTag: {
      const std::uint8_t b = r.ReadByte();
      o.CreateShuntBlocks = KsBit(b, 2);
      o.OpenDeadBranches = KsBit(b, 3);
      o.SavePreservesCB = KsBit(b, 4);
      return true;
    }
    case kPopulationTag:
    case kStudyTag:
    case kConsTypeTag:
      r.Skip(1);
      return true;
    case kRetrievalsTag:
    case kCounterTag:
      r.Skip(4);
      return true;
    default:
      return false;
  }
}
