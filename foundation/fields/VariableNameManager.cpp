#include "foundation/fields/VariableNameManager.h"

#include <memory>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/numtext/NumberFormat.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"

namespace {


std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

// Hash of a name ignoring ASCII letter case (the caller trims).
std::uint64_t NameHash(std::string_view s) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : s) h = (h ^ static_cast<unsigned char>(AsciiUpper(c))) * 0x100000001b3ull;
  return Mix(h);
}

std::uint64_t FieldHash(TSGFieldType field, std::int32_t location) {
  return Mix((std::uint64_t(std::uint16_t(field)) << 32) | std::uint32_t(location));
}

bool SameNoCase(std::string_view upperKey, std::string_view s) {
  if (upperKey.size() != s.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (upperKey[i] != AsciiUpper(s[i])) return false;
  return true;
}

std::string NameOf(TKsObjectClass c) { return c != nullptr ? c->ClassName() : ""; }

// Open-addressing index from a 64-bit hash to positions in an item vector; the caller
// confirms a candidate with its own comparison.
class FlatIndex {
 public:
  template <class Match>
  int Find(std::uint64_t hash, Match match) const {
    if (slots_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.item == 0) return -1;
      if (s.hash == hash && match(int(s.item - 1))) return int(s.item - 1);
    }
  }

  void Insert(std::uint64_t hash, int item) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Place(hash, std::uint32_t(item + 1));
    ++count_;
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t item = 0;  // position + 1; 0 is an empty slot
  };

  void Place(std::uint64_t hash, std::uint32_t item) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].item != 0) i = (i + 1) & mask;
    slots_[i] = {hash, item};
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    for (const Slot& s : old)
      if (s.item != 0) Place(s.hash, s.item);
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

// What the manager keeps about one field of a class.
struct TVariableNameAndType {
  std::string Variable;  // the primary variable name
  TSGFieldTypeType FieldTypeType = SGFieldTypeSingle;
  std::string Units;
  TBCFieldStorage BCStorage = bcfsNone;
  std::int32_t BCPosition = 0;
  std::uint8_t BCPrecision = BCPrecisionDefault;
};

struct FieldItem {
  TSGFieldType field;
  std::int32_t location;
  TVariableNameAndType info;
};

struct NameItem {
  std::string key;  // trimmed, upper case
  TSGFieldTypeRec rec;
};

// Base-case bookkeeping of one registered class.
class TRegisteredClassInfo {
 public:
  std::int32_t BCValueCount = 0;
  std::int32_t BCIntegerCount = 0;
  std::int32_t BCStringCount = 0;
  std::int32_t BCBooleanCount = 0;
  TSGFieldList SGFieldListHandleGeneric;

  // Each returns the slot handed out: the count before the increment.
  std::int32_t AddBCValue(TSGFieldType f, std::int32_t loc) { return Add(BCValueCount, f, loc); }
  std::int32_t AddBCInteger(TSGFieldType f, std::int32_t loc) { return Add(BCIntegerCount, f, loc); }
  std::int32_t AddBCString(TSGFieldType f, std::int32_t loc) { return Add(BCStringCount, f, loc); }
  std::int32_t AddBCBoolean(TSGFieldType f, std::int32_t loc) { return Add(BCBooleanCount, f, loc); }

 private:
  std::int32_t Add(std::int32_t& count, TSGFieldType f, std::int32_t loc) {
    SGFieldListHandleGeneric.addfield(f, loc);
    return count++;
  }
};

}  // namespace

// The names and fields of one class: its part of the name index and of the field index.
struct TKsClassVariableNames {
  std::vector<NameItem> names;
  FlatIndex nameIndex;
  std::vector<FieldItem> fields;  // in order of registration
  FlatIndex fieldIndex;
  TRegisteredClassInfo* info = nullptr;  // set once the class is registered

