// Builds small cases in code for tests: a few lines per case.
//
//   auto ps = std::make_unique<TPowerSystem>("two buses");
//   TCaseBuilder b(*ps);
//   b.Bus(1, "ONE", 138).Bus(2, "TWO", 138).Load(2, "1", 50, 10).Line(1, 2, "1", 0.01, 0.1, 0.02);
//
// Buses join their area and zone (created by number when missing); branches are linked into
// the case's chain in end-number order; everything belongs to the case.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TPowerSystem;
class TBus;
class TBusLoad;
class TTRLine;
class TGen;
class TSwitchedSHunt;

class TCaseBuilder {
 public:
  explicit TCaseBuilder(TPowerSystem& ps) : ps_(ps) {}

  TCaseBuilder& Area(std::int32_t number, const std::string& name);
  TCaseBuilder& Zone(std::int32_t number, const std::string& name);
  // The name defaults to the number; voltage 1.0 per unit at angle 0.
  TCaseBuilder& Bus(std::int32_t number, const std::string& name = std::string(), float nomKV = 138,
                    std::int32_t area = 1, std::int32_t zone = 1);
  TCaseBuilder& Load(std::int32_t bus, const std::string& id, float mw, float mvar);
  // MW and Mvar in MW and Mvar on a 100 MVA base; regulating its own bus at voltPU.
  TCaseBuilder& Gen(std::int32_t bus, const std::string& id, double mw, double maxMW,
                    double voltPU = 1.0);
  TCaseBuilder& Shunt(std::int32_t bus, const std::string& id, float nominalMvar);
  TCaseBuilder& Line(std::int32_t from, std::int32_t to, const std::string& circuit, double r,
                     double x, double b);
  TCaseBuilder& Transformer(std::int32_t from, std::int32_t to, const std::string& circuit,
                            double r, double x, double tap, double phaseDeg = 0);

  TPowerSystem& Case() { return ps_; }
  TBus* LastBus() const { return lastBus_; }
  TBusLoad* LastLoad() const { return lastLoad_; }
  TTRLine* LastLine() const { return lastLine_; }
  TGen* LastGen() const { return lastGen_; }
  TSwitchedSHunt* LastShunt() const { return lastShunt_; }

 private:
  TTRLine* AddBranch(std::int32_t from, std::int32_t to, const std::string& circuit, int btype,
                     double r, double x, double b, double tap, double phaseDeg);

  TPowerSystem& ps_;
  TBus* lastBus_ = nullptr;
  TBusLoad* lastLoad_ = nullptr;
  TTRLine* lastLine_ = nullptr;
  TGen* lastGen_ = nullptr;
  TSwitchedSHunt* lastShunt_ = nullptr;
};

// A 30-bus, 41-branch meshed case with 4 transformers, 21 loads, 6 generators, 2 switched
// shunts, 3 areas and 2 zones.
std::unique_ptr<TPowerSystem> MakeCase30();
