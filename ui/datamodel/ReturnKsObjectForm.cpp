#include "ui/datamodel/ReturnKsObjectForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QString Q(const std::string& s) { return QString::fromUtf8(s.c_str()); }
void Fill(QListWidget* list, const std::vector<TKsObjectChooser::TEntry>& entries) {
  list->clear();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto* item = new QListWidgetItem(Q(entries[i].Text), list);
    item->setData(Qt::UserRole, static_cast<qulonglong>(i));
  }
}
}  // namespace

TfrmReturnKsObject::TfrmReturnKsObject(QWidget* owner, IKsDataModel* holder, TKsObjectClass cls)
    : TRootDialogNonKsForm(owner), chooser_(holder, cls) {
  auto* layout = new QVBoxLayout(this);
  auto* sort = new QHBoxLayout;
  rbName = new QRadioButton("Name", this);
  rbNumber = new QRadioButton("Number", this);
  rbLabel = new QRadioButton("Label", this);
  rbName->setChecked(true);
  cbUsePreFilters = new QCheckBox("Use PreFilters", this);
  cbUsePreFilters->setChecked(true);
  for (QWidget* w : std::initializer_list<QWidget*>{rbName, rbNumber, rbLabel, cbUsePreFilters}) sort->addWidget(w);
  layout->addLayout(sort);
  auto* lists = new QHBoxLayout;
  lbObjects = new QListWidget(this);
  lbOtherObjects = new QListWidget(this);
  lbOtherObjects->hide();
  lists->addWidget(lbObjects);
  lists->addWidget(lbOtherObjects);
  layout->addLayout(lists, 1);
  auto* buttons = new QHBoxLayout;
  btnOK = new QPushButton("OK", this);
  btnCancel = new QPushButton("Cancel", this);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  for (QRadioButton* r : {rbName, rbNumber, rbLabel}) connect(r, &QRadioButton::toggled, this, [this] { Reload(); });
  connect(cbUsePreFilters, &QCheckBox::toggled, this, [this] { Reload(); });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    TakeChoice();
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(lbObjects, &QListWidget::itemDoubleClicked, this, [this] {
    TakeChoice();
    accept();
  });
  Reload();
}

void TfrmReturnKsObject::Reload() {
  chooser_.ListBy = rbLabel->isChecked()   ? TKsObjectChooser::lbLabel
                    : rbName->isChecked()  ? TKsObjectChooser::lbName
                                           : TKsObjectChooser::lbNumber;
  chooser_.UsePreFilters = cbUsePreFilters->isChecked();
  chooser_.FillCandidateList();
  Fill(lbObjects, chooser_.Entries());
  Fill(lbOtherObjects, chooser_.Entries());
  setWindowTitle(Q(chooser_.Caption()));
  if (updateEvent_) updateEvent_();
}

void TfrmReturnKsObject::SetDual(bool dual) { lbOtherObjects->setVisible(dual); }

void TfrmReturnKsObject::Embed() {
  setWindowFlags(Qt::Widget);
  btnOK->hide();
  btnCancel->hide();
}

void TfrmReturnKsObject::ReLoadList(TKsObjectClass cls) {
  chooser_.WhatClass = cls;
  Reload();
}

TKsObject* TfrmReturnKsObject::ReturnKsObject() const {
  const QListWidgetItem* item = lbObjects->currentItem();
  const auto& entries = chooser_.Entries();
  const auto i = item ? item->data(Qt::UserRole).toULongLong() : entries.size();
  return i < entries.size() ? entries[i].Object : nullptr;
}

void TfrmReturnKsObject::SettheKsObject(TKsObject* obj) {
  const auto& entries = chooser_.Entries();
  int row = -1;
  for (std::size_t i = 0; obj != nullptr && i < entries.size(); ++i)
    if (entries[i].Object == obj) row = static_cast<int>(i);
  lbObjects->setCurrentRow(row);
}

void TfrmReturnKsObject::TakeChoice() {
  std::vector<TKsObject*> chosen;
  const auto& entries = chooser_.Entries();
  const auto objectOf = [&](QListWidgetItem* item) -> TKsObject* {
    const auto i = item ? item->data(Qt::UserRole).toULongLong() : entries.size();
    return i < entries.size() ? entries[i].Object : nullptr;
  };
  if (TKsObject* first = objectOf(lbObjects->currentItem())) chosen.push_back(first);
  if (lbOtherObjects->isVisible() && !chosen.empty())
    if (TKsObject* second = objectOf(lbOtherObjects->currentItem())) chosen.push_back(second);
  chooser_.Choose(chosen);
}

TKsObject* TfrmReturnKsObject::ChooseAnObject(IKsDataModel* holder, TKsObjectClass cls,
                                              std::function<void()> updateEvent, QWidget* parent, bool useOtherFilter,
                                              const TKsObject* otherFormsFilter) {
  return ChooseAnObjectWithInitialSpecified(holder, cls, std::move(updateEvent), parent, useOtherFilter,
                                            otherFormsFilter, nullptr);
}

TKsObject* TfrmReturnKsObject::ChooseAnObjectWithInitialSpecified(IKsDataModel* holder, TKsObjectClass cls,
                                                                  std::function<void()> updateEvent, QWidget* parent,
                                                                  bool useOtherFilter,
                                                                  const TKsObject* otherFormsFilter,
                                                                  TKsObject* initial) {
  TfrmReturnKsObject form(parent, holder, cls);
  form.chooser_.SettheKsObject(initial);
  form.updateEvent_ = std::move(updateEvent);
  if (useOtherFilter) {
    form.chooser_.UseOtherFormsFilter = true;
    form.chooser_.OtherFormsFilter = otherFormsFilter;
    form.Reload();
  }
  return form.exec() == QDialog::Accepted ? form.chooser_.ReturnKsObject() : nullptr;
}

TKsObject* TfrmReturnKsObject::ChooseAnObjectDual(IKsDataModel* holder, TKsObjectClass cls,
                                                  std::function<void()> updateEvent, QWidget* parent,
                                                  TKsObject*& other) {
  other = nullptr;
  TfrmReturnKsObject form(parent, holder, cls);
  form.SetDual(true);
  form.Reload();
  form.updateEvent_ = std::move(updateEvent);
  if (form.exec() != QDialog::Accepted) return nullptr;
  return form.chooser_.ReturnKsObject(other);
}
