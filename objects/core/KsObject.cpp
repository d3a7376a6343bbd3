// Lifecycle, flags and reference notification of the root object.
#include "objects/core/KsObject.h"

#include <algorithm>

#include "foundation/math/ClampsAndFlags.h"
#include "objects/core/KsObjectSettings.h"

namespace {
std::string ObjectIDText(const TKsObject& obj) {
  return obj.WhoAmIByKeyFieldStatus(KsSettings().KeyIdentifierTypeForWriting);
}
// The root's plain fields; the others (expressions, calculated fields, supplemental data,
// maintainers, meta data) depend on services and are answered by the root's own code.
constexpr TKsFieldRow kRootRows[] = {
    KsProperty<&ObjectIDText>(ksfield::ObjectID, "ObjectID").WithKind(sgFieldTypeUseDefault),
    KsProperty<&TKsObject::getRecordSelected, &TKsObject::setRecordSelected>(ksfield::Selected, "Selected")
        .WithKind(sgFieldTypeUseDefault)
        .Auth(10000),
};
}  // namespace

constinit const TKsObject::TClass TKsObject::ClassObject{"TKsObject", nullptr, &KsCreateInstance<TKsObject>,
                                                         TKsClassDecl{.Fields = kRootRows, .OwnCaptions = true}};
KS_CLASS_IMPL(TCriteria)

namespace {
constexpr int kBitSelected = 1;
constexpr int kBitDataMaintainerInherit = 2;
}  // namespace

TKsObject::TKsObject() { SetBitValue(BooleanFlags, kBitDataMaintainerInherit, true); }

TKsObject::TKsObject(const TKsObject& source) : TKsObject() {
  setRecordSelected(source.getRecordSelected());
  SetDataMaintainerInherit(source.GetDataMaintainerInherit());
}

void TKsObject::BeforeDestruction() {
  if (destroyingClass_ != nullptr) return;
  destroyingClass_ = ClassType();
  if (!KsClass().AllowBeforeDestructionCleanup()) return;
  if (ScreenObjectsThatShouldBeFlaggedForDeletionWhenObjectIsDestroyed) {
    // A display object may unlink itself from this list while it is told.
    const std::vector<IKsLinkedScreenObject*> linked = *ScreenObjectsThatShouldBeFlaggedForDeletionWhenObjectIsDestroyed;
    for (IKsLinkedScreenObject* screen : linked) {
      screen->SetFlaggedForDeletion(true);
      screen->SetTheLink(nullptr);
    }
  }
  if (IKsDataModel* model = getDataModel(); model != nullptr && model->ModelAllowBeforeDestructionCleanup())
    model->CleanUpObjectReferences(*this);
}

TKsObject::~TKsObject() {
  BeforeDestruction();
  // Meta data belongs to this object only: a later object at the same address starts clean.
  ForgetFieldMetaData(this);
  if (SupplementalClassManager) SupplementalClassManager->CleanupForDestructionOfObject(*this);
  if (fDataMaintainer != nullptr)
    if (IKsDataMaintainer* maintainer = AsDataMaintainer(fDataMaintainer)) maintainer->RemoveMaintainedObject(*this);
  SupplementalClassManager.reset();
  if (FReferenceNotification_DONTUSE) {
    auto publisher = std::move(FReferenceNotification_DONTUSE);
    publisher.reset();  // tells every subscriber ntFree
  }
  if (FEnabledDynamicFormats) {
    const auto formats = std::move(FEnabledDynamicFormats);
    for (TKsObject* format : *formats)
      if (format->FReferenceNotification_DONTUSE) format->ReferencePublisher().ReferenceUnsubscribe(this);
  }
  ClearOutAll();
}

void TKsObject::ClearOutAll() {
  DynamicFormattingSubscription.reset();
  DynamicFormatListForDrawing.reset();
  ScreenObjectsThatShouldBeFlaggedForDeletionWhenObjectIsDestroyed.reset();
}

