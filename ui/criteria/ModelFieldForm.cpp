#include "ui/criteria/ModelFieldForm.h"

#include "ui/datamodel/ReturnKsObjectForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/UiServices.h"

namespace {
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }
}  // namespace

TfrmModelField::TfrmModelField(QWidget* owner, TKsGenericDataModel* model, std::vector<TKsObjectClass> elementTypes,
                               bool withRemove, bool withDigits, bool forCustomMonitor)
    : TRootDialogForm(owner),
      presenter_(std::make_unique<TModelFieldPresenter>(model, std::move(elementTypes), forCustomMonitor)) {
  setWindowTitle(forCustomMonitor ? QStringLiteral("Custom Monitor") : QStringLiteral("Model Field"));
  auto* main = new QVBoxLayout(this);
  panCustomMonitor = new QWidget(this);
  auto* monitor = new QFormLayout(panCustomMonitor);
  edCustomMonitorName = new QLineEdit(panCustomMonitor);
  edCustomMonitorName->setReadOnly(true);
  cbEnabled = new QCheckBox(QStringLiteral("Enabled"), panCustomMonitor);
  edCategories = new QLineEdit(panCustomMonitor);
  monitor->addRow(QStringLiteral("Custom Monitor Name"), edCustomMonitorName);
  monitor->addRow(cbEnabled);
  monitor->addRow(QStringLiteral("Categories"), edCategories);
  cbNeverReportDecrease = new QCheckBox(QStringLiteral("Report violations if the decrease in field value >"), this);
  edNeverReportDecrease = new QDoubleSpinBox(panCustomMonitor);
  edNeverReportDecrease->setRange(0, 9999);
  cbNeverReportIncrease = new QCheckBox(QStringLiteral("Report violations if the increase in field value >"), this);
  edNeverReportIncrease = new QDoubleSpinBox(panCustomMonitor);
  edNeverReportIncrease->setRange(0, 9999);
  monitor->addRow(cbNeverReportDecrease, edNeverReportDecrease);
  monitor->addRow(cbNeverReportIncrease, edNeverReportIncrease);
  panCustomMonitor->setVisible(forCustomMonitor);
  main->addWidget(panCustomMonitor);
  auto* form = new QFormLayout();
  rgElementType = new QComboBox(this);
  TheChooser = new TfrmReturnKsObject(this, model, nullptr);
  TheChooser->Embed();
  cbFieldType = new QComboBox(this);
  cbBlankIsZero = new QCheckBox(QStringLiteral("Treat blank as zero"), this);
  cbBlankIsZero->setChecked(true);
  cbBlankIsZero->setVisible(!forCustomMonitor);
  cbEvaluateInRef = new QCheckBox(QStringLiteral("Evaluate Field in Contingency Reference State"), this);
  form->addRow(QStringLiteral("Element Type"), rgElementType);
  form->addRow(QStringLiteral("Object"), TheChooser);
  form->addRow(QStringLiteral("  Choose a Field:"), cbFieldType);
  form->addRow(cbBlankIsZero);
  form->addRow(cbEvaluateInRef);
  TotalDigits = new QSpinBox(this);
  TotalDigits->setRange(0, 255);
  DecimalPlaces = new QSpinBox(this);
  DecimalPlaces->setRange(0, 255);
  if (withDigits && !forCustomMonitor) {
    form->addRow(QStringLiteral("Total Digits in Field"), TotalDigits);
    form->addRow(QStringLiteral("Digits to Right of Decimal"), DecimalPlaces);
  } else {
    TotalDigits->hide();
    DecimalPlaces->hide();
  }
  main->addLayout(form);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnRemove = new QPushButton(QStringLiteral("&Remove"), this);
  btnRemove->setVisible(withRemove);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  for (QPushButton* b : {btnOK, btnRemove, btnCancel}) buttons->addWidget(b);
  main->addLayout(buttons);

  connect(rgElementType, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (refreshing_) return;
    presenter_->ElementTypeChanged(i);
    Refresh();
  });
  connect(cbFieldType, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (refreshing_) return;
    presenter_->FieldChanged(S(t));
    cbBlankIsZero->setEnabled(presenter_->BlankEnabled);
  });
  connect(TotalDigits, &QSpinBox::valueChanged, this, [](int v) { TModelFieldPresenter::TotalDigits = v; });
  connect(DecimalPlaces, &QSpinBox::valueChanged, this, [](int v) { TModelFieldPresenter::DecimalPlaces = v; });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    Collect();
    std::string message;
    if (presenter_->Validate(message)) return done(mrOk);
    ShowMessageDialog(message, mtInformation, mbOK, 0, mrOk, true);
  });
  connect(btnRemove, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  Refresh();
}

TfrmModelField::~TfrmModelField() = default;

void TfrmModelField::Collect() {
  TModelFieldPresenter& p = *presenter_;
  // Without an entry of the chooser the presenter's choice stands.
  if (TKsObject* chosen = TheChooser->ReturnKsObject()) p.ChosenObject = chosen;
  p.FieldText = S(cbFieldType->currentText());
  p.BlankIsZero = cbBlankIsZero->isChecked();
  p.EvaluateInRef = cbEvaluateInRef->isChecked();
  p.MonitorEnabled = cbEnabled->isChecked();
  p.Categories = S(edCategories->text());
  p.NeverReportIncrease = cbNeverReportIncrease->isChecked();
  p.NeverReportDecrease = cbNeverReportDecrease->isChecked();
  p.IncreaseValue = edNeverReportIncrease->value();
  p.DecreaseValue = edNeverReportDecrease->value();
}

void TfrmModelField::Refresh() {
  refreshing_ = true;
  TModelFieldPresenter& p = *presenter_;
  rgElementType->clear();
  for (TKsObjectClass c : p.ElementTypes)
    rgElementType->addItem(Q(static_cast<const TKsObjectClassInfo*>(c)->objectNamePretty()));
  rgElementType->setCurrentIndex(p.ElementIndex);
  if (TheChooser->Chooser().WhatClass != p.SelectedType()) TheChooser->ReLoadList(p.SelectedType());
  TheChooser->SettheKsObject(p.ChosenObject);
  TheChooser->setEnabled(p.ChooseObjectEnabled);
  cbFieldType->clear();
  for (const std::string& f : p.FieldItems) cbFieldType->addItem(Q(f));
  cbFieldType->setCurrentIndex(cbFieldType->findText(Q(p.FieldText)));
  cbBlankIsZero->setChecked(p.BlankIsZero);
  cbBlankIsZero->setEnabled(p.BlankEnabled);
  cbEvaluateInRef->setChecked(p.EvaluateInRef);
  TotalDigits->setValue(TModelFieldPresenter::TotalDigits);
  DecimalPlaces->setValue(TModelFieldPresenter::DecimalPlaces);
  edCustomMonitorName->setText(Q(p.MonitorName));
  cbEnabled->setChecked(p.MonitorEnabled);
  edCategories->setText(Q(p.Categories));
  cbNeverReportIncrease->setChecked(p.NeverReportIncrease);
  cbNeverReportDecrease->setChecked(p.NeverReportDecrease);
  edNeverReportIncrease->setValue(p.IncreaseValue);
  edNeverReportDecrease->setValue(p.DecreaseValue);
  refreshing_ = false;
}
