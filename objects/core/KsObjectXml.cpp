// The root's XML form of an object and the fields a class shows in real-time mode.
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsObject.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectText.h"

namespace {
struct TAppModeRestore {
  TAppMode saved = GetAppMode();
  ~TAppModeRestore() { SetAppMode(saved); }
};

template <class Pred>
void LoadRealTimeFields(const TKsObjectClassInfo& cls, std::vector<std::string>& theList, IKsDataModel* model,
                        Pred accepts) {
  theList.clear();
  TSGFieldList fields;
  cls.addAllFields(fields, nullptr, false);
  const TAppModeRestore restoreMode;
  SetAppMode(amVaz);
  for (int i = 0; i < fields.Count(); ++i) {
    const TSGFieldTypeBusLoc* f = fields.item(i);
    std::int32_t maxBusLoc = 0;
    const std::string header = cls.SGGetFieldAvail(f->TheField, f->busloc, maxBusLoc, model);
    if (!header.empty() && accepts(f->TheField, f->busloc)) theList.push_back(header);
  }
}
}  // namespace

void TKsObject::writeXMLHeader(std::vector<std::string>& strList, const std::string& s_version,
                               const std::string& s_buildDate, bool includeXMLIntroTag,
                               const std::string& s_xmlVersion, const std::string& s_xmlEncoding) {
  if (includeXMLIntroTag)
    strList.push_back("<?xml version=\"" + s_xmlVersion + "\" encoding=\"" + s_xmlEncoding + "\"?>");
  const std::string version = ks_detail::Trim(s_version);
  if (!version.empty()) strList.push_back(StringClass::encloseInTags(version, "VERSION"));
  const std::string buildDate = ks_detail::Trim(s_buildDate);
  if (!buildDate.empty()) strList.push_back(StringClass::encloseInTags(buildDate, "BUILDDATE"));
}

void TKsObject::writeAsXML(std::vector<std::string>& strList, const std::string& s_version,
                           const std::string& s_buildDate, bool includeXMLIntroTag, const std::string& s_xmlVersion,
                           const std::string& s_xmlEncoding) const {
  writeXMLHeader(strList, s_version, s_buildDate, includeXMLIntroTag, s_xmlVersion, s_xmlEncoding);
  strList.push_back(KsClass().getXMLIDTag(false));
  writeXMLDescription(strList);
  strList.push_back(KsClass().getXMLIDTag(true));
}

std::string TKsObjectClassInfo::getXMLIDTag(bool returnClosing) const {
  return (returnClosing ? "</" : "<") + objectName() + ">";
}

bool TKsObjectClassInfo::sgShowInRealTimeMode(TSGFieldType field, std::int32_t location, int option) const {
  return field == 0 || sgCanGetFromExternalVq(field, location, option) ||
         sgCanGetfromInternalDataModel(field, location);
}

void TKsObjectClassInfo::loadCanAlwaysGetFromInternalDataModelFields(std::vector<std::string>& theList,
                                                                     IKsDataModel* DataModelObject) const {
  LoadRealTimeFields(*this, theList, DataModelObject,
                     [this](TSGFieldType f, std::int32_t l) { return sgCanGetfromInternalDataModel(f, l); });
}

void TKsObjectClassInfo::loadCanGetFromExternalVqFields(std::vector<std::string>& theList,
                                                        IKsDataModel* DataModelObject) const {
  LoadRealTimeFields(*this, theList, DataModelObject,
                     [this](TSGFieldType f, std::int32_t l) { return sgCanGetFromExternalVq(f, l, 0); });
}
