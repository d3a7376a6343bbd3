// A small data model for the tests of the registry, the auxiliary-file reader and writer and
// the script engine: buses (primary key number, secondary key name, required non-key area,
// labels, SUBDATA points) and lines (three keys, one of them an extra key).
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "objects/core/KsDataObject.h"
#include "objects/core/KsFieldListText.h"
#include "objects/datamodel/KsGenericDataModel.h"
#include "platform/StrUtils.h"

class TAuxTestModel;

// One point of a bus, written as a SUBDATA line "name value".
struct TAuxTestPointRec {
  std::string name;
  std::string value;
  bool operator==(const TAuxTestPointRec&) const = default;
};

// The SUBDATA class of buses; its objects live inside their bus.
class TAuxTestPoint : public TKsObject {
  KS_CLASS(TAuxTestPoint, TKsObject)
};
inline KS_CLASS_IMPL(TAuxTestPoint, .Name = "Point")

class TAuxTestBus : public TKsDataObject {
 public:
  struct TClass : TKsDataObject::TClass {
    using TKsDataObject::TClass::TClass;
    std::unique_ptr<TSGFieldList> RequiredFieldsThatAreNotKeys() const override {
      auto list = std::make_unique<TSGFieldList>();
      list->addfield(4, 0);
      return list;
    }
    std::vector<TKsObjectClass> SubObjectClasses() const override { return {&TAuxTestPoint::ClassObject}; }
    bool DoPostCreation(TKsObject& obj) const override;
  };
  KS_CLASS(TAuxTestBus, TKsDataObject)
 public:
  std::int32_t FNumber = 0;
  std::string FName;
  std::int32_t FArea = 0;
  double FVolt = 1.0;
  std::vector<TAuxTestPointRec> points;
  TAuxTestModel* model = nullptr;
  int postCreations = 0;
  int afterUpdates = 0;
  bool rejectOnCreation = false;

  IKsDataModel* getDataModel() const override;
  void DoAfterUpdate() override { ++afterUpdates; }

  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override {
    if (subClass != &TAuxTestPoint::ClassObject) return false;
    std::string line;
    while (reader.ReadNextNonCommentLine(line)) {
      if (UpperCase(line.substr(0, 10)) == "</SUBDATA>") return true;
      const auto values = ReadFieldListString(line, delimiter);
      const std::size_t n = values ? values->size() : 0;
      points.push_back({n > 0 ? (*values)[0] : "", n > 1 ? (*values)[1] : ""});
    }
    return false;
  }
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                       int /*indent*/) const override {
    if (subClass != &TAuxTestPoint::ClassObject || points.empty()) return;
    writer.WriteLine("<SUBDATA Point>");
    for (const auto& p : points)
      writer.WriteLine("  \"" + p.name + "\"" + (delimiter == ',' ? "," : " ") + p.value);
    writer.WriteLine("</SUBDATA>");
  }
};

inline constexpr TKsFieldRow kAuxTestBusRows[] = {
    KsField<&TAuxTestBus::FNumber>(1, "BusNum").Auth(1000),
    KsField<&TAuxTestBus::FName>(2, "BusName").Auth(1000),
    KsField<&TAuxTestBus::FArea>(4, "AreaNum").Auth(1000),
    KsField<&TAuxTestBus::FVolt>(5, "BusPUVolt").Auth(1000),
};
inline KS_CLASS_IMPL(TAuxTestBus, .Name = "Bus", .Fields = kAuxTestBusRows, .Keys = KsKeys({1, 0}), .SecondaryKeys = KsKeys({2, 0}))

class TAuxTestLine : public TKsDataObject {
  KS_CLASS(TAuxTestLine, TKsDataObject)
 public:
  std::int32_t FFrom = 0;
  std::int32_t FTo = 0;
  std::string FCircuit = "1";
  double FR = 0;
  TAuxTestModel* model = nullptr;
  IKsDataModel* getDataModel() const override;
};

