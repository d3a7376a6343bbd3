// SUBDATA blocks of auxiliary files: a generator's or load's bid curve and a generator's
// reactive capability curve, written and read line by line.
#include <string>
#include <vector>

#include "case/elements/BidCurve.h"
#include "case/elements/BusLoad.h"
#include "case/elements/DeviceFieldSupport.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectServices.h"
#include "objects/options/SolutionOptions.h"
#include "platform/Locale.h"
#include "platform/StrUtils.h"

namespace {
std::string Delim(char32_t delimiter) {
  // Delimiters are single characters of the file's syntax: a blank, a comma or a tab.
  return std::string(1, delimiter < 0x80 ? static_cast<char>(delimiter) : ' ');
}
std::string Number(double v) { return FloatToStrWidth(v, 8, 2); }
bool BlockEnd(const std::string& line) { return UpperCase(line.substr(0, 10)) == "</SUBDATA>"; }

// The fields of a line read as numbers; false when one of the first count does not parse.
bool ReadNumbers(const std::vector<std::string>& fields, std::size_t count, std::vector<double>& values) {
  values.clear();
  for (std::size_t i = 0; i < count && i < fields.size(); ++i) {
    bool ok = false;
    values.push_back(StrToFloatDefOk(fields[i], 0, ok));
    if (!ok) return false;
  }
  return true;
}
}  // namespace

void TGenBid::BidsWriteSubData(TKsObjectClass cls, const TGenBid* head, IKsAuxLineWriter& writer, char32_t delimiter,
                               int indent, bool writeOpen, bool writeClose, bool writeReverse) {
  if (!head) return;
  const std::string p(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  if (writeOpen) {
    const auto* info = static_cast<const TKsObjectClassInfo*>(cls);
    writer.WriteLine(p + "<SUBDATA " + info->objectName() + ">");
    writer.WriteLine(p + "  //MW   Price[" + UserFormatSettings().CurrencyString + "/MWhr]");
  }
  if (writeReverse) writer.WriteLine(p + "  REVERSE");
  const double base = ks_device_fields::PowerBase();
  for (; head; head = head->Next)
    writer.WriteLine(p + "  " + Number(head->MW * base) + Delim(delimiter) + Number(head->fCostMWh));
  if (writeClose) writer.WriteLine(p + "</SUBDATA>");
}

bool TGenBid::BidsReadSubData(TKsObject* owner, TGenBid*& head, IKsAuxLineReader& reader, char32_t delimiter,
                              bool& reverse) {
  BidsClear(head);
  reverse = false;
  TGenBid** tail = &head;
  const double base = ks_device_fields::PowerBase();
  std::string line;
  while (reader.ReadNextNonCommentLine(line)) {
    line = Trim(line);
    if (UpperCase(line.substr(0, 7)) == "REVERSE") {
      reverse = true;
      return true;
    }
    if (BlockEnd(line)) return true;
    const auto fields = ReadFieldListString(line, delimiter);
    std::vector<double> values;
    if (!fields || fields->size() < 2 || !ReadNumbers(*fields, 2, values)) continue;  // a bad line is skipped
    *tail = new TGenBid(owner, static_cast<float>(values[0] / base), static_cast<float>(values[1]));
    tail = &(*tail)->Next;
  }
  return false;
}

std::vector<TKsObjectClass> TGen::TClass::SubObjectClasses() const { return {&TGenBid::ClassObject, &TGenVarLim::ClassObject}; }

TSubObjectClassKind TGen::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  return cls == &TGenBid::ClassObject || cls == &TGenVarLim::ClassObject ? socPromptUser : socOptional;
}

void TGen::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass cls, int indent) const {
  if (cls == &TGenBid::ClassObject) {
    TGenBid::BidsWriteSubData(&TGenBid::ClassObject, bids, writer, delimiter, indent, true, true, false);
    return;
  }
  if (cls != &TGenVarLim::ClassObject || !VarLim || VarLim->Count() == 0) return;
  const std::string p(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  const double base = ks_device_fields::PowerBase();
  writer.WriteLine(p + "<SUBDATA ReactiveCapability>");
  writer.WriteLine(p + "  //MW   MinMVAR   MaxMVAR");
  for (int i = 0; i < VarLim->Count(); ++i) {
    const TGenVarLim* pt = VarLim->Item(i);
    writer.WriteLine(p + "  " + Number(pt->fmw * base) + Delim(delimiter) + Number(pt->fminvar * base) +
                     Delim(delimiter) + Number(pt->fmaxvar * base));
  }
  writer.WriteLine(p + "</SUBDATA>");
}

bool TGen::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass cls) {
  if (cls == &TGenBid::ClassObject) {
    bool reverse = false;
    return TGenBid::BidsReadSubData(this, bids, reader, delimiter, reverse);
  }
  if (cls != &TGenVarLim::ClassObject) return false;
  DestroyCapabilityCurve();
  const double base = ks_device_fields::PowerBase();
  bool ended = false;
  std::string line;
  while (reader.ReadNextNonCommentLine(line)) {
    line = Trim(line);
    if (BlockEnd(line)) {
      ended = true;
      break;
    }
    const auto fields = ReadFieldListString(line, delimiter);
    std::vector<double> values;
    // One value is too few, two a syntax error, as is a value that is no number.
    if (!fields || fields->size() < 3 || !ReadNumbers(*fields, 3, values)) continue;
    CapabilityCurveAddPoint(static_cast<float>(values[0] / base), static_cast<float>(values[1] / base),
                            static_cast<float>(values[2] / base));
  }
  if (UseCapCurve) InitializeVarLim();
  UpdateMVRLimits();
  return ended;
}

std::vector<TKsObjectClass> TBusLoad::TClass::SubObjectClasses() const { return {&TGenBid::ClassObject}; }

TSubObjectClassKind TBusLoad::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  return cls == &TGenBid::ClassObject ? socPromptUser : socOptional;
}

void TBusLoad::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass cls, int indent) const {
  if (cls == &TGenBid::ClassObject)
    TGenBid::BidsWriteSubData(&TGenBid::ClassObject, bids, writer, delimiter, indent, true, true, false);
}

bool TBusLoad::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass cls) {
  if (cls != &TGenBid::ClassObject) return false;
  bool reverse = false;
  return TGenBid::BidsReadSubData(this, bids, reader, delimiter, reverse);
}
