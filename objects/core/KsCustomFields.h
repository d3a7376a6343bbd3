// Custom field descriptions: per object type, how many custom floating-point, string and
// integer values are shown and under which captions, with a default entry for every other
// type. Loading or setting custom values grows the counts so that stored values stay
// reachable; users edit counts and captions as "CustomFieldDescription" objects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

class TKsRecordReader;
class TKsRecordWriter;

// Kind index (0 floating point, 1 string, 2 integer) of a custom field number, or -1.
int CustomKindIndex(TSGFieldType field);
// Field number of a kind index 0 to 2, else 0.
TSGFieldType CustomKindField(int kind);

// One kind of custom field for one object type (or the default).
class TCustomFieldTypeDescription : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    std::unique_ptr<TSGFieldList> PriorityFields(const TSGFieldList& pasteFields,
                                                 TAuxDataKeyTypes keyType) const override;
  };
  KS_CLASS(TCustomFieldTypeDescription, TKsObject)

 public:
  TCustomFieldTypeDescription() = default;
  TCustomFieldTypeDescription(TKsObjectClass cls, TSGFieldType field);
  // A kind record; the class is the entry's.
  static TKsOwned<TCustomFieldTypeDescription> CreateFromStream(TKsRecordReader& r, TKsObjectClass cls);
  void Store(TKsRecordWriter& w) const;

  TKsObjectClass KsObjectClass = nullptr;
  TSGFieldType theFieldType = 0;
  std::int32_t MaxNumberOf = 5;
  std::vector<std::string> fFieldCaptions;
  std::vector<std::string> fHeaderCaptions;

  bool IsOneOfTheDefaults() const { return KsObjectClass == nullptr; }
  std::string GetFieldCaptionOf(int WhichOne) const;
  std::string GetHeaderCaptionOf(int WhichOne) const;
  // The first of locations 0..count-1 whose caption (or header), trimmed and upper-cased,
  // is key; -1 when none.
  int FindCaption(const std::string& key, int count, bool header) const;
  void PutFieldCaptionOf(int WhichOne, const std::string& Value);
  void PutHeaderCaptionOf(int WhichOne, const std::string& Value);

  static bool IsDefaultName(const std::string& text);
  static TSGFieldType GetFieldTypeFromString(const std::string& text);
  static std::string GetStringFromFieldType(TSGFieldType field);

  // Field writes: false when not taken (a negative count; repeated or default captions).
  bool SetMaxNumberOf(std::int32_t count);
  bool SetFieldCaptions(const std::string& value);
  bool SetHeaderCaptions(const std::string& value);

  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& explanation) const override;
};

// Caption lists as text: entries with a comma quoted, joined with ",", trailing commas dropped;
// and back, into at most maxCount entries.
std::string CustomCaptionsToText(const std::vector<std::string>& list);
std::vector<std::string> CustomCaptionsFromText(const std::string& text, int maxCount);

// All kinds for one object type; none for the default entry.
class TCustomFieldDescription : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
    std::unique_ptr<TSGFieldList> PriorityFields(const TSGFieldList& pasteFields,
                                                 TAuxDataKeyTypes keyType) const override;
  };
  KS_CLASS(TCustomFieldDescription, TKsObject)

 public:
  TCustomFieldDescription() = default;
  // No class: the default entry with all three kinds; a class: no kinds yet.
  explicit TCustomFieldDescription(TKsObjectClass cls);
  static TKsOwned<TCustomFieldDescription> CreateFromStream(TKsRecordReader& r);
  // Reads an entry record into this object (its kinds are replaced); the class named by the
  // record is answered, null when unknown.
  TKsObjectClass ReadEntry(TKsRecordReader& r);
  virtual void Store(TKsRecordWriter& w) const;

  TKsObjectClass KsObjectClass = nullptr;
  std::array<TKsOwned<TCustomFieldTypeDescription>, 3> ClassesInfo;

  static TSGFieldType GetSGFieldTypeFromBusLoc(int index) { return CustomKindField(index); }
  TCustomFieldTypeDescription* Kind(TSGFieldType field) const;
  TCustomFieldTypeDescription* KindOrCreate(TSGFieldType field);
  std::string CaptionWithFallback(TSGFieldType field, int location) const;
  std::string HeaderWithFallback(TSGFieldType field, int location) const;
  std::int32_t MaxNumberOfKind(TSGFieldType field) const;
  void RemoveKind(TSGFieldType field);
  bool NoKindLeft() const;
  void AddKindsToList(std::vector<TCustomFieldTypeDescription*>& list) const;

  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
};

class TCustomFieldTypeDescriptionList {
 public:
  TCustomFieldTypeDescriptionList();  // with the default entry
  TCustomFieldTypeDescriptionList(const TCustomFieldTypeDescriptionList&) = delete;
  TCustomFieldTypeDescriptionList& operator=(const TCustomFieldTypeDescriptionList&) = delete;

  void ReadInfo(TKsRecordReader& r, bool DONOTOverwriteGlobalLists);
  void WriteInfo(TKsRecordWriter& w) const;
  void ClearCustom();
  // Forgets the lookup cache (entries it may point to can be gone).
  void ClearCache();

  int Count() const { return static_cast<int>(Entries.size()); }
  TCustomFieldDescription* Entry(int i) const { return Entries[static_cast<std::size_t>(i)].get(); }
  // The entry of a class; with allowDefault the default entry when the class has none.
  TCustomFieldDescription* FindEntry(TKsObjectClass cls, bool allowDefault) const;
  TCustomFieldTypeDescription* FindDescription(TKsObjectClass cls, TSGFieldType field) const;
  TCustomFieldTypeDescription* AddDescription(TKsObjectClass cls, TSGFieldType field);
  void GetListOfDescriptions(std::vector<TCustomFieldTypeDescription*>& list) const;
  bool RemoveDescription(TCustomFieldTypeDescription* theDesc);

  std::string GetFieldAvailOf(TKsObjectClass cls, TSGFieldType field, std::int32_t location, std::int32_t& highest,
                              bool withFolder) const;
  std::string GetColHeaderOf(TKsObjectClass cls, TSGFieldType field, std::int32_t location) const;
  std::string GetFieldDescriptionOf(TKsObjectClass cls, TSGFieldType field, std::int32_t location) const;
  int GetWhichDescriptionBasedOnName(TKsObjectClass cls, TSGFieldType field, const std::string& name) const;
  void EnsureSpaceForLoadingClassAndType(TKsObjectClass cls, TSGFieldType field, std::int32_t count);

 private:
  void EnsureDefaultEntry();

  std::vector<TKsOwned<TCustomFieldDescription>> Entries;
  TCustomFieldDescription* LastEnsureCustomFieldDescription = nullptr;
  TKsObjectClass LastEnsureClass = nullptr;
};

// The process-wide list (main thread).
TCustomFieldTypeDescriptionList& CustomFieldTypeDescriptions();
