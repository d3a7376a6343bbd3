// Field rows of the DC line classes: the walk over every row, and the irregular inputs.
#include <gtest/gtest.h>

#include <string>

#include "case/base/CaseModel.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementTestOptions.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/HvdcClasses.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "foundation/fields/FieldNames.h"
#include "objects/core/KsFieldRowsTestSupport.h"
#include "objects/core/ObjectsCore.h"

TEST(DCFieldRows, EveryRowOfEveryDCClassBehaves) {
  RegisterObjectsCore();
  RegisterCase();
  TFactoryOptions options;
  for (const TKsObjectClassInfo* cls : CaseHvdcClasses())
    for (const std::string& fault : ks_test::CheckEveryRow(*cls)) ADD_FAILURE() << fault;
}

TEST(DCFieldRows, TwoTerminalLineInputs) {
  RegisterObjectsCore();
  RegisterCase();
  TFactoryOptions options;
  TBus rect, inv;
  rect.fnum = 11;
  inv.fnum = 12;
  TDCLine line(&rect, &inv, '1');
  const auto put = [&](TSGFieldType f, const std::string& text, std::int32_t loc = 0) {
    return line.PutData(f, text, "", loc);
  };
  const auto text = [&](TSGFieldType f, std::int32_t loc = 0) { return line.SGGetFieldObj(f, loc, 0, 2); };

  line.SetStatus(0);
  EXPECT_TRUE(put(ksfield::DCLMode, "c"));
  EXPECT_EQ(line.MDC, 2);
  EXPECT_EQ(line.getStatus(), 1);  // a mode other than blocked closes the line
  EXPECT_TRUE(put(ksfield::DCLMode, "x"));
  EXPECT_EQ(line.MDC, 2);
  EXPECT_EQ(text(ksfield::DCLMode), "Current (Amps)");

  struct Case {
    const char* what;
    TSGFieldType field;
    const char* input;
    float TDCLine::*member;
    float expected;
  };
  const Case cases[] = {
      {"margin above 1", ksfield::DCMargin, "1.2", &TDCLine::Delti, 1},
      {"margin below 0", ksfield::DCMargin, "-0.1", &TDCLine::Delti, 0},
      {"ratio below a hundredth", ksfield::DCLRTR, "0.001", &TDCLine::RTR, 1},
      {"not a number leaves the value", ksfield::DCLSetVolt, "abc", &TDCLine::VSCHD, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(put(c.field, c.input));
    EXPECT_FLOAT_EQ(line.*c.member, c.expected);
  }
  EXPECT_TRUE(put(ksfield::DCLAlpha, "15"));
  EXPECT_NEAR(line.falpha, 0.261799, 1e-6);
  EXPECT_EQ(text(ksfield::DCLAlpha), "15.00");
  EXPECT_EQ(text(ksfield::BusNum, 1), "12");
  EXPECT_TRUE(put(ksfield::DCLSetPointSpecifiedEnd, "inverter"));
  EXPECT_FALSE(line.fPowerSpecifiedAtRectifier);
  line.fRectTapFixedAC = 1.02f;
  EXPECT_TRUE(put(ksfield::DCLRTAP, "1.05"));
  EXPECT_NEAR(line.fRectTap, 1.03f, 1e-6);
}

TEST(DCFieldRows, VSCLineInputs) {
  RegisterObjectsCore();
  RegisterCase();
  TFactoryOptions options;
  TVSCDCLine line("Link", nullptr);
  const auto put = [&](TSGFieldType f, const std::string& text, std::int32_t loc = 0) {
    return line.PutData(f, text, "", loc);
  };
  const auto text = [&](TSGFieldType f, std::int32_t loc = 0) { return line.SGGetFieldObj(f, loc, 0, 2); };
  struct Case {
    const char* what;
    TSGFieldType field;
    std::int32_t loc;
    const char* input;
    const char* shown;
  };
  const Case cases[] = {
      {"power mode by its letter", ksfield::DCMode, 0, "p", "Power"},
      {"an unknown letter keeps the mode", ksfield::DCMode, 0, "X", "Power"},
      {"AC side", ksfield::MWSetSide, 0, "ac side", "AC Side"},
      {"neither side keeps it", ksfield::MWSetSide, 0, "both", "AC Side"},
      {"DC side", ksfield::MWSetSide, 0, "dc", "DC Side"},
      {"yes closes", ksfield::LineStatus, 0, "yes", "Closed"},
      {"no opens", ksfield::LineStatus, 0, "no", "Open"},
      {"1 closes", ksfield::LineStatus, 0, "1", "Closed"},
      {"power factor at the to end", ksfield::ACMode, 1, "pf", "Power Factor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(put(c.field, c.input, c.loc));
    EXPECT_EQ(text(c.field, c.loc), c.shown);
  }
  EXPECT_TRUE(put(ksfield::LineAmp, "500", 2));
  EXPECT_DOUBLE_EQ(line.fDCCurrent_kAmp, 0.5);
  EXPECT_TRUE(put(ksfield::EMSDeviceID, "A,'B,C'", 3));
  ASSERT_EQ(line.fEMSXFIDsTo.size(), 2u);
  EXPECT_EQ(line.fEMSXFIDsTo[1], "B,C");
  EXPECT_EQ(text(ksfield::EMSDeviceID, 3), "A,'B,C'");
}

TEST(DCFieldRows, MultiTerminalPartsInputs) {
  RegisterObjectsCore();
  RegisterCase();
  TFactoryOptions options;
  TMTDCConverter conv;
  conv.ConvType = 'R';
  struct Case {
    const char* what;
    TSGFieldType field;
    const char* input;
    float TMTDCConverter::*member;
    float expected;
  };
  const Case cases[] = {
      {"margin above 1", ksfield::MTDCConvMargin, "1.5", &TMTDCConverter::Marg, 1},
      {"margin below 0", ksfield::MTDCConvMargin, "-0.2", &TMTDCConverter::Marg, 0},
      {"a ratio of 1 moves the AC base", ksfield::MTDCConvDCBase, "345", &TMTDCConverter::EBas, 345},
      {"ratio below a hundredth", ksfield::MTDCConvXFRat, "0.001", &TMTDCConverter::TR, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(conv.PutData(c.field, c.input, "", 0));
    EXPECT_FLOAT_EQ(conv.*c.member, c.expected);
  }
  conv.TR = 1.5f;
  conv.EBas = 230;
  EXPECT_TRUE(conv.PutData(ksfield::MTDCConvDCBase, "460", "", 0));
  EXPECT_FLOAT_EQ(conv.TR, 2.0f);  // otherwise the ratio moves
  conv.ConvType = 'I';
  EXPECT_EQ(conv.SGGetFieldObj(ksfield::MTDCConvMargin, 0, 0, 2), "");  // an inverter has no margin
  EXPECT_TRUE(conv.PutData(ksfield::EMSDeviceID, "T1,T2", "", 1));
  EXPECT_EQ(conv.fEMSXFIDs.size(), 2u);
  EXPECT_EQ(conv.SGGetFieldObj(ksfield::EMSDeviceID, 1, 0, 0), "T1,T2");

  TMTDCBus bus;
  EXPECT_TRUE(bus.PutData(ksfield::BusName, "ABCDEFGHIJ", "", 0));
  EXPECT_EQ(bus.Name, "ABCDEFGH");
  EXPECT_TRUE(bus.PutData(ksfield::BusName, "OTHER", "", 1));  // the AC bus name is not entered here
  EXPECT_EQ(bus.Name, "ABCDEFGH");

  TMTDCLine line;
  EXPECT_TRUE(line.PutData(ksfield::MTDCLineRL, "12.5", "", 0));
  EXPECT_FLOAT_EQ(line.RDC(), 12.5f);
}

TEST(DCFieldRows, MultiTerminalNetworkInputs) {
  RegisterObjectsCore();
  RegisterCase();
  TFactoryOptions options;
  TMultiTerminalDC net(nullptr, 3, 1, nullptr, 0, 0, 0);
  net.DCBusList.Add(std::make_unique<TMTDCBus>());
  net.DCBusList.Add(std::make_unique<TMTDCBus>());
  EXPECT_TRUE(net.PutData(ksfield::MTDCMode, "c", "", 0));
  EXPECT_EQ(net.MTDCMode, 2);
  EXPECT_TRUE(net.PutData(ksfield::MTDCMode, "x", "", 0));
  EXPECT_EQ(net.MTDCMode, 2);
  EXPECT_TRUE(net.PutData(ksfield::MTDCStatus, "yes", "", 0));
  EXPECT_EQ(net.MTDCStatus, 1);
  EXPECT_EQ(net.SGGetFieldObj(ksfield::MTDCCount, 1, 0, 0), "2");
  EXPECT_EQ(net.SGGetFieldObj(ksfield::MTDCNum, 0, 0, 0), "3");
}
