// The process-wide registry of variable names: per object class, names (primary and legacy)
// to fields, and fields back to names, value kinds, units and base-case storage.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/fields/KsObjectClass.h"
#include "foundation/fields/globtype.h"

// How a field's base-case value is stored.
enum TBCFieldStorage : std::uint8_t {
  bcfsNone = 0,            // not stored
  bcfsCustom = 1,
  bcfsCalculated = 2,
  bcfsGeneric = 3,         // in the class's generic base-case arrays
  bcfsGenericBoolean = 4,  // a string-kind field kept in the generic boolean array
};

// Digits kept for a base-case value unless a registration says otherwise.
constexpr std::uint8_t BCPrecisionDefault = 6;

// Every operation takes the class reference, never an instance. A query about a class not
// seen before first registers the class (runs its SGRegisterVariableNames once); the add
// operations do not. Registration and queries may run on any thread.
class IVariableNameManager {
 public:
  // Registers every class the data-model class supports, in its list order.
  virtual void InitializeDataModelVariableNames(TKsObjectClass DM) = 0;
  // As AddVariableNameTypeUnitsAndBaseCase with bcfsNone and the default precision.
  virtual void AddVariableNameTypeUnits(TKsObjectClass TheClass, std::string_view VarName,
                                        TSGFieldTypeType FieldTypeType, std::string_view Units,
                                        TSGFieldTypeRec FieldRec) = 0;
  // Registers a primary name for a field. sgFieldTypeUseDefault and empty units take the
  // field type table's kind and units; precision 0 means the default. Raises Exception on a
  // name already registered for the class (ignoring case and outer blanks), and EListError
  // "Duplicates not allowed" on a field and location already named (the name stays).
  virtual void AddVariableNameTypeUnitsAndBaseCase(TKsObjectClass TheClass, std::string_view VarName,
                                                   TSGFieldTypeType FieldTypeType, std::string_view Units,
                                                   TSGFieldTypeRec FieldRec, TBCFieldStorage BCStorage,
                                                   std::uint8_t BCPrecision) = 0;
  // An alias that resolves to VarName's field; the field keeps its primary name.
  virtual void AddVariableNameLegacy(TKsObjectClass TheClass, std::string_view LegacyVarName,
                                     std::string_view VarName) = 0;
  // Gives CopyToClass every field of GetFromClass (except the fields listed in Exceptions,
  // at any location) under Prefix + primary name, with kind, units and base-case details.
  virtual void CopyVariableNameTypeUnitsBetweenClasses(TKsObjectClass GetFromClass, TKsObjectClass CopyToClass,
                                                       std::string_view Prefix,
                                                       const TSGFieldList* Exceptions) = 0;

  // Name (primary or legacy, any case, outer blanks ignored) to field and location.
  virtual bool TryGetFieldRec(TKsObjectClass TheClass, std::string_view VarName, TSGFieldTypeRec& FieldRec) = 0;
  // Field to primary name; a field that exists at any number of locations reads Name:loc.
  virtual bool TryGetVariableName(TKsObjectClass TheClass, TSGFieldTypeRec FieldRec, std::string& VarName) = 0;
  // Registered kind and units; when not registered, false with the table's kind and units.
  virtual bool TryGetVariableTypeUnits(TKsObjectClass TheClass, TSGFieldTypeRec FieldRec,
                                       TSGFieldTypeType& FieldTypeType, std::string& Units) = 0;
  // Registered storage, slot and kind; when not registered, false, bcfsNone, 0, the table's kind.
  virtual bool TryGetBaseCaseInfo(TKsObjectClass TheClass, TSGFieldTypeRec FieldRec, TBCFieldStorage& BCStorage,
                                  std::int32_t& BCPosition, TSGFieldTypeType& FieldTypeType) = 0;
  virtual TBCFieldStorage TryGetBaseCaseStorage(TKsObjectClass TheClass, TSGFieldTypeRec FieldRec) = 0;
  // Registered precision; the default and false when not registered.
  virtual bool TryGetBaseCasePrecision(TKsObjectClass TheClass, TSGFieldTypeRec FieldRec,
                                       std::uint8_t& BCPrecision) = 0;
  // The class's own list (not a copy) of the fields given generic base-case slots, in order
  // of registration, and its slot counts; null, zeros and false for a null class.
  virtual bool TryReferenceTo_SGFieldListHandleGeneric(TKsObjectClass theClass, TSGFieldList*& SGFieldListHandleGeneric,
                                                       std::int32_t& BCValueCount, std::int32_t& BCIntegerCount,
                                                       std::int32_t& BCStringCount,
                                                       std::int32_t& BCBooleanCount) = 0;

 protected:
  ~IVariableNameManager() = default;
};

// The process-wide manager, created on the first call (safe from any thread).
IVariableNameManager& GetVariableNameManager();
