// The program's shared field vocabulary and enumerations: field records and field lists,
// case-file format keywords, the application mode and the texts of small enumerations.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/fields/FieldTypeTable.h"
#include "foundation/fields/KsObjectClass.h"

// ---------------------------------------------------------------------------------------
// Fields and field lists

// A field at a location. Location 0 is the plain field; other locations tell apart several
// instances of one field type in one object (rating sets, terminals ...).
struct TSGFieldTypeRec {
  TSGFieldType TheField = 0;
  std::int32_t busloc = 0;

  static constexpr TSGFieldTypeRec Create(TSGFieldType field, std::int32_t location) {
    return TSGFieldTypeRec{field, location};
  }
  friend constexpr bool operator==(const TSGFieldTypeRec&, const TSGFieldTypeRec&) = default;
};
using TSGFieldTypeRecArray = std::array<TSGFieldTypeRec, 3>;

// "Not specified" for the format hints of a field descriptor.
constexpr std::int32_t SGFormatNotSpecified = -1000;

// A field with output hints: total width and digits right of the decimal point.
class TSGFieldTypeBusLoc {
 public:
  TSGFieldTypeBusLoc(TSGFieldType field, std::int32_t location,
                     std::int32_t digits = SGFormatNotSpecified, std::int32_t rod = SGFormatNotSpecified)
      : TheField(field), busloc(location), digits(digits), rod(rod) {}

  TSGFieldType TheField;
  std::int32_t busloc;
  std::int32_t digits;
  std::int32_t rod;
};

// A sort comparison of two descriptors: negative, 0 or positive.
using TSGFieldTypeBusLocCompare = int (*)(const TSGFieldTypeBusLoc*, const TSGFieldTypeBusLoc*);