  const TSGFieldTypeRec* FindName(std::string_view trimmed) const {
    const int i = nameIndex.Find(NameHash(trimmed), [&](int k) { return SameNoCase(names[k].key, trimmed); });
    return i < 0 ? nullptr : &names[i].rec;
  }
  void AddName(std::string_view trimmed, TSGFieldTypeRec rec) {
    std::string key(trimmed);
    for (char& c : key) c = AsciiUpper(c);
    names.push_back({std::move(key), rec});
    nameIndex.Insert(NameHash(trimmed), int(names.size() - 1));
  }
  const TVariableNameAndType* FindField(TSGFieldType f, std::int32_t loc) const {
    const int i = fieldIndex.Find(FieldHash(f, loc), [&](int k) {
      return fields[k].field == f && fields[k].location == loc;
    });
    return i < 0 ? nullptr : &fields[i].info;
  }
  void AddField(TSGFieldType f, std::int32_t loc, TVariableNameAndType info) {
    fields.push_back({f, loc, std::move(info)});
    fieldIndex.Insert(FieldHash(f, loc), int(fields.size() - 1));
  }
};

// Readers of a registered class use its published names without a lock. The names of a
// class being registered, of the null class, and every change are handled under the mutex.
// A change to a published class is made on a copy that then replaces it; the replaced
// copy is kept, since a reader on another thread may still hold it.
class TVariableNameManager final : public IVariableNameManager {
 public:
  void InitializeDataModelVariableNames(TKsObjectClass DM) override {
    if (DM == nullptr) return;
    std::vector<TKsObjectClass> classes;
    DM->GetListOfSupportedObjectClasses(classes);
    std::lock_guard lock(mutex_);
    for (TKsObjectClass c : classes) RegisterClassIfNeeded(c);
  }

  void AddVariableNameTypeUnits(TKsObjectClass TheClass, std::string_view VarName, TSGFieldTypeType FieldTypeType,
                                std::string_view Units, TSGFieldTypeRec FieldRec) override {
    AddVariableNameTypeUnitsAndBaseCase(TheClass, VarName, FieldTypeType, Units, FieldRec, bcfsNone, 0);
  }

  void AddVariableNameTypeUnitsAndBaseCase(TKsObjectClass TheClass, std::string_view VarName,
                                           TSGFieldTypeType FieldTypeType, std::string_view Units,
                                           TSGFieldTypeRec FieldRec, TBCFieldStorage BCStorage,
                                           std::uint8_t BCPrecision) override {
    std::lock_guard lock(mutex_);
    const std::string_view trimmed = TrimView(VarName);
    if (const TKsClassVariableNames* current = NamesLocked(TheClass); current && current->FindName(trimmed))
      throw Exception("Duplicate variable name for Class = " + NameOf(TheClass) + "; Variable = " +
                      std::string(VarName));
    Change change(*this, TheClass);
    TKsClassVariableNames& d = change.names();
    d.AddName(trimmed, FieldRec);

    const TSGFieldTypeInfo& row = SGFieldTypeInfo(FieldRec.TheField);
    TVariableNameAndType e;
    e.Variable = std::string(VarName);
    e.FieldTypeType = FieldTypeType == sgFieldTypeUseDefault ? row.FieldTypeType : FieldTypeType;
    e.Units = std::string(Units.empty() ? row.Units : Units);
    e.BCStorage = BCStorage;
    e.BCPrecision = BCPrecision != 0 ? BCPrecision : BCPrecisionDefault;
    e.BCPosition = 0;
    // Refuse a second name for the field before it takes a base-case slot, so the slots
    // and the generic list stay in step with the registered fields.
    if (d.FindField(FieldRec.TheField, FieldRec.busloc) != nullptr) throw EListError("Duplicates not allowed");
    if ((BCStorage == bcfsGeneric || BCStorage == bcfsGenericBoolean) && d.info != nullptr) {
      TRegisteredClassInfo& info = *d.info;
      const TSGFieldType f = FieldRec.TheField;
      const std::int32_t loc = FieldRec.busloc;
      switch (e.FieldTypeType) {
        case SGFieldTypeSingle: e.BCPosition = info.AddBCValue(f, loc); break;
        case SGFieldTypeInteger: e.BCPosition = info.AddBCInteger(f, loc); break;
        case SGFieldTypeString:
          e.BCPosition = BCStorage == bcfsGenericBoolean ? info.AddBCBoolean(f, loc) : info.AddBCString(f, loc);
          break;
        default: break;  // complex and vector fields get no slot
      }
    }
    d.AddField(FieldRec.TheField, FieldRec.busloc, std::move(e));
  }

