// Default file-format, required and priority field lists of loads and switched shunts.
#include "case/elements/FileFormatFields.h"

#include <gtest/gtest.h>

#include <string>

#include "case/base/CaseModel.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Substation.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "foundation/fields/VariableNameManager.h"

namespace {
struct FileFormatFields : ::testing::Test {
  static void SetUpTestSuite() { RegisterCase(); }
};

std::string NameAt(TKsObjectClass cls, const TSGFieldList& list, int i) {
  std::string name;
  const TSGFieldTypeBusLoc* f = list.item(i);
  if (f != nullptr) GetVariableNameManager().TryGetVariableName(cls, {f->TheField, f->busloc}, name);
  return name;
}

std::string Names(TKsObjectClass cls, const TSGFieldList& list) {
  std::string all;
  for (int i = 0; i < list.Count(); ++i) all += NameAt(cls, list, i) + " ";
  return all;
}
}  // namespace

TEST_F(FileFormatFields, SwitchedShuntListsBlocksThenOwnersWithTheirFormats) {
  const TKsObjectClassInfo* cls = &TSwitchedSHunt::ClassObject;
  TSGFieldList list;
  cls->addFileFormatFields(list);
  // Fields whose rows the class does not register yet are left out; the order holds.
  ASSERT_LE(list.Count(), 85) << Names(cls, list);
  EXPECT_EQ(NameAt(cls, list, 0), "BusNum");
  const int blocks = list.findfield(ksfield::SSBlockNumSteps, 0);
  ASSERT_GT(blocks, 0);
  EXPECT_EQ(NameAt(cls, list, blocks - 1), "MvarNom");
  for (int b = 0; b < 10; ++b) {
    const TSGFieldTypeBusLoc* steps = list.item(blocks + 2 * b);
    const TSGFieldTypeBusLoc* mvar = list.item(blocks + 1 + 2 * b);
    EXPECT_EQ(steps->TheField, ksfield::SSBlockNumSteps);
    EXPECT_EQ(mvar->TheField, ksfield::SSBlockMVarPerStep);
    EXPECT_EQ(steps->busloc, b);
    EXPECT_EQ(mvar->busloc, b);
    EXPECT_EQ(mvar->digits, 9);
    EXPECT_EQ(mvar->rod, 3);
  }
  EXPECT_EQ(NameAt(cls, list, blocks + 20), "MWNom");
  const int owners = list.Count() - 8;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(list.item(owners + 2 * k)->TheField, ksfield::OwnerNum);
    EXPECT_EQ(list.item(owners + 2 * k)->busloc, k);
    EXPECT_EQ(list.item(owners + 1 + 2 * k)->TheField, ksfield::OwnPercent);
    EXPECT_EQ(list.item(owners + 1 + 2 * k)->digits, 8);
  }
  const int delay = list.findfield(ksfield::MoveDelay, 0);
  ASSERT_GE(delay, 0);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(list.item(delay + k)->busloc, k);
    EXPECT_EQ(list.item(delay + k)->digits, 8);
    EXPECT_EQ(list.item(delay + k)->rod, 0);
  }
}

TEST_F(FileFormatFields, DeviceBusFollowsTheSaveKeyChoiceAndIsRestored) {
  const TKsObjectClassInfo* cls = &TBusLoad::ClassObject;
  const auto first = [&] {
    TSGFieldList list;
    cls->addFileFormatFields(list);
    return NameAt(cls, list, 0);
  };
  EXPECT_EQ(first(), "BusNum");
  {
    TKeyFieldsSubdataChoiceScope byName(1);
    EXPECT_EQ(first(), "BusNameNomkV");
    {
      TKeyFieldsSubdataChoiceScope byNumber(0);
      EXPECT_TRUE(KeyFieldsFollowSubdataChoice());
      EXPECT_EQ(first(), "BusNum");
    }
    EXPECT_EQ(first(), "BusNameNomkV");
  }
  EXPECT_FALSE(KeyFieldsFollowSubdataChoice());
  EXPECT_EQ(first(), "BusNum");
  TSGFieldList list;
  cls->addFileFormatFields(list);
  ASSERT_GE(list.Count(), 9) << Names(cls, list);
  EXPECT_EQ(NameAt(cls, list, 1), "ID");
  EXPECT_EQ(NameAt(cls, list, 3), "SMW");
  EXPECT_EQ(list.item(3)->digits, 9);
  EXPECT_EQ(list.item(3)->rod, 3);
}

