// The in-memory caption lists: one hash table per kind of translatable text, each entry found
// by a normalised pair of keys and carrying its texts in a primary and a secondary language.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/containers/Hashing.h"

// Kinds of captions, in the order the caption file and ListByType use.
enum TSGType : std::uint8_t {
  sgtVAR = 0,  // fields of the object classes: caption, header, description
  sgtDIS = 1,  // fields of the display-object classes
  sgtLOG = 2,  // message-log texts
  sgtMSG = 3,  // message-box and status texts
  sgtPMI = 4,  // popup-menu items
  sgtBMC = 5,  // window titles, message-box titles and other captions
  sgtMEX = 6,  // model-explorer nodes and their tabs
  sgtCOP = 7,  // pretty names of case-object classes, filter explanations
  sgtDOP = 8,  // pretty names of display-object classes
};

// Orders of GetSortedList.
enum TFieldSortCol : std::uint8_t {
  fsKeysAsc, fsKeysDesc,
  fsID1Asc, fsID1Desc,
  fsID2Asc, fsID2Desc,
  fsFld1Asc, fsFld1Desc,
  fsFld2Asc, fsFld2Desc,
  fsHdr1Asc, fsHdr1Desc,
  fsHdr2Asc, fsHdr2Desc,
  fsDsc1Asc, fsDsc1Desc,
  fsDsc2Asc, fsDsc2Desc,
};

// A key part as the lists store it: characters up to U+0020 removed from both ends, the
// letters a..z upper-cased; nothing else changes.
std::string NormalizeCaptionKey(std::string_view key);
// The table key of a normalised pair: U+0001, ID1, U+0002, ID2 (so "AB","C" and "A","BC" differ).
std::string CaptionHashKey(std::string_view normalizedID1, std::string_view normalizedID2);

// An entry with two keys and one text per language. Header and description texts are read and
// written through virtual operations; this family stores none (reads are empty, writes ignored).
class TKsGeneralEntryCaption : public IHashable {
 public:
  TKsGeneralEntryCaption() = default;
  TKsGeneralEntryCaption(const TKsGeneralEntryCaption&) = delete;
  TKsGeneralEntryCaption& operator=(const TKsGeneralEntryCaption&) = delete;
  ~TKsGeneralEntryCaption() override = default;

  const std::string& ID1() const { return FID1; }
  const std::string& ID2() const { return FID2; }
  // Keys are stored normalised (NormalizeCaptionKey).
  void SetID1(std::string_view value) { FID1 = NormalizeCaptionKey(value); }
  void SetID2(std::string_view value) { FID2 = NormalizeCaptionKey(value); }

  const std::string& Field1() const { return FField1; }
  const std::string& Field2() const { return FField2; }
  void SetField1(std::string value) { FField1 = std::move(value); }
  void SetField2(std::string value) { FField2 = std::move(value); }

  virtual const std::string& Header1() const;
  virtual void SetHeader1(std::string) {}
  virtual const std::string& Header2() const;
  virtual void SetHeader2(std::string) {}
  virtual const std::string& Descr1() const;
  virtual void SetDescr1(std::string) {}
  virtual const std::string& Descr2() const;
  virtual void SetDescr2(std::string) {}

  std::string HashKey() const override { return CaptionHashKey(FID1, FID2); }

 private:
  std::string FID1, FID2, FField1, FField2;
};

// Keys named InUnit (the calling unit) and ID (the text's key).
class TKsGeneralOneEntryCaption : public TKsGeneralEntryCaption {
 public:
  const std::string& InUnit() const { return ID1(); }
  const std::string& ID() const { return ID2(); }
  void SetInUnit(std::string_view value) { SetID1(value); }
  void SetID(std::string_view value) { SetID2(value); }
};

class TKsLOGCaption final : public TKsGeneralOneEntryCaption {};
class TKsMSGCaption final : public TKsGeneralOneEntryCaption {};
class TKsPMICaption final : public TKsGeneralOneEntryCaption {};
class TKsBMCCaption final : public TKsGeneralOneEntryCaption {};

// Adds a header per language; descriptions stay empty.
class TKsGeneralTwoEntryCaption : public TKsGeneralOneEntryCaption {
 public:
  const std::string& Header1() const override { return FHeader1; }
  void SetHeader1(std::string value) override { FHeader1 = std::move(value); }
  const std::string& Header2() const override { return FHeader2; }
  void SetHeader2(std::string value) override { FHeader2 = std::move(value); }

