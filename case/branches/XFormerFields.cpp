// A transformer as an object of its own: every field is its owning branch's, so the class
// takes the branch class's variable names, captions and keys, and each object passes reads
// and writes to its branch. The EPC transformer record fills what the branch does not know.
#include <memory>
#include <string>
#include <string_view>

#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "foundation/fields/VariableNameManager.h"
#include "objects/options/EnvironmentOptions.h"

namespace {
TXFEPCRecordServices& EPCServices() {
  static TXFEPCRecordServices services;
  return services;
}
const TKsObjectClassInfo& BranchClass() { return TTRLine::ClassObject; }

// The default fields of "Transformer" objects in auxiliary files, by the branch's variable
// names: name, digits and decimals (0 and 0: not given).
struct TFileField {
  std::string_view name;
  std::int32_t digits, rod;
};
constexpr TFileField kFileFormatFields[] = {
    {"BusNumFrom", 0, 0},          {"BusNumTo", 0, 0},
    {"Circuit", 0, 0},             {"ControlType", 0, 0},
    {"AutoControl", 0, 0},         {"RegMin", 9, 5},
    {"RegMax", 9, 5},              {"RegTargetType", 9, 5},
    {"TapMin", 9, 5},              {"TapMax", 9, 5},
    {"TapStepSize", 9, 5},         {"ImpCorrTable", 0, 0},
    {"RegBusNum", 0, 0},           {"OPFPhaseArea", 0, 0},
    {"IsXF", 0, 0},                {"TimeStepSelectedXF", 0, 0},
    {"OPFXFRegEnforce", 0, 0},     {"XFConfiguration", 0, 0},
    {"TapFixedFrom", 9, 5},        {"TapFixedTo", 9, 5},
    {"XFNomkVbaseFrom", 9, 5},     {"XFNomkVbaseTo", 9, 5},
    {"Tap", 9, 5},                 {"XFMVABase", 9, 5},
    {"RAWCW", 1, 0},               {"RAWCZ", 1, 0},
    {"RAWCM", 1, 0},               {"TSSUseDelay", 0, 0},
    {"TSSUseSec", 0, 0},           {"TSSMoveDelayLow", 8, 0},
    {"TSSMoveDelayHigh", 8, 0},    {"TSSMoveDelayLowNext", 8, 0},
    {"TSSMoveDelayHighNext", 8, 0}, {"TSSMoveDelayLowSec", 8, 0},
    {"TSSMoveDelayHighSec", 8, 0}, {"TSSMoveDelayLowNextSec", 8, 0},
    {"TSSMoveDelayHighNextSec", 8, 0}, {"TSSStepsToMove", 0, 0},
    {"TSSStepsToMoveSec", 0, 0},   {"TSSRegMinSec", 9, 5},
    {"TSSRegMaxSec", 9, 5},
};
constexpr std::string_view kRequiredFields[] = {"ControlType", "AutoControl", "RegMin", "RegMax",
                                                "TapMin",      "TapMax",      "TapStepSize"};

// The branch field under a variable name; false when the branch has no such name.
bool BranchField(std::string_view name, TSGFieldTypeRec& rec) {
  return GetVariableNameManager().TryGetFieldRec(&BranchClass(), name, rec);
}
}  // namespace

const TXFEPCRecordServices& XFEPCRecordServices() { return EPCServices(); }
void SetXFEPCRecordServices(const TXFEPCRecordServices& services) { EPCServices() = services; }

// ---------------------------------------------------------------------------------------
// Class level

void TXFormer::TClass::SGRegisterVariableNames() const {
  IVariableNameManager& m = GetVariableNameManager();
  m.CopyVariableNameTypeUnitsBetweenClasses(&BranchClass(), this, "", nullptr);
  // The all-results save flag of the transformer's transient results is its own field.
  TSGFieldTypeRec rec;
  if (!m.TryGetFieldRec(this, "TSXFSaveAll", rec))
    m.AddVariableNameTypeUnits(this, "TSXFSaveAll", sgFieldTypeUseDefault, "", {ksfield::TSXFSaveAll, 0});
}

std::string TXFormer::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                              IKsDataModel* dataModel) const {
  if (IsXFTSSaveField(field)) return TPSElement::TClass::SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
  std::string text = BranchClass().SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
  if (!text.empty()) return text;
  MaxBusLoc = 0;
  const TKsObjectClassInfo* epc = EPCServices().RecordClass;
  if (!epc || !ShowEPCFileFields()) return {};
  text = epc->SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
  return text.empty() ? text : "EPC File\\" + text;
}

