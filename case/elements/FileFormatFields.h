// Field lists that the element classes give to file writers and record readers: the default
// fields written for a class, and the helpers that name them by variable name.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/fields/globtype.h"
#include "objects/core/KsObject.h"

// One field of a default file-format list, named by the class's variable name. A width of
// SGFormatNotSpecified leaves the writer's own format.
struct TFileFormatField {
  const char* name;
  std::int32_t digits = SGFormatNotSpecified;
  std::int32_t rod = SGFormatNotSpecified;
};

// Appends each named field that the class answers; a name the class does not register is left
// out (it could not be written anyway).
void AddNamedFileFormatFields(TKsObjectClass cls, TSGFieldList& list, std::span<const TFileFormatField> fields);

// OwnerNum k and OwnerPerc k (8, 4) for each of the class's owners.
void AddOwnerFileFormatFields(TKsObjectClass cls, TSGFieldList& list, int owners);

// The key-field choice of a save that writes buses by the case's subdata key choice. While such
// a save runs, the choice is set; under choice 1 (name and nominal kV) the default lists name
// buses by their name-and-kV identity instead of their number.
bool KeyFieldsFollowSubdataChoice();
bool KeyFieldsUseBusNameNomkV();

// Sets the key-field choice for the lifetime of the scope and restores the previous one.
class TKeyFieldsSubdataChoiceScope {
 public:
  explicit TKeyFieldsSubdataChoiceScope(int keyFieldsToUseInSubdata);
  ~TKeyFieldsSubdataChoiceScope();
  TKeyFieldsSubdataChoiceScope(const TKeyFieldsSubdataChoiceScope&) = delete;
  TKeyFieldsSubdataChoiceScope& operator=(const TKeyFieldsSubdataChoiceScope&) = delete;

 private:
  bool oldFollow_;
  int oldChoice_;
};