 private:
  std::string FHeader1, FHeader2;
};

class TKsCOPCaption final : public TKsGeneralTwoEntryCaption {};
class TKsDOPCaption final : public TKsGeneralTwoEntryCaption {};
class TKsMEXCaption final : public TKsGeneralTwoEntryCaption {};

// A field's caption, header and description per language; keys ObjectType and Variable.
class TKsGeneralThreeEntryCaption : public TKsGeneralEntryCaption {
 public:
  const std::string& ObjectType() const { return ID1(); }
  const std::string& Variable() const { return ID2(); }
  void SetObjectType(std::string_view value) { SetID1(value); }
  void SetVariable(std::string_view value) { SetID2(value); }

  const std::string& Header1() const override { return FHeader1; }
  void SetHeader1(std::string value) override { FHeader1 = std::move(value); }
  const std::string& Header2() const override { return FHeader2; }
  void SetHeader2(std::string value) override { FHeader2 = std::move(value); }
  const std::string& Descr1() const override { return FDescr1; }
  void SetDescr1(std::string value) override { FDescr1 = std::move(value); }
  const std::string& Descr2() const override { return FDescr2; }
  void SetDescr2(std::string value) override { FDescr2 = std::move(value); }

 private:
  std::string FHeader1, FHeader2, FDescr1, FDescr2;
};

class TKsVARCaption final : public TKsGeneralThreeEntryCaption {};
class TKsDISCaption final : public TKsGeneralThreeEntryCaption {};

// An owning hash table of entries filed under their key pair (512 buckets to start, doubling
// past 0.75 entries per bucket).
class TKsGeneralEntryCaptionList : public TObjectHashTable {
 public:
  TKsGeneralEntryCaptionList();

  // Takes the entry and answers true; false when its key pair is present already, in which
  // case the entry is freed and the present one stays. A null entry answers false.
  bool AddGeneralEntryCaption(std::unique_ptr<TKsGeneralEntryCaption> theECap);
  // Copies theECap's non-empty Field1 and Field2 into the entry of the same key pair; false
  // when there is none. theECap is not stored.
  bool UpdateGeneralEntryCaption(const TKsGeneralEntryCaption& theECap);
  // The entry of the pair (normalised first, so any letter case and outer blanks match).
  TKsGeneralEntryCaption* FindGeneralEntryCaption(std::string_view tID1, std::string_view tID2) const;
  // Empties TheList, then fills it with every entry in the order SortBy.
  void GetSortedList(std::vector<TKsGeneralEntryCaption*>& TheList, TFieldSortCol SortBy) const;

 protected:
  // Entries go in through AddGeneralEntryCaption only, which refuses a second key pair.
  using TObjectHashTable::Add;

  // As UpdateGeneralEntryCaption, copying the non-empty headers (and descriptions) as well.
  bool UpdateWithHeaders(const TKsGeneralEntryCaption& theECap);

  template <class TEntry>
  TEntry* FindTyped(std::string_view tID1, std::string_view tID2) const {
    return dynamic_cast<TEntry*>(FindGeneralEntryCaption(tID1, tID2));
  }
};

class TKsGeneralOneEntryCaptionList : public TKsGeneralEntryCaptionList {};
class TKsGeneralTwoEntryCaptionList : public TKsGeneralOneEntryCaptionList {};
class TKsGeneralThreeEntryCaptionList : public TKsGeneralEntryCaptionList {};

class TKsVARCaptionList final : public TKsGeneralThreeEntryCaptionList {
 public:
  bool AddVARCaption(std::unique_ptr<TKsVARCaption> c) { return AddGeneralEntryCaption(std::move(c)); }
  TKsVARCaption* FindVARCaption(std::string_view tObjType, std::string_view tVAR) const {
    return FindTyped<TKsVARCaption>(tObjType, tVAR);
  }
  bool UpdateVARCaption(const TKsVARCaption& c) { return UpdateWithHeaders(c); }
};

class TKsDISCaptionList final : public TKsGeneralThreeEntryCaptionList {
 public:
  bool AddDISCaption(std::unique_ptr<TKsDISCaption> c) { return AddGeneralEntryCaption(std::move(c)); }
  TKsDISCaption* FindDISCaption(std::string_view tObjType, std::string_view tDIS) const {
    return FindTyped<TKsDISCaption>(tObjType, tDIS);
  }
  bool UpdateDISCaption(const TKsDISCaption& c) { return UpdateWithHeaders(c); }
};