TEST_F(FileFormatFields, RequiredAndPriorityFieldsEndWithTheClassOwn) {
  const struct {
    const TKsObjectClassInfo* cls;
    const char* last[3];
  } cases[] = {{&TBusLoad::ClassObject, {"Status", "SMW", "SMvar"}},
               {&TSwitchedSHunt::ClassObject, {"Status", "ShuntMode", "MvarNom"}}};
  for (const auto& c : cases) {
    std::unique_ptr<TSGFieldList> req = c.cls->RequiredFieldsThatAreNotKeys();
    ASSERT_TRUE(req && req->Count() >= 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(NameAt(c.cls, *req, req->Count() - 3 + i), c.last[i]);
  }
  TSGFieldList paste;
  std::unique_ptr<TSGFieldList> prio = TSwitchedSHunt::ClassObject.PriorityFields(paste, adktPrimary);
  ASSERT_TRUE(prio && prio->Count() >= 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(prio->item(k)->TheField, ksfield::OwnerNum) << "the owners come first";
}

TEST_F(FileFormatFields, BusAndGeneratorListsUnderTheNameKeyChoice) {
  const TKsObjectClassInfo* bus = &TBus::ClassObject;
  const TKsObjectClassInfo* gen = &TGen::ClassObject;
  TSGFieldList plain;
  bus->addFileFormatFields(plain);
  EXPECT_EQ(NameAt(bus, plain, 0), "Number");
  const int nomkv = plain.findfield(ksfield::BusNomVolt, 0);
  ASSERT_GE(nomkv, 0) << Names(bus, plain);
  EXPECT_EQ(plain.item(nomkv)->digits, 6);
  EXPECT_EQ(plain.item(nomkv)->rod, 2);
  TKeyFieldsSubdataChoiceScope byName(1);
  TSGFieldList named;
  bus->addFileFormatFields(named);
  EXPECT_EQ(named.Count(), plain.Count() + 1);
  EXPECT_EQ(named.item(0)->TheField, ksfield::BusName_NomVolt);
  EXPECT_EQ(NameAt(bus, named, 1), "Number") << "the bus keeps its number too";
  TSGFieldList gens;
  gen->addFileFormatFields(gens);
  EXPECT_EQ(gens.item(0)->TheField, ksfield::BusName_NomVolt);
  EXPECT_EQ(gens.findfield(ksfield::BusNum, 0), -1) << "a device names its bus one way only";
  EXPECT_EQ(NameAt(gen, gens, gens.Count() - 1), "OwnerPerc8");
}

TEST_F(FileFormatFields, GeneratorOutputStandsForItsSetPoints) {
  const TKsObjectClassInfo* gen = &TGen::ClassObject;
  IVariableNameManager& m = GetVariableNameManager();
  TSGFieldTypeRec mwSet, mw, mvarSet, mvar;
  ASSERT_TRUE(m.TryGetFieldRec(gen, "MWSetPoint", mwSet) && m.TryGetFieldRec(gen, "MW", mw));
  ASSERT_TRUE(m.TryGetFieldRec(gen, "MvarSetPoint", mvarSet) && m.TryGetFieldRec(gen, "Mvar", mvar));
  TSGFieldType alt = 0;
  std::int32_t altLoc = -1;
  ASSERT_TRUE(gen->GetAlternateRequiredField(mwSet.TheField, 3, alt, altLoc));
  EXPECT_EQ(alt, mw.TheField);
  EXPECT_EQ(altLoc, 0);
  ASSERT_TRUE(gen->GetAlternateRequiredField(mvarSet.TheField, 0, alt, altLoc));
  EXPECT_EQ(alt, mvar.TheField);
  EXPECT_FALSE(gen->GetAlternateRequiredField(mw.TheField, 0, alt, altLoc));
  std::unique_ptr<TSGFieldList> req = gen->RequiredFieldsThatAreNotKeys();
  ASSERT_EQ(req->Count(), 10) << Names(gen, *req);
  TSGFieldList record;
  for (const char* name : {"Status", "MW", "Mvar", "AGC", "MWMin", "MWMax", "AVR", "VoltSet", "MvarMin", "MvarMax"}) {
    TSGFieldTypeRec r;
    ASSERT_TRUE(m.TryGetFieldRec(gen, name, r)) << name;
    record.addfield(r.TheField, r.busloc);
  }
  EXPECT_TRUE(gen->HasRequiredFieldsThatAreNotKeys(record)) << "MW and Mvar stand for their set points";
}

TEST_F(FileFormatFields, EMSKeysNeedASubstation) {
  TBus bus{nullptr, "Ems", 3, 1, 1, 1, 1.0, 0, 138, 0, 0};
  bus.fBusEMSType = "BS";
  bus.fBusEMSID = "B3";
  TBusLoad load(&bus, "1", 1, 1, 0, 0, 0, 0, 0);
  load.fShuntEMSType = "LD";
  load.fShuntEMSID = "L1";
  EXPECT_EQ(bus.BuildArevaEMSKey("|"), "");
  EXPECT_EQ(load.BuildArevaEMSKey("|"), "");
  TSubstation sub;
  sub.fname = "North";
  bus.fSubstation = &sub;
  EXPECT_EQ(bus.BuildArevaEMSKey("|"), "BS|North|B3");
  EXPECT_EQ(load.BuildArevaEMSKey(","), "LD,North,L1");
  bus.fSubstation = nullptr;
}

