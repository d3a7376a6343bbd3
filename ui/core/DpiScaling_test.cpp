#include "ui/core/DpiScaling.h"

#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>

#include "foundation/text/BuildInfo.h"
#include "platform/Settings.h"
#include "testing/KsTestFolder.h"

namespace {

struct DpiSettings : ::testing::Test {
  const TTestFolder folder;
  const std::string file = folder.File("dpi_settings.ini");
  std::unique_ptr<TSettingsStore> store;
  void SetUp() override {
    std::filesystem::remove(file);
    store = std::make_unique<TSettingsStore>(file);
  }
  void TearDown() override {
    std::filesystem::remove(file);
    SetScreenDPI(96);
  }
};

TEST_F(DpiSettings, ProductKeyDecidesWhetherTheSystemIsAsked) {
  store->WriteInteger("\\Control Panel\\Desktop", "LogPixels", 144);
  RegistryReadDPI(*store);
  EXPECT_EQ(ScreenDPI(), 96);  // no product key: the system value is not consulted

  store->CreateKey(GetRegistryBaseKey(-2) + "Environment");  // a version two back
  RegistryReadDPI(*store);
  EXPECT_EQ(ScreenDPI(), 144);

  store->WriteInteger("\\software\\kestrom\\vequor 20\\environment", "dpiscale", 120);
  RegistryReadDPI(*store);
  EXPECT_EQ(ScreenDPI(), 120);
}

TEST_F(DpiSettings, AppliedDpiAndUnusableValues) {
  store->CreateKey(GetRegistryBaseKey(0) + "Environment");
  store->WriteInteger("\\Control Panel\\Desktop\\WindowMetrics", "AppliedDPI", 168);
  RegistryReadDPI(*store);
  EXPECT_EQ(ScreenDPI(), 168);
  store->WriteInteger(GetRegistryBaseKey(0) + "Environment", "DPIScale", 0);
  RegistryReadDPI(*store);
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
