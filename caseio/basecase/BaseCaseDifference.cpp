// The difference script of the base case.
#include "caseio/basecase/BaseCaseDifference.h"

#include <algorithm>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "caseio/basecase/BaseCaseStore.h"
#include "objects/auxfile/AuxFileCustom.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
const char* const kDashes = "//--------------------------------------------------------------------------------";

void KeyFields(const TKsObjectClassInfo& cls, TSGFieldList& fields) {
  int count = 0;
  const TSGFieldTypeRecArray keys = cls.getKeyFields(count);
  for (int i = 0; i < count; ++i) fields.addfield(keys[i].TheField, keys[i].busloc);
}
TDifferenceFieldsFn g_fields = KeyFields;

// Appends to the file; a part whose file does not open is left out.
template <class F>
void Append(const std::string& fileName, F&& write) {
  TAuxOutputFile file;
  try {
    file.Open(fileName, true);
  } catch (const std::exception&) {
    return;
  }
  write(file);
  file.Close();
}

void WriteRemoved(TAuxOutputFile& file, TPSBaseCase& store) {
  file.WriteLine(kDashes);
  file.WriteLine("// THE FOLLOWING SECTION CONTAINS THE REMOVED ELEMENTS IN PRESENT CASE");
  file.WriteLine(kDashes);
  std::vector<TKsObjectClass> classes;
  GetListOfSupportedObjectClasses(classes);
  for (auto it = classes.rbegin(); it != classes.rend(); ++it) {
    const auto removed = store.GetListOf(false, *it, 0);
    if (!removed || removed->empty()) continue;
    const auto* bc = static_cast<const TBCKsObject::TClass*>(*it);
    const auto* present = static_cast<const TKsObjectClassInfo*>(bc->AssociatedObjectClass());
    const std::string n = present ? present->objectName() : bc->objectName();
    file.WriteLine("SCRIPT");
    file.WriteLine("{");
    file.WriteLine("UnSelectAll(" + n + ");");
    if (removed->size() < 11) {
      for (const TKsObject* rec : *removed)
        file.WriteLine("SetData(" + n + ", [ObjectID, Selected], [\"" + n + " " +
                       Trim(rec->WhoAmISimpleStringNoObjectNameAndUnnecessaryQuotes(false)) + "\", YES]);");
    } else {
      file.WriteLine("}");
      file.WriteLine(n + " (ObjectID, Selected)");
      file.WriteLine("{");
      for (const TKsObject* rec : *removed)
        file.WriteLine("\"" + n + " " + Trim(rec->WhoAmISimpleStringNoObjectNameAndUnnecessaryQuotes(false)) +
                       "\" YES");
      file.WriteLine("}");
      file.WriteLine("SCRIPT");
      file.WriteLine("{");
    }
    file.WriteLine("Delete(" + n + ", SELECTED);");
    file.WriteLine("}");
    file.WriteLine("");
  }
}

// The present objects of the classes the store keeps, new or in both.
std::vector<std::pair<const TKsObjectClassInfo*, std::vector<TKsObject*>>> PresentObjects(TPowerSystem& ps,
                                                                                         bool newOnes) {
  std::vector<TKsObject*> buses, gens, loads, lines;
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    TBus* bus = ps.Bus(i);
    if (TPSBaseCase::ShowInGUI(*bus, newOnes)) buses.push_back(bus);
    for (TBusLoad* load = bus->BusLoad; load; load = load->next)
      if (TPSBaseCase::ShowInGUI(*load, newOnes)) loads.push_back(load);
  }
  for (std::int32_t i = 1; i <= ps.lvgen(); ++i)
    if (TPSBaseCase::ShowInGUI(*ps.Gen(i), newOnes)) gens.push_back(ps.Gen(i));
  for (TTRLine* line = ps.Lines; line; line = line->next)
    if (TPSBaseCase::ShowInGUI(*line, newOnes)) lines.push_back(line);
  return {{&TBus::ClassObject, buses},
          {&TGen::ClassObject, gens},
          {&TBusLoad::ClassObject, loads},
          {&TTRLine::ClassObject, lines}};
}