void TKsObject::AssignTo(TKsObject& dest) const {
  throw EConvertError("Cannot assign a " + std::string(ClassType()->ClassName()) + " to a " +
                      dest.ClassType()->ClassName());
}

bool TKsObject::getRecordSelected() const { return IsBitSet(BooleanFlags, kBitSelected); }
void TKsObject::setRecordSelected(bool tBool) { SetBitValue(BooleanFlags, kBitSelected, tBool); }
bool TKsObject::GetDataMaintainerInherit() const { return IsBitSet(BooleanFlags, kBitDataMaintainerInherit); }
void TKsObject::SetDataMaintainerInherit(bool value) { SetBitValue(BooleanFlags, kBitDataMaintainerInherit, value); }

TReferenceNotificationPublisher& TKsObject::ReferencePublisher() {
  if (!FReferenceNotification_DONTUSE) FReferenceNotification_DONTUSE = std::make_unique<TReferenceNotificationPublisher>(this);
  return *FReferenceNotification_DONTUSE;
}

void TKsObject::ManageReferences(TKsObject* OldReference, TKsObject* NewReference) {
  // An object nobody subscribed to has no publisher, and nothing to unsubscribe from.
  if (OldReference != nullptr) OldReference->ReferenceUnsubscribe(this);
  if (NewReference != nullptr) NewReference->ReferencePublisher().ReferenceSubscribe(this);
}

void TKsObject::ReferenceSubscribe(IReferenceNotificationSubscriber* obj) { ReferencePublisher().ReferenceSubscribe(obj); }
void TKsObject::ReferenceUnsubscribe(IReferenceNotificationSubscriber* obj) {
  // Without a publisher nobody is subscribed; don't make one just to find that out.
  if (FReferenceNotification_DONTUSE) FReferenceNotification_DONTUSE->ReferenceUnsubscribe(obj);
}

void TKsObject::ObjectNotify(TKsObject* notifier, TNotificationType notification) {
  // Only enabled dynamic formats are held here; a freed one leaves the list. The list is
  // the test of kind: the notifier is partly destroyed and its class can't be asked.
  if (notification != ntFree || !FEnabledDynamicFormats) return;
  auto& list = *FEnabledDynamicFormats;
  const auto it = std::lower_bound(list.begin(), list.end(), notifier, std::less<>());
  if (it == list.end() || *it != notifier) return;
  list.erase(it);
  if (list.empty()) FEnabledDynamicFormats.reset();
}

void TKsObject::LastSubscriberRemoved() { FReferenceNotification_DONTUSE.reset(); }

void TKsObject::AddLinkedScreenObject(IKsLinkedScreenObject* obj) {
  if (!ScreenObjectsThatShouldBeFlaggedForDeletionWhenObjectIsDestroyed)
    ScreenObjectsThatShouldBeFlaggedForDeletionWhenObjectIsDestroyed = std::make_unique<std::vector<IKsLinkedScreenObject*>>();
  auto& list = *ScreenObjectsThatShouldBeFlaggedForDeletionWhenObjectIsDestroyed;
  if (std::find(list.begin(), list.end(), obj) == list.end()) list.push_back(obj);
}

void TKsObject::RemoveLinkedScreenObject(IKsLinkedScreenObject* obj) {
  if (ScreenObjectsThatShouldBeFlaggedForDeletionWhenObjectIsDestroyed)
    std::erase(*ScreenObjectsThatShouldBeFlaggedForDeletionWhenObjectIsDestroyed, obj);
}

void TKsObject::AddEnabledDynamicFormat(TKsObject* format) {
  if (format == nullptr) return;
  if (!FEnabledDynamicFormats) FEnabledDynamicFormats = std::make_unique<std::vector<TKsObject*>>();
  auto& list = *FEnabledDynamicFormats;
  const auto it = std::lower_bound(list.begin(), list.end(), format, std::less<>());
  if (it != list.end() && *it == format) return;
  list.insert(it, format);
  ManageReferences(nullptr, format);
}

TOutputType TKsObject::GetOutputType() const {
  const IKsDataModel* model = getDataModel();
  return model ? model->OutputType() : otPresent;
}
