// A transfer direction: a named source and sink (areas, zones, super areas, injection
// groups, buses ...) for which transfer distribution factors are computed. The case owns its
// directions; the source and sink are not owned and are cleared when they go.
#pragma once

#include <cstdint>
#include <string>

#include "objects/core/KsObject.h"

class TDirection : public TKsObject {
 public:
  KS_CLASS(TDirection, TKsObject)

 public:
  TDirection() = default;
  TDirection(const std::string& name, std::int32_t number, TKsObject* source, TKsObject* sink)
      : Name(name), Number(number), Source(source), Sink(sink) {}

  std::string whoAmI(TIDType, int) const override { return Name; }
  using TKsObject::whoAmI;

  void SetSource(TKsObject* source) { Source = source; }
  void SetSink(TKsObject* sink) { Sink = sink; }

  std::string Name;
  std::int32_t Number = 0;
  TKsObject* Source = nullptr;
  TKsObject* Sink = nullptr;
  bool Include = true;
  bool Processed = false;
  bool ActiveDir = false;
  // The case has already dropped its references to the direction.
  bool PSReferencesDeleted = false;
};
