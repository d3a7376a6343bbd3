#include "objects/core/KsConditionalFormats.h"

#include <gtest/gtest.h>

#include "foundation/math/StreamCodecs.h"
#include "objects/core/KsObjectTestClasses.h"
#include "platform/SysUtils.h"

namespace {
class TFormatList;

// A format that sets the pen colour (and, when asked, the fill) to its own colour.
class TFormat : public TKsObject, public IKsConditionalFormat {
 public:
  TFormat(std::string n, const IKsConditionalFormatList* owner, std::int32_t c) : name(std::move(n)), list(owner), color(c) {}
  std::string name;
  const IKsConditionalFormatList* list;
  std::int32_t color;
  bool fill = false;
  std::string Name() const override { return name; }
  const IKsConditionalFormatList* OwnedBy() const override { return list; }
  bool DoPenThickness(const TKsObject&, std::int16_t&) override { return false; }
  bool DoPenStyle(const TKsObject&, std::uint8_t&) override { return false; }
  bool DoPenColor(const TKsObject&, std::int32_t& c) override {
    c = color;
    return true;
  }
  bool DoPenFillColor(const TKsObject&, std::int32_t& c) override {
    if (fill) c = color;
    return fill;
  }
  void DoPenFillOverride(const TKsObject&, TCDFFillColorOverride& o) override { o = fcoOverrideFill; }
  bool DoFontName(const TKsObject&, std::string&) override { return false; }
  bool DoFontHeight(const TKsObject&, std::int16_t&) override { return false; }
  bool DoFontEffects(const TKsObject&, TFontStyles&) override { return false; }
  bool DoFontColor(const TKsObject&, std::int32_t&) override { return false; }
  bool DoBlink(const TKsObject&, std::int32_t&, std::int32_t&) override { return false; }
  bool DoXout(const TKsObject&, std::int32_t&, double&) override { return false; }
  bool DoScale(const TKsObject&, double&) override { return false; }
  bool DoShowFlows(const TKsObject&, std::int32_t&, std::int32_t&) override { return false; }
  bool DoHideFlows(const TKsObject&) override { return false; }
};

// A data model with two formats; "Red" applies to every object it is asked about.
class TFormatList : public IKsConditionalFormatList, public IKsDataModel {
 public:
  TFormat red{"Red", this, 0xFF}, fill{"Fill", this, 0x00FF00};
  TFormatList() { fill.fill = true; }
  TKsObject* FindByName(const std::string& name) override {
    if (name == "Red") return &red;
    if (name == "Fill") return &fill;
    return nullptr;
  }
  void GetDynamicFormatListForObject(std::vector<TKsObject*>& list, const TKsObject&, TSGFieldType,
                                     std::int32_t) override {
    list.push_back(&red);
  }
  IKsConditionalFormatList* DynamicFormattingList() override { return this; }
};

class TDrawn : public TTestElement {
 public:
  IKsDataModel* model = nullptr;
  IKsDataModel* getDataModel() const override { return model; }
};
}  // namespace

TEST(KsConditionalFormats, DrawingQuestionsAskTheFormatsInOrder) {
  TFormatList formats;
  TDrawn obj;
  obj.model = &formats;
  std::int32_t color = 5;
  EXPECT_FALSE(obj.HasCDFColorForDraw(color));  // not being drawn
  EXPECT_EQ(color, -1);
  obj.InitializeDraw(false);
  EXPECT_FALSE(obj.HasCDFColorForDraw(color));
  obj.FinalizeDraw();

  obj.DynamicFormattingSubscription = std::make_unique<std::vector<TKsObject*>>(std::vector<TKsObject*>{&formats.fill});
  obj.InitializeDraw(true);
  ASSERT_EQ(obj.DynamicFormatListForDrawing->size(), 2u);  // subscriptions first, then the model's
  EXPECT_TRUE(obj.HasCDFColorForDraw(color));
  EXPECT_EQ(color, 0x00FF00);
  std::int32_t fill = 0;
  TCDFFillColorOverride how = fcoOverrideNoFill;
  EXPECT_TRUE(obj.HasCDFFillColorForDraw(fill, how));
  EXPECT_EQ(how, fcoOverrideFill);
  std::int16_t thickness = 3;
  EXPECT_FALSE(obj.HasCDFThicknessForDraw(thickness));
  EXPECT_EQ(thickness, 3);
  EXPECT_FALSE(obj.DoCDFHideFlowArrows());
  obj.FinalizeDraw();
  EXPECT_FALSE(obj.DynamicFormatListForDrawing);
}

TEST(KsConditionalFormats, EnabledFormatsRoundTripByName) {
  TFormatList formats, other;
  TDrawn obj;
  obj.model = &formats;
  TMemoryStream stream;
  stream.WriteValue<std::int32_t>(3);
  for (const char* name : {"Fill", "Missing", "Fill"}) WriteStringToStream(stream, name, true);
  stream.SetPosition(0);
  obj.ReadEnabledDynamicFormats(stream);
  ASSERT_TRUE(obj.EnabledDynamicFormats());
  EXPECT_EQ(*obj.EnabledDynamicFormats(), std::vector<TKsObject*>{&formats.fill});

  TMemoryStream written;
  obj.WriteEnabledDynamicFormats(written);
  written.SetPosition(0);
  EXPECT_EQ(written.ReadValue<std::int32_t>(), 1);
  EXPECT_EQ(ReadStringFromStream(written, true), "Fill");

  obj.model = &other;  // formats of another data model are not written
  TMemoryStream none;
  obj.WriteEnabledDynamicFormats(none);
  none.SetPosition(0);
  EXPECT_EQ(none.ReadValue<std::int32_t>(), 0);

  TMemoryStream bad;
  bad.WriteValue<std::int32_t>(1000000);
  bad.SetPosition(0);
  EXPECT_THROW(obj.ReadEnabledDynamicFormats(bad), EReadError);
}