  void AddVariableNameLegacy(TKsObjectClass TheClass, std::string_view LegacyVarName,
                             std::string_view VarName) override {
    std::lock_guard lock(mutex_);
    const TKsClassVariableNames* current = NamesLocked(TheClass);
    const TSGFieldTypeRec* primary = current != nullptr ? current->FindName(TrimView(VarName)) : nullptr;
    if (primary == nullptr)
      throw Exception("Existing variable name does not exist for Class = " + NameOf(TheClass) + "; Variable = " +
                      std::string(VarName) + ". Legacy Name can not be added.");
    const TSGFieldTypeRec rec = *primary;
    const std::string_view legacy = TrimView(LegacyVarName);
    if (current->FindName(legacy) != nullptr)
      throw Exception("Duplicate variable name for Class = " + NameOf(TheClass) + "; Legacy Variable = " +
                      std::string(LegacyVarName));
    Change change(*this, TheClass);
    change.names().AddName(legacy, rec);
  }

  void CopyVariableNameTypeUnitsBetweenClasses(TKsObjectClass GetFromClass, TKsObjectClass CopyToClass,
                                               std::string_view Prefix, const TSGFieldList* Exceptions) override {
    std::lock_guard lock(mutex_);
    RegisterClassIfNeeded(GetFromClass);
    std::vector<FieldItem> copies;
    if (const TKsClassVariableNames* from = NamesLocked(GetFromClass)) {
      for (const FieldItem& item : from->fields) {
        if (Exceptions != nullptr && Exceptions->findfieldAnyBusLoc(item.field) >= 0) continue;
        FieldItem copy = item;
        copy.info.Variable = std::string(Prefix) + item.info.Variable;
        copies.push_back(std::move(copy));
      }
    }
    if (copies.empty()) return;
    Change change(*this, CopyToClass);
    TKsClassVariableNames& d = change.names();
    for (FieldItem& copy : copies) {
      const std::string_view trimmed = TrimView(copy.info.Variable);
      if (d.FindName(trimmed) != nullptr)
        throw Exception("Duplicate variable name for Class = " + NameOf(CopyToClass) + "; Variable = " +
                        copy.info.Variable);
      d.AddName(trimmed, TSGFieldTypeRec::Create(copy.field, copy.location));
      if (d.FindField(copy.field, copy.location) == nullptr)
        d.AddField(copy.field, copy.location, std::move(copy.info));
    }
  }

  bool TryGetFieldRec(TKsObjectClass TheClass, std::string_view VarName, TSGFieldTypeRec& FieldRec) override {
    const std::string_view trimmed = TrimView(VarName);
    return Read(TheClass, [&](const TKsClassVariableNames* d) {
      const TSGFieldTypeRec* rec = d != nullptr ? d->FindName(trimmed) : nullptr;
      if (rec == nullptr) return false;
      FieldRec = *rec;
      return true;
    });
  }

  bool TryGetVariableName(TKsObjectClass TheClass, TSGFieldTypeRec FieldRec, std::string& VarName) override {
    return Read(TheClass, [&](const TKsClassVariableNames* d) {
      bool suffix = false;
      const TVariableNameAndType* e = Lookup(TheClass, d, FieldRec, suffix);
      if (e == nullptr) {
        VarName.clear();
        return false;
      }
      VarName = suffix ? e->Variable + ":" + IntToStrWidth(FieldRec.busloc, 0) : e->Variable;
      return true;
    });
  }