inline constexpr TKsFieldRow kAuxTestLineRows[] = {
    KsField<&TAuxTestLine::FFrom>(10, "BusNumFrom").Auth(1000),
    KsField<&TAuxTestLine::FTo>(11, "BusNumTo").Auth(1000),
    KsField<&TAuxTestLine::FCircuit>(12, "LineCircuit").Auth(1000),
    KsField<&TAuxTestLine::FR>(13, "LineR").Auth(1000),
};
inline KS_CLASS_IMPL(TAuxTestLine, .Name = "Branch", .Fields = kAuxTestLineRows, .Keys = KsKeys({10, 0}, {11, 0}),
                     .ExtraKeys = KsKeys({12, 0}))

// The model keeps its buses and lines and finds or creates them from key values.
class TAuxTestModel : public TKsGenericDataModel {
 public:
  struct TClass : TKsGenericDataModel::TClass {
    using TKsGenericDataModel::TClass::TClass;
    void GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list) const override {
      TKsGenericDataModel::TClass::GetListOfSupportedObjectClasses(list);
      list.push_back(&TAuxTestBus::ClassObject);
      list.push_back(&TAuxTestLine::ClassObject);
    }
    int GetObjectClassCreateAuthorityLevel(TKsObjectClass cls) const override {
      if (cls == &TAuxTestBus::ClassObject || cls == &TAuxTestLine::ClassObject) return createLevel;
      return TKsGenericDataModel::TClass::GetObjectClassCreateAuthorityLevel(cls);
    }
    int GetAuthorityLevel() const override { return authority; }
    const std::vector<TKsObjectClass>* GetListOfSupportedScriptActions() const override { return commands; }
  };
  KS_DATA_MODEL_CLASS(TAuxTestModel, TKsGenericDataModel)

 public:
  // Class-level answers the tests change (restored by the fixture).
  static inline int createLevel = 1000;
  static inline int authority = 10000;
  static inline const std::vector<TKsObjectClass>* commands = nullptr;

  ~TAuxTestModel() override {
    lines.clear();
    buses.clear();
  }

  std::vector<TKsOwned<TAuxTestBus>> buses;
  std::vector<TKsOwned<TAuxTestLine>> lines;
  int startChanges = 0;
  int finishChanges = 0;
  std::vector<std::string> events;

  TAuxTestBus* AddBus(int number, const std::string& name, int area = 1) {
    auto bus = TKsOwned<TAuxTestBus>(new TAuxTestBus());
    bus->FNumber = number;
    bus->FName = name;
    bus->FArea = area;
    bus->model = this;
    buses.push_back(std::move(bus));
    return buses.back().get();
  }
  TAuxTestBus* Bus(int number) {
    for (auto& b : buses)
      if (b->FNumber == number) return b.get();
    return nullptr;
  }

  TKsObject* findObjectFromKeyFields(const TAuxKeyPositions& keys, const std::vector<std::string>& values,
                                     int keyCount, TAuxDataKeyTypes keyType, TKsObjectClass cls,
                                     const std::vector<int>& extraKeys, const std::vector<int>& requiredFields,
                                     int& createMode, bool& created, std::string& message) override {
    created = false;
    if (keyType == adktLabel || keyType == adktObjectID)
      return TKsGenericDataModel::findObjectFromKeyFields(keys, values, keyCount, keyType, cls, extraKeys,
                                                          requiredFields, createMode, created, message);
    const auto value = [&](int pos) {
      return pos >= 0 && static_cast<std::size_t>(pos) < values.size() ? Trim(values[static_cast<std::size_t>(pos)])
                                                                        : std::string();
    };
    int count = 0;
    const auto& info = static_cast<const TKsObjectClassInfo&>(*cls);
    const TSGFieldTypeRecArray keyFields =
        keyType == adktSecondary ? info.getKeyFieldsSecondary(count) : info.getKeyFields(count);
    std::vector<TSGFieldTypeRec> fields(keyFields.begin(), keyFields.begin() + std::min(count, keyCount));
    std::vector<std::string> wanted;
    for (int k = 0; k < static_cast<int>(fields.size()); ++k) wanted.push_back(value(keys[static_cast<std::size_t>(k)]));
    if (auto extra = info.getExtraKeyFields())
      for (int e = 0; e < extra->Count() && e < static_cast<int>(extraKeys.size()); ++e)
        if (extraKeys[static_cast<std::size_t>(e)] >= 0) {
          fields.push_back({extra->item(e)->TheField, extra->item(e)->busloc});
          wanted.push_back(value(extraKeys[static_cast<std::size_t>(e)]));
        }
    const auto matches = [&](const TKsObject& obj) {
      for (std::size_t k = 0; k < fields.size(); ++k)
        if (Trim(obj.SGGetField(fields[k].TheField, fields[k].busloc, 0, 0)) != wanted[k]) return false;
      return !fields.empty();
    };
    if (cls == &TAuxTestBus::ClassObject) {
      for (auto& b : buses)
        if (matches(*b)) return b.get();
    } else if (cls == &TAuxTestLine::ClassObject) {
      for (auto& l : lines)
        if (matches(*l)) return l.get();
    } else {
      return TKsGenericDataModel::findObjectFromKeyFields(keys, values, keyCount, keyType, cls, extraKeys,
                                                          requiredFields, createMode, created, message);
    }
    if (keyType != adktPrimary || !MakeANewOne(keys, values, keyCount, cls, extraKeys, requiredFields, createMode, message))
      return nullptr;
    TKsDataObject* obj = nullptr;
    if (cls == &TAuxTestBus::ClassObject) {
      auto* bus = AddBus(0, "");
      bus->rejectOnCreation = rejectNextCreations;
      obj = bus;
    } else {
      lines.push_back(TKsOwned<TAuxTestLine>(new TAuxTestLine()));
      lines.back()->model = this;
      obj = lines.back().get();
    }
    for (std::size_t k = 0; k < fields.size(); ++k) obj->PutData(fields[k].TheField, wanted[k], "", fields[k].busloc);
    created = true;
    return obj;
  }

  std::unique_ptr<std::vector<TKsObject*>> GetListOf(TKsObjectClass cls, TAuxDataFilterMethod how,
                                                     const TKsObject* filter) override {
    auto list = std::make_unique<std::vector<TKsObject*>>();
    if (cls == &TAuxTestBus::ClassObject) {
      for (auto& b : buses)
        if (MeetsAuxFilter(*b, how, filter)) list->push_back(b.get());
    } else if (cls == &TAuxTestLine::ClassObject) {
      for (auto& l : lines)
        if (MeetsAuxFilter(*l, how, filter)) list->push_back(l.get());
    } else {
      return TKsGenericDataModel::GetListOf(cls, how, filter);
    }
    return list;
  }

  void OnStartChanges(TKsObjectClass cls) override {
    ++startChanges;
    events.push_back("start " + KsObjectNameOf(cls));
  }
  void FinishOffChanges(TKsObjectClass cls, TCircularListBoxGeneric* messages) override {
    ++finishChanges;
    events.push_back("finish " + KsObjectNameOf(cls));
    TKsGenericDataModel::FinishOffChanges(cls, messages);
  }
  void OnStartChangesForEntireModel() override {
    events.push_back("start model");
    TKsGenericDataModel::OnStartChangesForEntireModel();
  }
  void FinishOffChangesForEntireModel() override {
    events.push_back("finish model");
    TKsGenericDataModel::FinishOffChangesForEntireModel();
  }

  bool rejectNextCreations = false;
};
inline KS_DATA_MODEL_CLASS_IMPL(TAuxTestModel)

inline IKsDataModel* TAuxTestBus::getDataModel() const { return model; }
inline bool TAuxTestBus::TClass::DoPostCreation(TKsObject& obj) const {
  auto& bus = static_cast<TAuxTestBus&>(obj);
  ++bus.postCreations;
  if (!bus.rejectOnCreation) return true;
  std::erase_if(bus.model->buses, [&](const TKsOwned<TAuxTestBus>& b) { return b.get() == &bus; });
  return false;
}
inline IKsDataModel* TAuxTestLine::getDataModel() const { return model; }

// Restores the class-level answers and the class cache around each test; gives each test a
// folder of its own.
class TAuxModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetKsClassCache();
    TAuxTestModel::createLevel = 1000;
    TAuxTestModel::authority = 10000;
    TAuxTestModel::commands = nullptr;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("vq_aux_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    ResetKsClassCache();
    TAuxTestModel::commands = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  TAuxTestModel model;
  std::filesystem::path dir_;
};
