// Conditional display formats as the root object sees them while it is drawn: which formats
// apply to an object, and the drawing properties they override. The formats themselves (and
// their lists) belong to the colour-map layer, which implements these interfaces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

class IKsConditionalFormatList;

// A format object (a TKsObject) also implements this. Each Do... answers true when the
// format sets that property for the object, writing the value into its arguments.
class IKsConditionalFormat {
 public:
  virtual std::string Name() const = 0;
  virtual const IKsConditionalFormatList* OwnedBy() const = 0;
  virtual bool DoPenThickness(const TKsObject& obj, std::int16_t& thickness) = 0;
  virtual bool DoPenStyle(const TKsObject& obj, std::uint8_t& penStyle) = 0;
  virtual bool DoPenColor(const TKsObject& obj, std::int32_t& color) = 0;
  virtual bool DoPenFillColor(const TKsObject& obj, std::int32_t& fillColor) = 0;
  virtual void DoPenFillOverride(const TKsObject& obj, TCDFFillColorOverride& fillOverride) = 0;
  virtual bool DoFontName(const TKsObject& obj, std::string& fontName) = 0;
  virtual bool DoFontHeight(const TKsObject& obj, std::int16_t& height) = 0;
  virtual bool DoFontEffects(const TKsObject& obj, TFontStyles& styles) = 0;
  virtual bool DoFontColor(const TKsObject& obj, std::int32_t& color) = 0;
  virtual bool DoBlink(const TKsObject& obj, std::int32_t& color, std::int32_t& interval) = 0;
  virtual bool DoXout(const TKsObject& obj, std::int32_t& color, double& magnification) = 0;
  virtual bool DoScale(const TKsObject& obj, double& scale) = 0;
  virtual bool DoShowFlows(const TKsObject& obj, std::int32_t& color, std::int32_t& secondaryColor) = 0;
  virtual bool DoHideFlows(const TKsObject& obj) = 0;

 protected:
  ~IKsConditionalFormat() = default;
};

// A data model's list of formats.
class IKsConditionalFormatList {
 public:
  // The format of that name, or null.
  virtual TKsObject* FindByName(const std::string& name) = 0;
  // Appends at most one format: the first that applies to the object for the field and
  // location (0 and 0: any field).
  virtual void GetDynamicFormatListForObject(std::vector<TKsObject*>& list, const TKsObject& obj,
                                             TSGFieldType field, std::int32_t location) = 0;

 protected:
  ~IKsConditionalFormatList() = default;
};

// The format interface of an object, or null.
IKsConditionalFormat* AsConditionalFormat(TKsObject* obj);
