#include "objects/core/KsMetaDataColumns.h"

#include <gtest/gtest.h>

#include "objects/core/KsObjectTestClasses.h"
#include "objects/core/ObjectsCore.h"

TEST(KsMetaDataColumns, ColumnsShowTheStoredMetaDataOfTheirField) {
  RegisterObjectsCore();
  TKsMetaDataColumnList columns;
  columns.Columns.push_back({"Q", &TTestElement::ClassObject, 3, 1, mtQuality});
  columns.Columns.push_back({"P", nullptr, 505, 0, mtPointName});
  SetMetaDataColumns(&columns);
  TTestElement obj;
  obj.sgPutMetaData(3, 1, mtQuality, "suspect");
  obj.sgPutMetaData(3, 1, mtPointName, "not shown");
  const auto& cls = TTestElement::ClassObject;
  EXPECT_EQ(cls.SGGetColHeader(ksfield::MetaData, 0), "Q " + cls.SGGetColHeader(3, 1) + " Quality");
  EXPECT_EQ(cls.SGGetColHeader(ksfield::MetaData, 1),
            "P " + TKsObject::ClassObject.SGGetColHeader(505, 0) + " Point Name");
  EXPECT_EQ(obj.SGGetField(ksfield::MetaData, 0, 10, 2), "suspect");
  EXPECT_EQ(obj.SGGetField(ksfield::MetaData, 1, 10, 2), "");
  EXPECT_EQ(obj.SGGetField(ksfield::MetaData, 2, 10, 2), "");
  EXPECT_EQ(cls.SGGetColHeader(ksfield::MetaData, 2), "");
  SetMetaDataColumns(nullptr);
}