  bool TryGetVariableTypeUnits(TKsObjectClass TheClass, TSGFieldTypeRec FieldRec, TSGFieldTypeType& FieldTypeType,
                               std::string& Units) override {
    return Read(TheClass, [&](const TKsClassVariableNames* d) {
      bool suffix = false;
      if (const TVariableNameAndType* e = Lookup(TheClass, d, FieldRec, suffix)) {
        FieldTypeType = e->FieldTypeType;
        Units = e->Units;
        return true;
      }
      const TSGFieldTypeInfo& row = SGFieldTypeInfo(FieldRec.TheField);
      FieldTypeType = row.FieldTypeType;
      Units = std::string(row.Units);
      return false;
    });
  }

  bool TryGetBaseCaseInfo(TKsObjectClass TheClass, TSGFieldTypeRec FieldRec, TBCFieldStorage& BCStorage,
                          std::int32_t& BCPosition, TSGFieldTypeType& FieldTypeType) override {
    return Read(TheClass, [&](const TKsClassVariableNames* d) {
      bool suffix = false;
      if (const TVariableNameAndType* e = Lookup(TheClass, d, FieldRec, suffix)) {
        BCStorage = e->BCStorage;
        BCPosition = e->BCPosition;
        FieldTypeType = e->FieldTypeType;
        return true;
      }
      BCStorage = bcfsNone;
      BCPosition = 0;
      FieldTypeType = SGFieldTypeInfo(FieldRec.TheField).FieldTypeType;
      return false;
    });
  }

  TBCFieldStorage TryGetBaseCaseStorage(TKsObjectClass TheClass, TSGFieldTypeRec FieldRec) override {
    return Read(TheClass, [&](const TKsClassVariableNames* d) {
      bool suffix = false;
      const TVariableNameAndType* e = Lookup(TheClass, d, FieldRec, suffix);
      return e != nullptr ? e->BCStorage : bcfsNone;
    });
  }

  bool TryGetBaseCasePrecision(TKsObjectClass TheClass, TSGFieldTypeRec FieldRec,
                               std::uint8_t& BCPrecision) override {
    return Read(TheClass, [&](const TKsClassVariableNames* d) {
      bool suffix = false;
      const TVariableNameAndType* e = Lookup(TheClass, d, FieldRec, suffix);
      BCPrecision = e != nullptr ? e->BCPrecision : BCPrecisionDefault;
      return e != nullptr;
    });
  }

  bool TryReferenceTo_SGFieldListHandleGeneric(TKsObjectClass theClass, TSGFieldList*& SGFieldListHandleGeneric,
                                               std::int32_t& BCValueCount, std::int32_t& BCIntegerCount,
                                               std::int32_t& BCStringCount, std::int32_t& BCBooleanCount) override {
    SGFieldListHandleGeneric = nullptr;
    BCValueCount = BCIntegerCount = BCStringCount = BCBooleanCount = 0;
    if (theClass == nullptr) return false;
    std::lock_guard lock(mutex_);
    RegisterClassIfNeeded(theClass);
    TRegisteredClassInfo* info = classes_[theClass].info.get();
    if (info == nullptr) return false;
    SGFieldListHandleGeneric = &info->SGFieldListHandleGeneric;
    BCValueCount = info->BCValueCount;
    BCIntegerCount = info->BCIntegerCount;
    BCStringCount = info->BCStringCount;
    BCBooleanCount = info->BCBooleanCount;
    return true;
  }

 private:
  struct ClassRecord {
    std::unique_ptr<TKsClassVariableNames> names;
    std::unique_ptr<TRegisteredClassInfo> info;
    std::vector<std::unique_ptr<TKsClassVariableNames>> replaced;
  };