void WriteObjects(TAuxOutputFile& file, TPowerSystem& ps, bool newOnes) {
  for (auto& [cls, objects] : PresentObjects(ps, newOnes)) {
    if (objects.empty()) continue;
    TSGFieldList fields;
    g_fields(*cls, fields);
    std::string errorText;
    (void)TCustomAuxFileData::writeToFileWithSpecifiedFormat(file, &ps, cls, &fields, &objects, nullptr, 12, 6,
                                                             false, errorText, auxDEFSimpleHeader, nullptr, nullptr,
                                                             false, false);
  }
}
}  // namespace

void SetDifferenceScriptFields(TDifferenceFieldsFn fn) { g_fields = fn ? fn : KeyFields; }

bool WriteBaseCaseComparisonToFile(TPSBaseCase& store, const std::string& fileName, bool saveAdded, bool saveRemoved,
                                   bool saveBoth) {
  if (!saveAdded && !saveRemoved && !saveBoth) return true;
  if (!store.ThePS) return false;
  TPowerSystem& ps = *store.ThePS;
  const TOutputType savedOutput = ps.OutputType();
  ps.SetOutputType(otPresent, false);
  struct TRestore {
    TPowerSystem& ps;
    TOutputType how;
    ~TRestore() { ps.SetOutputType(how, false); }
  } restore{ps, savedOutput};
  {
    TAuxOutputFile file;
    try {
      file.Open(fileName, false);
    } catch (const std::exception&) {
      return false;
    }
    file.WriteLine("SCRIPT");
    file.WriteLine("{");
    file.WriteLine("EnterMode(Edit);");
    file.WriteLine("}");
    if (saveRemoved) WriteRemoved(file, store);
    file.Close();
  }
  if (saveAdded)
    Append(fileName, [&](TAuxOutputFile& file) {
      file.WriteLine("");
      file.WriteLine(kDashes);
      file.WriteLine("// THE FOLLOWING SECTION CONTAINS THE NEW ELEMENTS IN PRESENT CASE");
      file.WriteLine(kDashes);
      WriteObjects(file, ps, true);
    });
  if (saveBoth)
    Append(fileName, [&](TAuxOutputFile& file) {
      file.WriteLine("");
      file.WriteLine(kDashes);
      file.WriteLine("// THE FOLLOWING SECTION CONTAINS THE ELEMENTS IN BOTH CASES");
      file.WriteLine(kDashes);
      ps.SetOutputType(otChange, false);
      WriteObjects(file, ps, false);
      ps.SetOutputType(otPresent, false);
    });
  Append(fileName, [](TAuxOutputFile& file) {
    file.WriteLine("");
    file.WriteLine(kDashes);
    file.WriteLine("// THE FOLLOWING SECTION SCRIPT RESETS INTERNAL FLAGS USED BY TAVRIN TO HELP WITH POWER FLOW SOLUTIONS");
    file.WriteLine(
        "// These flags are used in estimation of MW changes, angle-smoothing, and voltage estimation routines.  We do "
        "NOT want that done now.");
    file.WriteLine(kDashes);
    file.WriteLine("SCRIPT");
    file.WriteLine("{");
    file.WriteLine("ClearPowerFlowSolutionAidValues;");
    file.WriteLine("}");
  });
  return true;
}

void WriteBaseCaseComparison(TPSBaseCase& store, bool saveAdded, bool saveRemoved, bool saveBoth) {
  if (!saveAdded && !saveRemoved && !saveBoth) return;
  std::string fileName;
  if (!UiServices().AskFileName(true, ".aux", "Tavrin Auxiliary Files (*.aux)|*.aux", "", fileName)) return;
  (void)WriteBaseCaseComparisonToFile(store, fileName, saveAdded, saveRemoved, saveBoth);
}
