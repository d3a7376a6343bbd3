#include "foundation/math/SmallHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/Counters.h"
#include "platform/Random.h"
#include "testing/KsTestFolder.h"

namespace fs = std::filesystem;

TEST(SmallHelpers, SignedStatus) {
  struct Case { int start; const char* op; int result; };
  const Case cases[] = {{5, "toggle", -5}, {-5, "toggle", 5}, {0, "toggle", -1}, {-1, "toggle", 0},
                        {0, "off", -1},    {-7, "on", 7},     {-1, "on", 0},    {4, "no", -4},
                        {4, "12", 12},     {4, "yes", 4},     {0, " N", -1}};
  for (const Case& c : cases) {
    int n = c.start;
    const std::string op = c.op;
    if (op == "toggle") ToggleSignedStatus(n);
    else if (op == "off") SetSignedStatus(false, n);
    else if (op == "on") SetSignedStatus(true, n);
    else SetSignedStatusFromText(op, n);
    EXPECT_EQ(n, c.result) << c.start << " " << c.op;
  }
}

TEST(SmallHelpers, NumericPieces) {
  double im, re;
  EXPECT_EQ(ComplexTimesConjugateParts(1, 2, 3, 4, im, re), 11);
  EXPECT_EQ(im, 2);
  KsDComplex r;
  ComplexMulRotation({1, 0}, 1, 0, r);  // back-rotation by 90 degrees
  EXPECT_EQ(r.re, 0);
  EXPECT_EQ(r.im, -1);
  EXPECT_FLOAT_EQ(PointToRectangleDistance(0, 10, 10, 0, -3, -4), 5);
  EXPECT_FLOAT_EQ(PointToRectangleDistance(0, 10, 10, 0, 5, 5), 0);
  EXPECT_EQ(DefaultPlotColor(17), DefaultPlotColor(0));
  EXPECT_EQ(DefaultPlotColor(3), 0xFF);
  SetRandSeed(12345);
  double sum = 0, sq = 0;
  for (int i = 0; i < 20000; ++i) {
    const double g = GaussianRandom(2);
    sum += g;
    sq += g * g;
  }
  EXPECT_NEAR(sum / 20000, 0, 0.05);
  EXPECT_NEAR(std::sqrt(sq / 20000), 2, 0.05);
}

TEST(SmallHelpers, DatesHostAndPlacement) {
  TDateTime v = 0;
  EXPECT_FALSE(TryTextToDateTime("", v));
  EXPECT_EQ(v, -693594);
  EXPECT_EQ(DateTimeToMDYHM(36526.5), "01/01/2000 12:00");
  EXPECT_FALSE(ComputerName().empty());
  int left = 1800, top = -20;
  FitWindowOnDesktop(400, 300, left, top, 1, TRect{0, 0, 1920, 1080});
  EXPECT_EQ(left, 1520);
  EXPECT_EQ(top, 0);
  left = 100;
  FitWindowOnDesktop(400, 300, left, top, 150, TRect{0, 0, 1920, 1080});  // 150 %
  EXPECT_EQ(left, 100);
  WaitUntilPerformanceCount(QueryPerformanceCounter() - 1, 1);  // already past: returns
}

TEST(SmallHelpers, RotateNumberedFiles) {
  const TTestFolder folder;
  const fs::path dir = folder.File("rotate");
  fs::create_directories(dir);
  auto touch = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
  auto read = [&](const std::string& name) {
    std::ifstream f(dir / name);
    std::string s;
    std::getline(f, s);
    return s;
  };
  touch("log.txt", "new");
  touch("log_1.txt", "one");
  touch("log_2.txt", "two");
  touch("log_3.txt", "three");
  touch("log_old.txt", "keep me");
  EXPECT_TRUE(RotateNumberedFiles((dir / "log.txt").string(), 3));
  EXPECT_EQ(read("log_1.txt"), "new");
  EXPECT_EQ(read("log_2.txt"), "one");
  EXPECT_EQ(read("log_3.txt"), "two");
  EXPECT_FALSE(fs::exists(dir / "log.txt"));
  EXPECT_EQ(read("log_old.txt"), "keep me");  // not part of the numbered history
  // Numbers order numerically: _10 comes after _2.
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (int i = 1; i <= 10; ++i) touch("h_" + std::to_string(i) + ".log", std::to_string(i));
  touch("h.log", "0");
  EXPECT_TRUE(RotateNumberedFiles((dir / "h.log").string(), 11));
  EXPECT_EQ(read("h_1.log"), "0");
  EXPECT_EQ(read("h_3.log"), "2");
  EXPECT_EQ(read("h_11.log"), "10");
  fs::remove_all(dir);
}
