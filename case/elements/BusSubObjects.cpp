// The bus's SUBDATA blocks: one value per row of the optimal power flow's LP tableau for its
// MW marginal cost, its Mvar marginal cost and its marginal control.
#include <string>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/MonitoredElements.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectServices.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
int NoRows(const TKsObject&) { return 0; }
TLPTableauRowCount gRowCount = &NoRows;

std::unique_ptr<TKsSVector>* VectorOf(TBus& bus, TKsObjectClass cls) {
  if (cls == &TMWMarginalCostValues::ClassObject) return &bus.MWMarginalCostValues;
  if (cls == &TMvarMarginalCostValues::ClassObject) return &bus.MVARMarginalCostValues;
  if (cls == &TLPOPFMarginalControls::ClassObject) return &bus.LPOPFMarginalControls;
  return nullptr;
}
std::string BlockName(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo*>(cls)->objectName(); }
void Warn(const TBus& bus, TKsObjectClass cls, const std::string& key, const std::string& line) {
  AddToMessageLogWithColors(GetLOGCaption("Globals", key + ":1") + bus.whoAmI(static_cast<TIDType>(2), 0) + BlockName(cls) +
                      GetLOGCaption("Globals", key + ":2") + line + GetLOGCaption("Globals", key + ":3"),
                            clBlack, clWhite, false);
}
}  // namespace

void SetLPTableauRowCount(TLPTableauRowCount count) { gRowCount = count ? count : &NoRows; }

std::vector<TKsObjectClass> TBus::TClass::SubObjectClasses() const {
  return {&TMWMarginalCostValues::ClassObject, &TMvarMarginalCostValues::ClassObject,
          &TLPOPFMarginalControls::ClassObject};
}

TSubObjectClassKind TBus::TClass::SubObjectClassKind(TKsObjectClass) const { return socOptional; }

void TBus::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass, int indent) const {
  const std::unique_ptr<TKsSVector>* values = VectorOf(const_cast<TBus&>(*this), subClass);
  if (!values || !*values || (*values)->Count() < 1 || !BusPS || !BusPS->LPOPFTableau) return;
  const int rows = gRowCount(*BusPS->LPOPFTableau);
  const std::string p(static_cast<std::size_t>(indent > 0 ? indent : 0), ' ');
  const std::string delim(1, delimiter < 0x80 ? static_cast<char>(delimiter) : ' ');
  writer.WriteLine(p + "<SUBDATA " + BlockName(subClass) + ">");
  writer.WriteLine(p + "  //Value");
  for (int r = 1; r <= rows; ++r) {
    const std::string text = r <= (*values)->Count() ? FloatToStrWidth((*values)->Get(r), 8, 2) : std::string(8, ' ');
    writer.WriteLine(p + "  " + text + delim);
  }
  writer.WriteLine(p + "</SUBDATA>");
}

bool TBus::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) {
  std::unique_ptr<TKsSVector>* values = VectorOf(*this, subClass);
  if (!values) return true;
  *values = std::make_unique<TKsSVector>();
  std::string line;
  while (reader.ReadNextNonCommentLine(line)) {
    line = Trim(line);
    if (UpperCase(line.substr(0, 10)) == "</SUBDATA>") return true;
    const auto fields = ReadFieldListString(line, delimiter);
    if (!fields || fields->empty()) {
      Warn(*this, subClass, "KsT_Log_WarningInBussubdatathelinedoesnothaveenoughparamet", line);
      continue;
    }
    bool ok = false;
    const double v = StrToFloatDefOk((*fields)[0], 0, ok);
    if (ok)
      (*values)->Add(static_cast<float>(v));
    else
      Warn(*this, subClass, "KsT_Log_WarningInBussubdatathelinehasaninvalidsyntax", line);
  }
  return false;
}
