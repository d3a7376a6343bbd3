// One checker for every row of a class, shared by the folders' walk tests: every readable
// field reads, every writable field takes back its own text, a text that is not a value is
// refused with nothing changed, and variable names are unique within the class.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"
#include "objects/core/KsObjectText.h"

namespace ks_test {

// Texts no numeric, enumerated or yes/no-free field takes.
inline const char* const kNotAValue[] = {"#not a value#", "1e999x", "\x01"};

// The faults found in a class, one line each; empty when every row behaves. prepare, when
// given, attaches what a new object needs before its fields work (an option set's list ...).
inline std::vector<std::string> CheckEveryRow(const TKsObjectClassInfo& cls,
                                              const std::function<void(TKsObject&)>& prepare = {}) {
  std::vector<std::string> faults;
  const std::string className = cls.ClassName();
  auto fault = [&](const TKsFieldRow& row, std::int32_t loc, const std::string& what) {
    faults.push_back(className + " field " + std::to_string(row.Field) + ":" + std::to_string(loc) + " " + what);
  };
  std::set<std::string> names;
  for (const TKsFieldRow* row : cls.FieldRows()) {
    const std::int32_t last = row->GrowingMaxLoc ? 0 : row->MaxLoc;
    for (std::int32_t loc = 0; loc <= last; ++loc) {
      const std::string name = ks_detail::TrimUpper(row->VariableNameAt(loc));
      if (!name.empty() && !names.insert(name).second) fault(*row, loc, "repeats variable name " + name);
    }
  }
  const auto obj = cls.CreateObject();
  if (!obj) return faults;  // abstract, or built only from its data: the names are checked
  if (prepare) prepare(*obj);
  for (const TKsFieldRow* row : cls.FieldRows()) {
    const std::int32_t last = std::min(row->HighestLocation(&cls, nullptr), 2);
    for (std::int32_t loc = 0; loc <= last; ++loc) {
      bool valid = false;
      const std::string before = obj->SGGetField(row->Field, loc, 0, 6);
      obj->SGGetValue(row->Field, loc, otPresent, valid);
      if (!row->Readable() && !before.empty()) fault(*row, loc, "unreadable row answers text");
      // A field this object does not let users enter (a default entry's captions ...) may refuse.
      if (!row->Writable() || obj->EnterAuthorityLevel(row->Field, loc) < 0) {
        if (!row->Writable() && obj->PutData(row->Field, "1", "", loc) && !row->PutAnswer && row->Authority < 0)
          fault(*row, loc, "read-only row takes a write");
        continue;
      }
      for (const char* bad : kNotAValue) {
        const std::string current = obj->SGGetField(row->Field, loc, 0, 6);
        const bool taken = row->Write(*obj, loc, bad);
        const std::string after = obj->SGGetField(row->Field, loc, 0, 6);
        if (!taken && after != current) fault(*row, loc, std::string("refused text changed the value: ") + bad);
        if (taken && !row->TakesAnyText() && !row->KeepOnBadText && row->MemberKind != TKsMemberKind::None)
          fault(*row, loc, std::string("takes a text that is no value: ") + bad);
        if (taken && row->KeepOnBadText && after != current) fault(*row, loc, "bad text changed the value");
        if (taken) row->Write(*obj, loc, current);  // put the value back where the field allows
      }
      const std::string now = obj->SGGetField(row->Field, loc, 0, 6);
      if (!now.empty() && !row->Write(*obj, loc, now)) fault(*row, loc, "refuses its own text '" + now + "'");
      const std::string again = obj->SGGetField(row->Field, loc, 0, 6);
      if (again != now) fault(*row, loc, "reads '" + again + "' after writing '" + now + "'");
    }
  }
  return faults;
}

}  // namespace ks_test
