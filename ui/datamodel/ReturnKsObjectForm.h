// The object chooser dialog: one object (or two, or several) of one class of a data model,
// listed by name, number or label. The list logic is TKsObjectChooser's.
#pragma once

#include <functional>

#include "objects/datamodel/KsObjectChooser.h"
#include "ui/widgets/RootForm.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

class TfrmReturnKsObject : public TRootDialogNonKsForm {
  Q_OBJECT
 public:
  TfrmReturnKsObject(QWidget* owner, IKsDataModel* holder, TKsObjectClass cls);

  TKsObjectChooser& Chooser() { return chooser_; }
  // Lists the candidates again (after a class, filter or option change).
  void Reload();
  // Two lists: the object and the other object.
  void SetDual(bool dual);

  // Placed inside another window: no buttons; the list's current entry is the choice.
  void Embed();
  // Lists the objects of another class.
  void ReLoadList(TKsObjectClass cls);
  // The object of the list's current entry, none without one.
  TKsObject* ReturnKsObject() const;
  // Makes the object's entry current (none: no entry).
  void SettheKsObject(TKsObject* obj);

  static TKsObject* ChooseAnObject(IKsDataModel* holder, TKsObjectClass cls, std::function<void()> updateEvent,
                                   QWidget* parent, bool useOtherFilter, const TKsObject* otherFormsFilter);
  static TKsObject* ChooseAnObjectWithInitialSpecified(IKsDataModel* holder, TKsObjectClass cls,
                                                       std::function<void()> updateEvent, QWidget* parent,
                                                       bool useOtherFilter, const TKsObject* otherFormsFilter,
                                                       TKsObject* initial);
  static TKsObject* ChooseAnObjectDual(IKsDataModel* holder, TKsObjectClass cls, std::function<void()> updateEvent,
                                       QWidget* parent, TKsObject*& other);

  QRadioButton* rbName = nullptr;
  QRadioButton* rbNumber = nullptr;
  QRadioButton* rbLabel = nullptr;
  QCheckBox* cbUsePreFilters = nullptr;
  QListWidget* lbObjects = nullptr;
  QListWidget* lbOtherObjects = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void TakeChoice();
  TKsObjectChooser chooser_;
  std::function<void()> updateEvent_;
};
