// The requested meta-data grid columns (field 4389): each names a field of a class and the
// kind of meta data shown for it. Installed process-wide with SetMetaDataColumns.
#pragma once

#include <string>
#include <vector>

#include "objects/core/KsObject.h"

struct TSGFieldLocMetaTypeRecord {
  std::string theName;
  TKsObjectClass theType = nullptr;  // the class whose column header names the field
  TSGFieldType theField = 0;
  std::int32_t theBusloc = 0;
  TMetaType theMeta = mtNone;
};

class TKsMetaDataColumnList : public IKsMetaDataColumns {
 public:
  std::vector<TSGFieldLocMetaTypeRecord> Columns;

  int Count() const override { return static_cast<int>(Columns.size()); }
  // "name header kind"; empty outside the list.
  std::string Header(int k) const override;
  // The object's meta data of the column's field and kind; empty outside the list.
  std::string Value(const TKsObject& obj, int k, int width, int decimals) const override;
};