std::string TXFormer::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  if (IsXFTSSaveField(field)) return TPSElement::TClass::SGGetColHeader(field, location);
  if (const TKsObjectClassInfo* epc = EPCServices().RecordClass) {
    std::string text = epc->SGGetColHeader(field, location);
    if (!text.empty()) return text;
  }
  return BranchClass().SGGetColHeader(field, location);
}

std::string TXFormer::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  if (IsXFTSSaveField(field)) return TPSElement::TClass::sgGetFieldDescription(field, location);
  std::string text = BranchClass().sgGetFieldDescription(field, location);
  if (text.empty())
    if (const TKsObjectClassInfo* epc = EPCServices().RecordClass) text = epc->sgGetFieldDescription(field, location);
  return text;
}

TSGFieldTypeRecArray TXFormer::TClass::getKeyFields(int& count) const { return BranchClass().getKeyFields(count); }
TSGFieldTypeRecArray TXFormer::TClass::getKeyFieldsSecondary(int& count) const {
  return BranchClass().getKeyFieldsSecondary(count);
}

std::unique_ptr<TSGFieldList> TXFormer::TClass::PriorityFields(const TSGFieldList& pasteFields,
                                                              TAuxDataKeyTypes keyType) const {
  return BranchClass().PriorityFields(pasteFields, keyType);
}

std::unique_ptr<TSGFieldList> TXFormer::TClass::RequiredFieldsThatAreNotKeys() const {
  std::unique_ptr<TSGFieldList> list = TPSElement::TClass::RequiredFieldsThatAreNotKeys();
  if (!list) list = std::make_unique<TSGFieldList>();
  for (std::string_view name : kRequiredFields) {
    TSGFieldTypeRec rec;
    if (BranchField(name, rec)) list->addfield(rec.TheField, rec.busloc);
  }
  return list;
}

// The bus numbers name the terminals; a name the branch does not register is left out.
void TXFormer::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  for (const TFileField& f : kFileFormatFields) {
    TSGFieldTypeRec rec;
    if (!BranchField(f.name, rec)) continue;
    if (f.digits > 0)
      fieldList.addfield(rec.TheField, rec.busloc, f.digits, f.rod);
    else
      fieldList.addfield(rec.TheField, rec.busloc);
  }
}

// ---------------------------------------------------------------------------------------
// Object level

// The transformer's own transient-result save fields; the per-result save flags join when
// the transient-result input classes name them.
bool TXFormer::IsXFTSSaveField(TSGFieldType field) { return field == ksfield::TSXFSaveAll; }

const TKsObject* TXFormer::EPCRecord() const { return const_cast<TXFormer*>(this)->EPCRecord(false); }

TKsObject* TXFormer::EPCRecord(bool create) {
  TXFormer* holder = this;
  if (TheLine && TheLine->xf3w) {
    // A winding uses the primary winding's record; nothing when that winding has no transformer.
    TTRLine* primary = TheLine->xf3w->PriXF;
    holder = primary ? primary->pxf.get() : nullptr;
  }
  if (!holder) return nullptr;
  if (!holder->theGEXFData && create && EPCServices().CreateRecord) holder->theGEXFData = EPCServices().CreateRecord();
  return holder->theGEXFData.get();
}

std::string TXFormer::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  if (IsXFTSSaveField(field)) return TPSElement::SGGetFieldObj(field, location, digits, rod);
  if (!TheLine) return {};
  std::string text = TheLine->SGGetFieldObj(field, location, digits, rod);
  if (text.empty())
    if (const TKsObject* epc = EPCRecord()) text = epc->SGGetFieldObj(field, location, digits, rod);
  return text;
}

double TXFormer::SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType, bool& valid) const {
  if (IsXFTSSaveField(field) || !TheLine) return TPSElement::SGGetValueObj(field, location, outputType, valid);
  return TheLine->SGGetValueObj(field, location, outputType, valid);
}

int TXFormer::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if (IsXFTSSaveField(field)) return TPSElement::EnterAuthorityLevel(field, location);
  if (!TheLine) return 0;
  const int level = TheLine->EnterAuthorityLevel(field, location);
  const auto accepts = EPCServices().AcceptsAuthority;
  if (level == -1 && accepts && accepts(field, location)) return 1000;
  return level;
}

bool TXFormer::PutData(TSGFieldType field, const std::string& value, const std::string& header,
                       std::int32_t location) {
  if (IsXFTSSaveField(field)) return TPSElement::PutData(field, value, header, location);
  if (!TheLine) return false;
  if (TheLine->PutData(field, value, header, location)) return true;
  TKsObject* epc = EPCRecord(true);
  return epc && epc->PutData(field, value, header, location);
}

bool TXFormer::LimitViol() const { return TheLine && TheLine->LimitViol(); }
