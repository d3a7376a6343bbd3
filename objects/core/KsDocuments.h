// The open case as a session, and the documents (files of the file-type table) that belong
// to it: one document object per file, a list that finds them by path or type and finds the
// case file among them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

class TKsDocumentObject : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    bool sgCanGetFromExternalVq(TSGFieldType, std::int32_t, int) const override { return false; }
    bool sgCanGetfromInternalDataModel(TSGFieldType, std::int32_t) const override { return true; }
  };
  KS_CLASS(TKsDocumentObject, TKsObject)
 public:
  TKsDocumentObject() = default;
  TKsDocumentObject(TKsFileType dtype, std::string lp) : doctype(dtype), localPath(std::move(lp)) {}

  TKsFileType getDocType() const { return doctype; }
  void setDocType(TKsFileType dtype) { doctype = dtype; }
  const std::string& getLocalPath() const { return localPath; }
  void setLocalPath(const std::string& lp) { localPath = lp; }
  void setAttributes(TKsFileType dtype, const std::string& lpath) {
    doctype = dtype;
    localPath = lpath;
  }
  std::string getDescription() const;
  std::string getShortDescription() const;
  std::string getLocalPathJustName() const;
  // "description: path".
  virtual std::string ExpressAsString() const;

  // The record-selected flag may be entered; nothing else.
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;

 private:
  TKsFileType doctype = KsKSB;
  std::string localPath;
};

// Owns its documents.
class TKsDocumentList {
 public:
  virtual ~TKsDocumentList() = default;
  int Count() const { return static_cast<int>(documents_.size()); }
  // Null outside 0 .. Count - 1.
  TKsDocumentObject* item(int index) const;
  // The document of the path gets the type and path; a new one is appended when none has it.
  TKsDocumentObject* addDocument(TKsFileType doctype, const std::string& localPath);
  // The first document whose path equals the trimmed argument, ignoring letter case.
  TKsDocumentObject* findDocument(const std::string& localPath) const;
  // The first document of the type at or after startFrom, which is left at its index; none
  // (startFrom then at the count when it was not past it) when there is none or startFrom < 0.
  virtual TKsDocumentObject* findDocumentByType(TKsFileType doctype, int& startFrom) const;
  TKsDocumentObject* findCaseFile(int& position) const;
  // Each document's ExpressAsString in order; null when the list is empty.
  virtual std::unique_ptr<std::vector<std::string>> enumerate() const;

 private:
  template <class Match>
  TKsDocumentObject* FindFrom(int& startFrom, Match match) const;
  std::vector<TKsOwned<TKsDocumentObject>> documents_;
};

// Whether a file type is a case file (binary, PTI RAW and the other network formats).
bool IsCaseFileType(TKsFileType fileType);

// The open case; the concrete session class gives its path, documents and description.
class TKsSession : public TKsObject {
  KS_CLASS(TKsSession, TKsObject)
 public:
  virtual std::string getCasePath() const = 0;
  virtual TKsDocumentList& listOpenDocuments() = 0;
  virtual void setCaseDescription(const std::string& description) = 0;
  virtual std::string GetMemoText(TSGFieldType field, std::int32_t location, int digits, int rod) const {
    return SGGetField(field, location, digits, rod);
  }
};