  static const TKsClassVariableNames* Published(TKsObjectClass c) {
    return c != nullptr ? c->variableNames_.load(std::memory_order_acquire) : nullptr;
  }

  // Under the mutex: the class's names as they stand, or null when it has none.
  const TKsClassVariableNames* NamesLocked(TKsObjectClass c) const {
    const auto it = classes_.find(c);
    return it != classes_.end() ? it->second.names.get() : nullptr;
  }

  // A change to one class's names, made under the mutex. Published names are changed on a
  // copy, which is published when the change ends, even when it ends by an exception
  // (what was stored before the failure stays).
  class Change {
   public:
    Change(TVariableNameManager& m, TKsObjectClass c) : class_(c), record_(m.classes_[c]) {
      if (!record_.names) record_.names = std::make_unique<TKsClassVariableNames>();
      if (c != nullptr && Published(c) == record_.names.get()) {
        auto copy = std::make_unique<TKsClassVariableNames>(*record_.names);
        record_.replaced.push_back(std::move(record_.names));
        record_.names = std::move(copy);
        republish_ = true;
      }
    }
    ~Change() {
      if (republish_) class_->variableNames_.store(record_.names.get(), std::memory_order_release);
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
    TKsClassVariableNames& names() { return *record_.names; }

   private:
    TKsObjectClass class_;
    ClassRecord& record_;
    bool republish_ = false;
  };

  // Under the mutex: registration on first sight. The class counts as registered before its
  // own registration runs, so a query from inside it does not start it again; its names
  // are published when it ends, also when it fails part-way.
  void RegisterClassIfNeeded(TKsObjectClass c) {
    if (c == nullptr) return;
    ClassRecord& record = classes_[c];
    if (record.info) return;
    record.info = std::make_unique<TRegisteredClassInfo>();
    if (!record.names) record.names = std::make_unique<TKsClassVariableNames>();
    record.names->info = record.info.get();
    struct Publish {
      TKsObjectClass c;
      ClassRecord& record;
      ~Publish() { c->variableNames_.store(record.names.get(), std::memory_order_release); }
    } publish{c, record};
    c->SGRegisterVariableNames();
  }

  // Runs a query on the class's names: without a lock once the class is published, else
  // under the mutex after registering it.
  template <class Query>
  std::invoke_result_t<Query, const TKsClassVariableNames*> Read(TKsObjectClass c, Query query) {
    if (const TKsClassVariableNames* d = Published(c)) return query(d);
    std::lock_guard lock(mutex_);
    RegisterClassIfNeeded(c);
    return query(NamesLocked(c));
  }

  // The entry behind every field query. suffix tells that the name is to carry ":" and the
  // location, for a field that exists at any number of locations.
  static const TVariableNameAndType* Lookup(TKsObjectClass c, const TKsClassVariableNames* d,
                                            TSGFieldTypeRec rec, bool& suffix) {
    suffix = false;
    if (d == nullptr) return nullptr;
    if (const TVariableNameAndType* e = d->FindField(rec.TheField, rec.busloc)) {
      suffix = rec.busloc == 0 && c != nullptr && c->sgBusLocIncreasesDynamically(rec.TheField);
      return e;
    }
    if (c != nullptr && c->sgBusLocIncreasesDynamically(rec.TheField)) {
      if (const TVariableNameAndType* e = d->FindField(rec.TheField, 0)) {
        suffix = true;
        return e;
      }
    }
    return nullptr;
  }

  std::recursive_mutex mutex_;
  std::unordered_map<TKsObjectClass, ClassRecord> classes_;
};

IVariableNameManager& GetVariableNameManager() {
  // Never destroyed: class objects keep pointers into it, and code that runs at program
  // exit may still ask it.
  static TVariableNameManager* const manager = new TVariableNameManager();
  return *manager;
}
