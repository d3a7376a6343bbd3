#include "objects/core/KsRecordStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "objects/core/KsCustomFields.h"
#include "objects/core/KsDataObject.h"
#include "objects/core/KsSupplementalData.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

TEST(KsRecordStream, StringFormsFollowTheVersion) {
  struct Case {
    std::int32_t version;
    std::int64_t size;  // of "Zürich"
  } cases[] = {{264, 2 + 6}, {265, 4 + 7}};
  for (const Case& c : cases) {
    TMemoryStream s;
    TKsRecordWriter w(s, c.version);
    w.WriteString("Zürich");
    EXPECT_EQ(s.Size(), c.size) << c.version;
    s.SetPosition(0);
    TKsRecordReader r(s, c.version);
    EXPECT_EQ(r.ReadString(), "Zürich");
  }
}

TEST(KsRecordStream, CountsMustFitWhatRemains) {
  TMemoryStream s;
  TKsRecordWriter w(s, 300);
  w.WriteInteger(3);
  w.WriteInteger(1);
  w.WriteInteger(-1);
  s.SetPosition(0);
  TKsRecordReader r(s, 300);
  EXPECT_THROW(r.ReadCount32(4), EReadError);  // 3 entries of 4 bytes, 8 bytes left
  s.SetPosition(4);
  EXPECT_EQ(r.ReadCount32(4), 1);
  EXPECT_THROW(r.ReadCount32(0), EReadError);  // negative
  EXPECT_THROW(r.Skip(1), EReadError);
}

// Random bytes given to every record reader either read or fail with a stream error; none
// crashes, hangs or allocates on trust (the sanitizers watch).
TEST(KsRecordStream, RandomBytesFailCleanly) {
  std::mt19937 gen(12345);
  const std::vector<std::pair<const char*, std::function<void(TKsRecordReader&)>>> readers = {
      {"data object", [](TKsRecordReader& r) { TKsDataObject obj(r); obj.finishStreamLoad(r, nullptr); }},
      {"old format", [](TKsRecordReader& r) { TKsDataObject obj; obj.readBinaryMemoAndCustomOldFormat(r); }},
      {"custom descriptions",
       [](TKsRecordReader& r) {
         TCustomFieldTypeDescriptionList& list = CustomFieldTypeDescriptions();
         try {
           list.ReadInfo(r, false);
         } catch (...) {
           list.ClearCustom();
           throw;
         }
         list.ClearCustom();
       }},
      {"classifications",
       [](TKsRecordReader& r) {
         TKsSupplementalClassificationList list;
         list.ReadBinary(r, nullptr, false, true);
       }},
      {"items",
       [](TKsRecordReader& r) {
         TKsSupplementalDataList list;
         list.ReadBinary(r, nullptr, false, nullptr);
       }},
  };
  for (const auto& [name, read] : readers)
    for (std::int32_t version : {100, 178, 300, 500}) {
      for (int trial = 0; trial < 200; ++trial) {
        std::string bytes(static_cast<std::size_t>(gen() % 64), '\0');
        for (char& c : bytes) c = static_cast<char>(gen() % 4 == 0 ? gen() % 256 : gen() % 4);
        TMemoryStream s;
        s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        s.SetPosition(0);
        TKsRecordReader r(s, version);
        try {
          read(r);
        } catch (const EStreamError&) {
        } catch (const std::exception& e) {
          ADD_FAILURE() << name << " " << version << ": " << e.what();
        }
      }
    }
  GlobalSupplementalClassifications().Clear();
}
