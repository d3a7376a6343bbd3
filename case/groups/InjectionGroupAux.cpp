// Injection groups in auxiliary files: the points as a SUBDATA block of the group, one line
// per point; a line whose element is missing makes an unlinked point that keeps the line.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/InjectionGroup.h"
#include "foundation/fields/FieldNames.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectServices.h"
#include "platform/StrUtils.h"

bool TInjectionGroup::SaveUnlinkedPointsInAux = false;

std::vector<TKsObjectClass> TInjectionGroup::TClass::SubObjectClasses() const { return {&TPartPoint::ClassObject}; }
TSubObjectClassKind TInjectionGroup::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  return cls == &TPartPoint::ClassObject ? socRequired : socOptional;
}

namespace {
std::string DelimiterText(char32_t delimiter) {
  return delimiter < 0x80 ? std::string(1, static_cast<char>(delimiter)) : std::string(" ");
}
}  // namespace

void TInjectionGroup::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                                      int indent) const {
  if (subClass != &TPartPoint::ClassObject) return;
  const std::string in(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  writer.WriteLine(in + "<SUBDATA " + std::string(TPartPoint::ClassObject.objectName()) + ">");
  TSGFieldList fields;
  fields.addfield(ksfield::PPntType, 0);
  fields.addfield(ksfield::LabelFormat, 0);
  fields.addfield(ksfield::PPntID, 0);
  fields.addfield(ksfield::PPntParFac, 0);
  fields.addfield(ksfield::PPntPFInit, 0);
  fields.addfield(ksfield::PPntUseFixedParFac, 0);
  const std::string delim = DelimiterText(delimiter);
  for (const auto& p : Points) {
    if (p->IsUnlinked()) {
      if (SaveUnlinkedPointsInAux) writer.WriteLine(in + "  " + p->UnlinkedElement[0]);
      continue;
    }
    writer.WriteLine(in + "  " + writeFieldList(*p, fields, delim, 12, 4, nullptr, false, false, nullptr));
  }
  writer.WriteLine(in + "</SUBDATA>");
}

bool TInjectionGroup::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) {
  if (subClass != &TPartPoint::ClassObject) return false;
  ClearPartPoints();
  std::string line;
  bool ended = false;
  while (reader.ReadNextNonCommentLine(line)) {
    line = Trim(line);
    if (UpperCase(line.substr(0, 10)) == "</SUBDATA>") {
      ended = true;
      break;
    }
    const auto fields = ReadFieldListString(line, delimiter);
    if (!fields) continue;
    TPartPointType kind = ppntGen;
    std::string busText, idText;
    std::size_t data = 0;
    const bool word = !fields->empty() && StringToPPointType(UpperCase((*fields)[0]), kind);
    if (word && fields->size() > 5) {
      busText = (*fields)[1];
      idText = (*fields)[2];
      data = 3;
    } else if (word && fields->size() > 4) {
      busText = (*fields)[1];
      data = 2;
    } else {
      continue;  // not a point line: the block goes on
    }
    TPSElement* element = nullptr;
    TBus* bus = nullptr;
    std::string err;
    const bool found = ReadInjectionGroupElement(kind, busText, idText, nullptr, element, bus, err);
    TPartPoint* p = AddPartPoint(element, 0, kind, pfSpecified, false, "");
    // The fixed flag and the factor type go before the factor.
    if (data + 2 < fields->size()) p->PutData(ksfield::PPntUseFixedParFac, (*fields)[data + 2], "", 0);
    if (data + 1 < fields->size()) p->PutData(ksfield::PPntPFInit, (*fields)[data + 1], "", 0);
    p->PutData(ksfield::PPntParFac, (*fields)[data], "", 0);
    if (found) continue;
    p->UnlinkedElement[0] = line;
    if (kind == ppntInjGroupUnlinked) {
      p->UnlinkedElement[4] = Trim(idText).empty() ? busText : idText;
      continue;
    }
    std::int32_t number = 0;
    bool numeric = !Trim(busText).empty();
    for (char c : Trim(busText)) numeric = numeric && ((c >= '0' && c <= '9') || c == '-');
    if (numeric) number = static_cast<std::int32_t>(std::strtol(Trim(busText).c_str(), nullptr, 10));
    std::string padded = std::to_string(bus != nullptr ? bus->fnum : number);
    if (padded.size() < 5) padded.insert(0, 5 - padded.size(), ' ');
    p->UnlinkedElement[1] = bus != nullptr ? padded : (numeric ? busText : "    0");
    p->UnlinkedElement[2] = bus != nullptr ? Trim(bus->fname) : busText;
    p->UnlinkedElement[3] = bus != nullptr ? bus->NameNomKVString() : busText;
    p->UnlinkedElement[4] = idText;
  }
  return ended;
}
