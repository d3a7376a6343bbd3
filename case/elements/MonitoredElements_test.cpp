// Monitored elements and the stand-alone Y-bus rows.
#include <gtest/gtest.h>

#include "case/elements/Bus.h"
#include "case/elements/MonitoredElements.h"
#include "foundation/fields/FieldNames.h"

TEST(MonitoredElement, PlotSelectionAndText) {
  TBus bus{nullptr, "Main", 7, 1, 1, 1, 1.0, 0, 138, 0, 0};
  TMonitoredElement m(&bus, 0, ksfield::BusPUVolt, "Voltage", true);
  EXPECT_FALSE(m.shouldPlot());
  EXPECT_FALSE(m.shouldPlot(ksfield::BusPUVolt)) << "an unselected element plots nothing";
  const struct {
    const char* text;
    bool want;
  } writes[] = {{"yes", true}, {"No", false}, {"T", true}, {"", false}, {"1", true}, {"x", false}};
  for (const auto& w : writes) {
    EXPECT_TRUE(m.PutData(ksfield::Plot, w.text, "", 0));
    EXPECT_EQ(m.shouldPlot(), w.want) << "'" << w.text << "'";
  }
  m.setPlotSelection(true);
  EXPECT_EQ(m.SGGetFieldObj(ksfield::Plot, 0, 0, 0), "YES");
  EXPECT_TRUE(m.shouldPlot(0));
  EXPECT_TRUE(m.shouldPlot(ksfield::BusPUVolt));
  EXPECT_FALSE(m.shouldPlot(ksfield::BusAngle));
  EXPECT_EQ(m.ToString().rfind("Voltage: ", 0), 0u);
  TMonitoredElement alone(nullptr, 0, ksfield::BusPUVolt, "Voltage", true);
  EXPECT_EQ(alone.ToString(), "Voltage") << "no object, no separator";
}

TEST(YBusMatrixPrimative, RowsInRangeOnly) {
  TYBusMatrixPrimative m(3);
  ybspnt e = nullptr, prev = nullptr;
  m.Storage.FindOrInsert(3, 2, e, prev);
  EXPECT_EQ(m.Head(0), nullptr);
  EXPECT_EQ(m.Head(4), nullptr);
  EXPECT_EQ(m.Head(3), e);
  EXPECT_EQ(m.Diag(-1), nullptr);
  m.BuildFull(nullptr);
  EXPECT_TRUE(m.fBuilt);
  m.Clear();
  EXPECT_FALSE(m.fBuilt);
  EXPECT_EQ(m.Head(3), nullptr);
  TYBusMatrixPrimative none;
  EXPECT_EQ(none.Head(1), nullptr);
}
