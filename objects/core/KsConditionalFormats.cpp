#include "objects/core/KsConditionalFormats.h"

#include "foundation/math/StreamCodecs.h"
#include "platform/SysUtils.h"

IKsConditionalFormat* AsConditionalFormat(TKsObject* obj) { return dynamic_cast<IKsConditionalFormat*>(obj); }

namespace {
IKsConditionalFormatList* FormatListOf(const TKsObject& obj) {
  IKsDataModel* model = obj.getDataModel();
  return model ? model->DynamicFormattingList() : nullptr;
}

// Asks the formats of the drawing list in order; the first that answers true wins.
template <class Ask>
bool FirstFormat(const TKsObject& obj, Ask ask) {
  const auto& list = obj.DynamicFormatListForDrawing;
  if (!list) return false;
  for (TKsObject* entry : *list)
    if (IKsConditionalFormat* format = AsConditionalFormat(entry); format && ask(*format)) return true;
  return false;
}
}  // namespace

void TKsObject::GetDynamicFormatListForMe(std::vector<TKsObject*>& list, TSGFieldType field,
                                          std::int32_t location) const {
  if (DynamicFormattingSubscription)
    list.insert(list.end(), DynamicFormattingSubscription->begin(), DynamicFormattingSubscription->end());
  if (IKsConditionalFormatList* formats = FormatListOf(*this))
    formats->GetDynamicFormatListForObject(list, *this, field, location);
}

void TKsObject::InitializeDraw(bool BuildCDFList) {
  if (DynamicFormatListForDrawing)
    DynamicFormatListForDrawing->clear();
  else
    DynamicFormatListForDrawing = std::make_unique<std::vector<TKsObject*>>();
  if (BuildCDFList) GetDynamicFormatListForMe(*DynamicFormatListForDrawing, 0, 0);
}

void TKsObject::FinalizeDraw() { DynamicFormatListForDrawing.reset(); }

bool TKsObject::HasCDFThicknessForDraw(std::int16_t& tmpThickness) const {
  return FirstFormat(*this, [&](IKsConditionalFormat& f) { return f.DoPenThickness(*this, tmpThickness); });
}

bool TKsObject::HasCDFDashedForDraw(std::uint8_t& tmpDashed) const {
  return FirstFormat(*this, [&](IKsConditionalFormat& f) {
    std::uint8_t style = tmpDashed;
    if (!f.DoPenStyle(*this, style)) return false;
    tmpDashed = style;
    return true;
  });
}

bool TKsObject::HasCDFColorForDraw(std::int32_t& tmpColor) const {
  tmpColor = -1;
  return FirstFormat(*this, [&](IKsConditionalFormat& f) { return f.DoPenColor(*this, tmpColor); });
}

bool TKsObject::HasCDFFillColorForDraw(std::int32_t& tmpFillColor, TCDFFillColorOverride& tmpFillOverride) const {
  return FirstFormat(*this, [&](IKsConditionalFormat& f) {
    if (!f.DoPenFillColor(*this, tmpFillColor)) return false;
    f.DoPenFillOverride(*this, tmpFillOverride);
    return true;
  });
}

bool TKsObject::HasCDFFontNameForDraw(std::string& tmpFName) const {
  return FirstFormat(*this, [&](IKsConditionalFormat& f) { return f.DoFontName(*this, tmpFName); });
}

bool TKsObject::HasCDFFontHeightForDraw(std::int16_t& tmpFHeight) const {
  return FirstFormat(*this, [&](IKsConditionalFormat& f) { return f.DoFontHeight(*this, tmpFHeight); });
}

bool TKsObject::HasCDFFontStyleForDraw(TFontStyles& tmpFStyle) const {
  return FirstFormat(*this, [&](IKsConditionalFormat& f) { return f.DoFontEffects(*this, tmpFStyle); });
}

bool TKsObject::HasCDFFontColorForDraw(std::int32_t& tmpFontColor) const {
  return FirstFormat(*this, [&](IKsConditionalFormat& f) { return f.DoFontColor(*this, tmpFontColor); });
}

bool TKsObject::HasCDFBlinkColorForDraw(std::int32_t& tmpBlinkColor) const {
  return FirstFormat(*this, [&](IKsConditionalFormat& f) {
    std::int32_t interval = 0;
    return f.DoBlink(*this, tmpBlinkColor, interval);
  });
}

bool TKsObject::HasCDFXOutColorForDraw(std::int32_t& tempXOutColor) const {
  return FirstFormat(*this, [&](IKsConditionalFormat& f) {
    double magnification = 0;
    return f.DoXout(*this, tempXOutColor, magnification);
  });
}

bool TKsObject::HasCDFScaleForDraw(double& tmpscale) const {
  return FirstFormat(*this, [&](IKsConditionalFormat& f) { return f.DoScale(*this, tmpscale); });
}

bool TKsObject::DoCDFShowFlowArrows(std::int32_t& tempFlowColor, std::int32_t& tempSecondaryFlowColor) const {
  return FirstFormat(*this, [&](IKsConditionalFormat& f) {
    return f.DoShowFlows(*this, tempFlowColor, tempSecondaryFlowColor);
  });
}

bool TKsObject::DoCDFHideFlowArrows() const {
  return FirstFormat(*this, [&](IKsConditionalFormat& f) { return f.DoHideFlows(*this); });
}

void TKsObject::ReadEnabledDynamicFormats(TStream& stream) {
  const auto count = stream.ReadValue<std::int32_t>();
  // Every name takes at least its 4-byte length.
  if (count < 0 || count > stream.Remaining() / 4) throw EReadError("File Format is Incorrect");
  IKsConditionalFormatList* formats = FormatListOf(*this);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string name = ReadStringFromStream(stream, true);
    if (formats == nullptr) continue;
    if (TKsObject* format = formats->FindByName(name)) AddEnabledDynamicFormat(format);
  }
}

void TKsObject::WriteEnabledDynamicFormats(TStream& stream) const {
  std::vector<std::string> names;
  const IKsConditionalFormatList* formats = FormatListOf(*this);
  if (const auto* enabled = EnabledDynamicFormats(); enabled && formats)
    for (TKsObject* entry : *enabled)
      if (IKsConditionalFormat* format = AsConditionalFormat(entry); format && format->OwnedBy() == formats)
        names.push_back(format->Name());
  stream.WriteValue(static_cast<std::int32_t>(names.size()));
  for (const std::string& name : names) WriteStringToStream(stream, name, true);
}