#define KS_ONE_ENTRY_CAPTION_LIST(KIND, BASE, UPDATE)                                        \
  class TKs##KIND##CaptionList final : public BASE {                                         \
   public:                                                                                   \
    bool Add##KIND##Caption(std::unique_ptr<TKs##KIND##Caption> c) {                         \
      return AddGeneralEntryCaption(std::move(c));                                           \
    }                                                                                        \
    TKs##KIND##Caption* Find##KIND##Caption(std::string_view tID1, std::string_view tID2) const { \
      return FindTyped<TKs##KIND##Caption>(tID1, tID2);                                      \
    }                                                                                        \
    bool Update##KIND##Caption(const TKs##KIND##Caption& c) { return UPDATE(c); }            \
  };

KS_ONE_ENTRY_CAPTION_LIST(LOG, TKsGeneralOneEntryCaptionList, UpdateGeneralEntryCaption)
KS_ONE_ENTRY_CAPTION_LIST(MSG, TKsGeneralOneEntryCaptionList, UpdateGeneralEntryCaption)
KS_ONE_ENTRY_CAPTION_LIST(PMI, TKsGeneralOneEntryCaptionList, UpdateGeneralEntryCaption)
KS_ONE_ENTRY_CAPTION_LIST(BMC, TKsGeneralOneEntryCaptionList, UpdateGeneralEntryCaption)
KS_ONE_ENTRY_CAPTION_LIST(COP, TKsGeneralTwoEntryCaptionList, UpdateWithHeaders)
KS_ONE_ENTRY_CAPTION_LIST(DOP, TKsGeneralTwoEntryCaptionList, UpdateWithHeaders)
KS_ONE_ENTRY_CAPTION_LIST(MEX, TKsGeneralTwoEntryCaptionList, UpdateWithHeaders)
#undef KS_ONE_ENTRY_CAPTION_LIST

// The nine lists of one caption set with the names and kind of its languages.
class TKsCaptionList {
 public:
  // Nine empty lists, both languages, primary language "English".
  TKsCaptionList();
  TKsCaptionList(const TKsCaptionList&) = delete;
  TKsCaptionList& operator=(const TKsCaptionList&) = delete;
  ~TKsCaptionList();

  TKsVARCaptionList* GetVARCapList() const { return VARCapList.get(); }
  TKsDISCaptionList* GetDISCapList() const { return DISCapList.get(); }
  TKsCOPCaptionList* GetCOPCapList() const { return COPCapList.get(); }
  TKsDOPCaptionList* GetDOPCapList() const { return DOPCapList.get(); }
  TKsLOGCaptionList* GetLOGCapList() const { return LOGCapList.get(); }
  TKsMSGCaptionList* GetMSGCapList() const { return MSGCapList.get(); }
  TKsPMICaptionList* GetPMICapList() const { return PMICapList.get(); }
  TKsBMCCaptionList* GetBMCCapList() const { return BMCCapList.get(); }
  TKsMEXCaptionList* GetMEXCapList() const { return MEXCapList.get(); }

  // Empties every list, freeing the entries; names and type stay.
  void ClearLists();
  // The list of a kind; null for a value outside sgtVAR..sgtDOP.
  TKsGeneralEntryCaptionList* ListByType(int TheType) const;

  // Languages the loaded file carried: 1 both, 2 primary only, 3 secondary only.
  std::uint8_t TheType() const { return fTheType; }
  void SetTheType(std::uint8_t value) { fTheType = value; }
  const std::string& LangName1() const { return fLangName1; }
  const std::string& LangName2() const { return fLangName2; }
  void SetLangName1(std::string value) { fLangName1 = std::move(value); }
  void SetLangName2(std::string value) { fLangName2 = std::move(value); }

 private:
  std::unique_ptr<TKsVARCaptionList> VARCapList;
  std::unique_ptr<TKsDISCaptionList> DISCapList;
  std::unique_ptr<TKsCOPCaptionList> COPCapList;
  std::unique_ptr<TKsDOPCaptionList> DOPCapList;
  std::unique_ptr<TKsLOGCaptionList> LOGCapList;
  std::unique_ptr<TKsMSGCaptionList> MSGCapList;
  std::unique_ptr<TKsPMICaptionList> PMICapList;
  std::unique_ptr<TKsBMCCaptionList> BMCCapList;
  std::unique_ptr<TKsMEXCaptionList> MEXCapList;
  std::string fLangName1;
  std::string fLangName2;
  std::uint8_t fTheType = 1;
};