// An ordered, owning list of field descriptors (0-based). Entries with the same field and
// location may coexist.
class TSGFieldList {
 public:
  TSGFieldList() = default;
  TSGFieldList(const TSGFieldList&) = delete;
  TSGFieldList& operator=(const TSGFieldList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // Appends and owns the descriptor; returns its index.
  int Add(std::unique_ptr<TSGFieldTypeBusLoc> item);
  // Deletes (frees) the entry at index; an index outside the list raises the list-index error.
  void Delete(int index);
  void Clear() { items_.clear(); }
  // Sorts with the comparison; equal entries keep no particular order.
  void Sort(TSGFieldTypeBusLocCompare compare);

  TSGFieldTypeBusLoc* addfield(TSGFieldType field, std::int32_t location);
  TSGFieldTypeBusLoc* addfield(TSGFieldType field, std::int32_t location, std::int32_t digits,
                               std::int32_t rod);
  // Inserts before index (0 to Count); other indices raise the list-index error.
  void insertfield(int index, TSGFieldType field, std::int32_t location);
  // The descriptor at index; null at or beyond Count; a negative index raises the list-index error.
  TSGFieldTypeBusLoc* item(int index) const;
  // Index of the first entry with this field and location, else -1.
  int findfield(TSGFieldType field, std::int32_t location) const;
  // Index of the first entry with this field at any location, else -1.
  int findfieldAnyBusLoc(TSGFieldType field) const;
  // The field of the last entry whose table variable name equals name ignoring letter case
  // and whose location matches; 0 when none.
  TSGFieldType findfield(std::string_view variableName, std::int32_t location) const;
  // The entry's table variable name, with "__" and the location when the location is not 0.
  std::string getAbbrev(int index) const;
  // Delete every entry with this field and location / with this field at any location.
  void removeField(TSGFieldType field, std::int32_t location);
  void RemoveFieldAnyBusLoc(TSGFieldType field);

 private:
  std::vector<std::unique_ptr<TSGFieldTypeBusLoc>> items_;
};

// Orders by table variable name (trimmed, upper case, ordinal), then by location.
int CompareSGFieldTypeBusLocByName(const TSGFieldTypeBusLoc* a, const TSGFieldTypeBusLoc* b);

// ---------------------------------------------------------------------------------------
// Case-file formats. The codes are stored in option sets: the order is fixed.

enum TKsFileType : std::uint8_t {
  KsKSB, KsKSV_NeverUseThisAgain, KsPTI, KsPTI27, KsPTI26, KsPTI25, KsPTI24, KsPTI23, KsGE, KsCF,
  KsKSB5, KsKSC_NeverUseThisAgain, KsKSP, KsKSB6a, KsKSB70, KsKSB80, KsKSD, KsAUX, KsSCP, KsRTData,
  KsRTConfig, KsINI, KsMisc, KsKSB90, KsPTI29, KsKSB100, KsPTI30, KsKSB110, KsKSO, KsKSO110,
  KsGE15, KsGE14, KsGEOpt, KsKSB120, KsKSO120, KsIPF, KsPTIOpt, KsDB, KsKSB13, KsKSO13,
  KsPTI31, KsAUXSecondary, KsAUXLabel, KsKSBOpt, KsKSB14, KsKSO14, KsGE17, KsArevaCSV, KsPTI32, KsKSB15,
  KsKSO15, KsKsT, KsKsT15, KsGE18, KsKSB16, KsKsT16, KsKSO16, KsABBSpiderEMS, KsUCTE, KsPTI33,
  KsKSB17, KsKsT17, KsKSO17, KsSiemens, KsAUXNET, KsKSB18, KsKsT18, KsKSO18, KsGE19, KsOpenNet,
  KsKSB19, KsKsT19, KsKSO19, KsMatPower, KsGE21, KsPowerVazMF, KsKSB20, KsKsT20, KsKSO20, KsPTI34,
};
constexpr int KsFileTypeCount = 80;

enum TKsDocTransferType : std::uint8_t { dtmAscii, dtmImage, dtmByte };

// What file dialogs and the case-session layer know of a format.
struct TKsFileTypeRec {
  std::string_view Descr;
  std::string_view ShortDescr;
  std::string_view ext;  // with its dot
  std::int8_t OpenIndex = 0;
  std::int8_t SaveIndex = 0;
  TKsDocTransferType transferType = dtmAscii;
};

// The process-wide record of a format (read-only); a code outside the enumeration gives
// the record of KsKSB.
const TKsFileTypeRec& KsFileTypeRec(TKsFileType fileType);

// The keyword of a format; empty for a format without one.
std::string CaseFormatToText(TKsFileType fileType);
// A keyword for saving / for opening (any letter case, outer blanks and one pair of
// double quotes ignored); false when no keyword of that column matches.
bool TextToCaseFormat(std::string_view text, TKsFileType& fileType);
bool TextToOpenCaseFormat(std::string_view text, TKsFileType& fileType);

// ---------------------------------------------------------------------------------------
// Application mode

enum TAppMode : std::uint8_t { amBuild, amVaz, amRealTime, amStudy };
enum TAppSubMode : std::uint8_t {
  asmBuildCASE, asmVazPOWERFLOW, asmVazCONTINGENCY, asmVazATC, asmVazFAULT, asmVazPV, asmVazQV,
  asmVazTIMESTEP, asmRTRETRIEVE,
};
enum TScriptSubMode : std::uint8_t { ssmNone, ssmPF, ssmOPF, ssmCTG, ssmATC, ssmFault, ssmPV, ssmQV };

TAppMode GetAppMode();
bool SetAppMode(TAppMode mode);
TAppSubMode GetAppSubMode();
bool SetAppSubMode(TAppSubMode subMode);
// Keeps the current sub-mode in the saved slot and returns it.
TAppSubMode SaveAppSubMode();
// Sets the sub-mode back from the saved slot.
void RestoreAppSubMode();

// The analyses (option-set kinds).
enum TKsAppType : std::uint8_t {
  ksaNone, ksaPF, ksaLPOPF, ksaNOPF, ksaCTG, ksaPVC, ksaQVC, ksaATC, ksaLMS, ksaSOL, ksaENV, ksaVAZ,
  ksaMISC, ksaKsCaseInfo, ksaScale, ksaEquiv, ksaPTDF, ksaLODF, ksaTLR, ksaMessLog, ksaSCOPF,
  ksaTimeDomainOPF, ksaCTGAI, ksaRT, ksaIGAI, ksaUC, ksaCTGPVC, ksaFault, ksaDistributed, ksaCTGATC,
  ksaCTGPrimary, ksaGIC, ksaTransient, ksaSA,
};
// 34: the capacity of the application-options list.
int AppTypeCount();

// ---------------------------------------------------------------------------------------
// Enumeration texts

enum XFConfigType : std::uint8_t {
  WyeWye, GWyeWye, WyeGWye, GWyeGWye, WyeDelta, DeltaWye, GWyeDelta, DeltaGWye, DeltaDelta,
  GWyeGWyeShunt, ShuntGWyeGWye, GWyeWyeShunt, ShuntWyeGWye, GWyeDeltaShunt, ShuntDeltaGWye,
  ShuntGWyeGWyeShunt, xfconfig_Unknown,
};
enum TXFConfigTypeSingle : std::uint8_t {
  ctsUnknown, ctsWye, ctsGWye, ctsDelta, ctsShuntWye, ctsShuntGWye, ctsShuntDelta,
};
enum TTSMonitorValueMeaning : std::uint8_t {
  tsmvmActual, tsmvmPercent, tsmvmActualDeviation, tsmvmPercentDeviation, tsmvmDerivative,
};
// A set of monitor value meanings, one bit per meaning.
using TTSMonitorValueMeaningSet = std::uint8_t;
constexpr TTSMonitorValueMeaningSet MonitorValueMeaningBit(TTSMonitorValueMeaning m) {
  return static_cast<TTSMonitorValueMeaningSet>(1u << m);
}
enum TIDType : std::uint8_t {
  idName, idNum, idNameNum, idNumName, idNameKV, idNumKV, idNameNumKV, idNumNameKV, idLabel,
};
enum TBranchFullStatusType : std::uint8_t { bfstOpen, bfstClosed, bfstFromClosed, bfstToClosed };

std::string XFConfigToText(XFConfigType config);
std::string XFConfigSingleToText(TXFConfigTypeSingle config);
TXFConfigTypeSingle TextToXFConfigSingle(std::string_view text);
// The from-side and to-side texts of a connection, each readable by TextToXFConfigSingle.
void SplitXFConfigText(XFConfigType config, std::string& fromSide, std::string& toSide);

std::string MonitorValueMeaningToText(TTSMonitorValueMeaning meaning);
std::string MonitorValueMeaningPrefix(TTSMonitorValueMeaning meaning);
TTSMonitorValueMeaning TextToMonitorValueMeaning(std::string_view text, TTSMonitorValueMeaningSet allowed);
// The next allowed meaning after current (wrapping) and its text; current when none is allowed.
TTSMonitorValueMeaning NextMonitorValueMeaning(TTSMonitorValueMeaning current,
                                               TTSMonitorValueMeaningSet allowed, std::string& text);

// True and the style when the text is the display name of idNum ("Number"), idNameKV
// ("Name_KV") or idLabel ("Label") ignoring letter case; else false and idNum.
bool TextToIDType(std::string_view text, TIDType& idType);
TIDType NextIDType(TIDType idType);

std::string BranchFullStatusToText(TBranchFullStatusType status);

// The 15 limits of a limit set (A to O).
void ClearLimitSet(std::array<std::int32_t, 15>& limits);
std::string LimitSetLetter(std::uint8_t number, int count);
int LimitSetFromLetter(std::string_view text, int defaultValue, int count);
int NextLimitSet(int number, int count);
