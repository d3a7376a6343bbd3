// The difference script of the base case.
#include "caseio/basecase/BaseCaseDifference.h"

#include <algorithm>
#include <vector>

#include "case/container/PowerSystem.h"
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

void WriteRemoved(TAuxOutputFile& file, const std::vector<TPSBaseCase::TByClass>& lists) {
  file.WriteLine(kDashes);
  file.WriteLine("// THE FOLLOWING SECTION CONTAINS THE REMOVED ELEMENTS IN PRESENT CASE");
  file.WriteLine(kDashes);
  for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
    const std::vector<TKsObject*>* removed = &it->Objects;
    if (removed->empty()) continue;
    const auto* bc = static_cast<const TBCKsObject::TClass*>(it->Class);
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

// The DATA sections of the present objects, class by class.
void WriteObjects(TAuxOutputFile& file, TPowerSystem& ps, const std::vector<TPSBaseCase::TByClass>& lists) {
  for (const auto& [cls, objects] : lists) {
    if (objects.empty()) continue;
    const auto* present = static_cast<const TKsObjectClassInfo*>(cls);
    TSGFieldList fields;
    g_fields(*present, fields);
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
  std::vector<TKsObjectClass> classes;
  GetListOfSupportedObjectClasses(classes);
  std::vector<TPSBaseCase::TByClass> removed, fresh, both;
  store.CreateListOfRemovedNewBothObjects(classes, removed, fresh, both, 0);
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
    if (saveRemoved) WriteRemoved(file, removed);
    file.Close();
  }
  if (saveAdded)
    Append(fileName, [&](TAuxOutputFile& file) {
      file.WriteLine("");
      file.WriteLine(kDashes);
      file.WriteLine("// THE FOLLOWING SECTION CONTAINS THE NEW ELEMENTS IN PRESENT CASE");
      file.WriteLine(kDashes);
      WriteObjects(file, ps, fresh);
    });
  if (saveBoth)
    Append(fileName, [&](TAuxOutputFile& file) {
      file.WriteLine("");
      file.WriteLine(kDashes);
      file.WriteLine("// THE FOLLOWING SECTION CONTAINS THE ELEMENTS IN BOTH CASES");
      file.WriteLine(kDashes);
      ps.SetOutputType(otChange, false);
      WriteObjects(file, ps, both);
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
