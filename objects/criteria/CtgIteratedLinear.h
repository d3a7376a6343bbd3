// What the iterated linear contingency solution asks of criteria: which fields they read and
// whether it can evaluate them. The contingency layer brings the field test; this is the
// least of its contract that conditions and filters need.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "objects/core/KsObject.h"

enum TCTGIteratedLinearSearchedObjectType : std::uint8_t {
  ctgsotNone, ctgsotValid, ctgsotNotValid, ctgsotValidNeedIterated, ctgsotNotValidNeedIterated
};

struct TCTGFoundField {
  const TKsObject* Object = nullptr;
  TSGFieldType Field = 0;
  std::int32_t Location = 0;
  bool operator==(const TCTGFoundField&) const = default;
};
using TCTGFoundFieldList = std::vector<TCTGFoundField>;

// A searched criterion: its kind and the fields its search found.
struct TCTGIteratedLinearSearchedObject {
  TCTGIteratedLinearSearchedObject(TCTGIteratedLinearSearchedObjectType kind, const TCTGFoundFieldList& found,
                                   std::size_t start)
      : Kind(kind), Found(found.begin() + static_cast<std::ptrdiff_t>(std::min(start, found.size())), found.end()) {}
  TCTGIteratedLinearSearchedObjectType Kind;
  TCTGFoundFieldList Found;
};
using TCTGSearchedObjectDict = std::map<const TKsObject*, TCTGIteratedLinearSearchedObject>;

// The search kind of one field of the object the criterion applies to.
using TCTGIteratedLinearValidFieldFunc = std::function<TCTGIteratedLinearSearchedObjectType(
    const TKsObject* obj, IKsDataModel* dataModel, TSGFieldType field, std::int32_t location,
    TCTGSearchedObjectDict& dict, std::vector<TKsObject*>* extraMonitors, TCTGFoundFieldList& found)>;

class ICTGIteratedLinearValidation {
 public:
  virtual TCTGIteratedLinearSearchedObjectType ValidForCTGIteratedLinear(
      const TKsObject* FieldAppliesToThisObject, IKsDataModel* TheDataModel, TCTGSearchedObjectDict& SearchedObjectDict,
      const TCTGIteratedLinearValidFieldFunc& ValidFieldFunc, std::vector<TKsObject*>* ExtraMonitorList,
      TCTGFoundFieldList& FoundFieldList) const = 0;

 protected:
  ~ICTGIteratedLinearValidation() = default;
};

void MergeSearchType(TCTGIteratedLinearSearchedObjectType& stored, TCTGIteratedLinearSearchedObjectType found);
bool TryGetIteratedLinearSearchInfo(const TKsObject* obj, TCTGIteratedLinearSearchedObjectType& kind,
                                    const TCTGSearchedObjectDict& dict, TCTGFoundFieldList& found);
