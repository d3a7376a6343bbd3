#include "ui/core/DpiScaling.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/core/UiSettings.h"

namespace {

struct DpiSettings : ::testing::Test {
  void SetUp() override { UiSettingsClear(); }
  void TearDown() override {
    UiSettingsClear();
    SetScreenDPI(96);
  }
};

TEST_F(DpiSettings, ProductKeyDecidesWhetherTheSystemIsAsked) {
  UiSettingsWriteInteger("\\Control Panel\\Desktop", "LogPixels", 144);
  RegistryReadDPI();
  EXPECT_EQ(ScreenDPI(), 96);  // no product key: the system value is not consulted

  UiSettingsCreateKey(ProductSettingsKey(-2) + "Environment");  // a version two back
  RegistryReadDPI();
  EXPECT_EQ(ScreenDPI(), 144);

  UiSettingsWriteInteger("\\software\\kestrom\\vequor 20\\environment", "dpiscale", 120);
  RegistryReadDPI();
  EXPECT_EQ(ScreenDPI(), 120);
}

TEST_F(DpiSettings, AppliedDpiAndUnusableValues) {
  UiSettingsCreateKey(ProductSettingsKey(0) + "Environment");
  UiSettingsWriteInteger("\\Control Panel\\Desktop\\WindowMetrics", "AppliedDPI", 168);
  RegistryReadDPI();
  EXPECT_EQ(ScreenDPI(), 168);
  UiSettingsWriteInteger(ProductSettingsKey(0) + "Environment", "DPIScale", 0);
  RegistryReadDPI();
  EXPECT_EQ(ScreenDPI(), 168);  // a zero scale is passed over
}

TEST(FontSizing, WindowAsHighAsTheScreenDrawsAtTheDpiSize) {
  TFontSizingInput in;
  in.ScreenWidth = 1920;
  in.ScreenHeight = 1080;
  in.Height = 1080;
  in.ClientHeight = 1050;  // 30 pixels of frame
  in.ClientHeightScaled = 1050;
  in.Dpi = 120;
  const double ratio = HeightRatioForFontSizing(in);
  EXPECT_DOUBLE_EQ(ratio, 1.25);
  EXPECT_EQ(ScaledFontHeight(16, ratio, 1), 20);
  EXPECT_EQ(ScaledFontHeight(16, ratio, -2), 40);  // the zoom's sign does not matter

  in.UniformXY = true;
  in.Width = 960;
  in.ClientWidth = 940;
  in.ClientWidthScaled = 950;
  EXPECT_DOUBLE_EQ(HeightRatioForFontSizing(in), 950 * 0.86 / 1900);

  in.ScreenWidth = 0;  // no screen: a finite ratio
  EXPECT_TRUE(std::isfinite(HeightRatioForFontSizing(in)));
}

}  // namespace
