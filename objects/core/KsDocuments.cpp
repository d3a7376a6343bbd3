#include "objects/core/KsDocuments.h"

#include "foundation/files/FileClassUnit.h"
#include "objects/core/KsObjectText.h"

namespace {
using TDocument = TKsDocumentObject;
// The path is written by the document list's readers; users enter neither field.
constexpr TKsFieldRow kDocumentRows[] = {
    KsProperty<&TDocument::getLocalPath, &TDocument::setLocalPath>(ksfield::ksDocLocalPath, nullptr),
    KsProperty<&TDocument::getDescription>(ksfield::ksDocDescription, nullptr),
};
}  // namespace

KS_CLASS_IMPL(TKsDocumentObject, .Fields = kDocumentRows)
KS_CLASS_IMPL(TKsSession)

std::string TKsDocumentObject::getDescription() const { return std::string(KsFileTypeRec(doctype).Descr); }
std::string TKsDocumentObject::getShortDescription() const { return std::string(KsFileTypeRec(doctype).ShortDescr); }
std::string TKsDocumentObject::getLocalPathJustName() const { return FileClass::extractFileNameUnix(localPath); }
std::string TKsDocumentObject::ExpressAsString() const { return getDescription() + ": " + localPath; }

int TKsDocumentObject::EnterAuthorityLevel(TSGFieldType field, std::int32_t) const {
  return field == ksfield::Selected ? 1000 : -1;
}

bool IsCaseFileType(TKsFileType t) {
  switch (t) {
    case KsKSB: case KsKSB5: case KsKSB6a: case KsKSB70: case KsKSB80: case KsKSB90: case KsKSB100:
    case KsKSB110: case KsKSB120: case KsKSB13: case KsKSB14: case KsKSB15: case KsKSB16: case KsKSB17:
    case KsKSB18: case KsKSB19: case KsKSB20:
    case KsPTI: case KsPTI23: case KsPTI24: case KsPTI25: case KsPTI26: case KsPTI27: case KsPTI29:
    case KsPTI30: case KsPTI31: case KsPTI32: case KsPTI33: case KsPTI34:
    case KsGE: case KsCF: case KsKSP: case KsUCTE: case KsMatPower: case KsPowerVazMF:
      return true;
    default:
      return false;
  }
}

TKsDocumentObject* TKsDocumentList::item(int index) const {
  return index >= 0 && index < Count() ? documents_[static_cast<std::size_t>(index)].get() : nullptr;
}

TKsDocumentObject* TKsDocumentList::addDocument(TKsFileType doctype, const std::string& localPath) {
  if (TKsDocumentObject* existing = findDocument(localPath)) {
    existing->setAttributes(doctype, localPath);
    return existing;
  }
  documents_.emplace_back(new TKsDocumentObject(doctype, localPath));
  return documents_.back().get();
}

TKsDocumentObject* TKsDocumentList::findDocument(const std::string& localPath) const {
  const std::string key = ks_detail::Upper(ks_detail::Trim(localPath));
  for (const auto& doc : documents_)
    if (ks_detail::Upper(doc->getLocalPath()) == key) return doc.get();
  return nullptr;
}

template <class Match>
TKsDocumentObject* TKsDocumentList::FindFrom(int& startFrom, Match match) const {
  if (startFrom < 0) return nullptr;
  for (; startFrom < Count(); ++startFrom)
    if (match(*documents_[static_cast<std::size_t>(startFrom)])) return documents_[static_cast<std::size_t>(startFrom)].get();
  return nullptr;
}

TKsDocumentObject* TKsDocumentList::findDocumentByType(TKsFileType doctype, int& startFrom) const {
  return FindFrom(startFrom, [doctype](const TKsDocumentObject& d) { return d.getDocType() == doctype; });
}

TKsDocumentObject* TKsDocumentList::findCaseFile(int& position) const {
  return FindFrom(position, [](const TKsDocumentObject& d) { return IsCaseFileType(d.getDocType()); });
}

std::unique_ptr<std::vector<std::string>> TKsDocumentList::enumerate() const {
  if (documents_.empty()) return nullptr;
  auto list = std::make_unique<std::vector<std::string>>();
  for (const auto& doc : documents_) list->push_back(doc->ExpressAsString());
  return list;
}
