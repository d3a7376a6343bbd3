#include "objects/core/KsMetaDataColumns.h"

#include "objects/core/KsObjectSettings.h"

std::string TKsMetaDataColumnList::Header(int k) const {
  if (k < 0 || k >= Count()) return {};
  const TSGFieldLocMetaTypeRecord& c = Columns[static_cast<std::size_t>(k)];
  const auto* cls = static_cast<const TKsObjectClassInfo*>(c.theType ? c.theType : &TKsObject::ClassObject);
  return c.theName + " " + cls->SGGetColHeader(c.theField, c.theBusloc) + " " +
         std::string(MetaTypeDisplayName(c.theMeta));
}

std::string TKsMetaDataColumnList::Value(const TKsObject& obj, int k, int width, int decimals) const {
  if (k < 0 || k >= Count()) return {};
  const TSGFieldLocMetaTypeRecord& c = Columns[static_cast<std::size_t>(k)];
  return obj.sgGetFieldMetaData(c.theField, c.theBusloc, width, decimals, c.theMeta);
}
