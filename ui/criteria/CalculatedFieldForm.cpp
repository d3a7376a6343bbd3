#include "ui/criteria/CalculatedFieldForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/UiServices.h"

namespace {
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }
QButtonGroup* RadioGroup(QWidget* owner, QVBoxLayout* into, const char* title, std::initializer_list<const char*> items) {
  auto* box = new QGroupBox(QString::fromLatin1(title), owner);
  auto* row = new QHBoxLayout(box);
  auto* group = new QButtonGroup(owner);
  int id = 0;
  for (const char* item : items) {
    auto* rb = new QRadioButton(QString::fromLatin1(item), box);
    group->addButton(rb, id++);
    row->addWidget(rb);
  }
  into->addWidget(box);
  return group;
}
}  // namespace

TfrmBusGroupCalculatedField::TfrmBusGroupCalculatedField(QWidget* owner, TKsGenericDataModel* model,
                                                         std::vector<TKsObjectClass> classes,
                                                         TBGCalculatedFieldList* list)
    : TRootDialogNonKsForm(owner),
      presenter_(std::make_unique<TCalculatedFieldDialogPresenter>(model, std::move(classes), list)) {
  setWindowTitle(QStringLiteral("Calculated Field"));
  auto* main = new QVBoxLayout(this);
  auto* names = new QHBoxLayout();
  names->addWidget(new QLabel(QStringLiteral("  Calculated Field Name"), this));
  cbName = new QComboBox(this);
  panNoDefined = new QLabel(QStringLiteral("   No calculated fields defined.  Click Save to create one."), this);
  btnSave = new QPushButton(QStringLiteral("Save"), this);
  btnSaveAs = new QPushButton(QStringLiteral("Save As"), this);
  btnDelete = new QPushButton(QStringLiteral("Delete"), this);
  names->addWidget(cbName, 1);
  names->addWidget(panNoDefined, 1);
  for (QPushButton* b : {btnSave, btnSaveAs, btnDelete}) names->addWidget(b);
  main->addLayout(names);
  auto* typeRow = new QHBoxLayout();
  typeRow->addWidget(new QLabel(QStringLiteral("Object Type"), this));
  cbElementType = new QComboBox(this);
  typeRow->addWidget(cbElementType, 1);
  main->addLayout(typeRow);
  auto* fieldRow = new QHBoxLayout();
  cbField = new QComboBox(this);
  cbUseAbsoluteValue = new QCheckBox(QStringLiteral("Use Absolute Value"), this);
  fieldRow->addWidget(cbField, 1);
  fieldRow->addWidget(cbUseAbsoluteValue);
  main->addLayout(fieldRow);
  rgOperation = RadioGroup(this, main, "Operation",
                           {"Minimum", "Maximum", "Sum", "Average", "Median", "Variance", "Standard Deviation", "Count"});
  rgBlankEntries = RadioGroup(this, main, "Treat Blank Entries", {"As zeros", "Ignore"});
  tntrgUseFilter = RadioGroup(this, main, "Objects to be included in the operation",
                              {"All", "Only objects that meet the filter below"});
  tntLabelComment = new QLabel(this);
  tntLabelComment->setWordWrap(true);
  main->addWidget(tntLabelComment);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  main->addLayout(buttons);

  connect(cbElementType, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (refreshing_) return;
    Collect();
    presenter_->ClassChanged(i);
    Refresh();
  });
  connect(rgOperation, &QButtonGroup::idClicked, this, [this](int) {
    Collect();
    Refresh();
  });
  connect(cbName, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (refreshing_) return;
    presenter_->SelectedName = S(t);
    presenter_->SetInfo(presenter_->SelectedField());
    Refresh();
  });
  const auto saveAs = [this] {
    Collect();
    for (;;) {
      bool ok = false;
      const QString name = QInputDialog::getText(this, QStringLiteral("Save Calculated Field As"),
                                                 QStringLiteral("Enter a name for the new Calculated Field"),
                                                 QLineEdit::Normal, QString(), &ok);
      if (!ok) break;
      std::string message;
      bool again = false;
      if (presenter_->SaveAs(S(name), message, again)) break;
      if (!message.empty()) ShowMessageDialog(message, mtInformation, mbOK, 0, mrOk, true);
      if (!again) break;
    }
    Refresh();
  };
  connect(btnSaveAs, &QPushButton::clicked, this, saveAs);
  connect(btnSave, &QPushButton::clicked, this, [this, saveAs] {
    Collect();
    if (presenter_->SelectedField() == nullptr) return saveAs();
    std::string message;
    if (!presenter_->Save(message)) ShowMessageDialog(message, mtInformation, mbOK, 0, mrOk, true);
    Refresh();
  });
  connect(btnDelete, &QPushButton::clicked, this, [this] {
    presenter_->Delete();
    Refresh();
  });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    Collect();
    std::string message;
    if (presenter_->SelectedField() != nullptr ? presenter_->Save(message) : presenter_->Validate(message))
      return done(mrOk);
    if (!message.empty()) ShowMessageDialog(message, mtInformation, mbOK, 0, mrOk, true);
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  Refresh();
}

TfrmBusGroupCalculatedField::~TfrmBusGroupCalculatedField() = default;

void TfrmBusGroupCalculatedField::Collect() {
  TCalculatedFieldDialogPresenter& p = *presenter_;
  p.FieldText = S(cbField->currentText());
  p.UseAbsoluteValue = cbUseAbsoluteValue->isChecked();
  if (rgOperation->checkedId() >= 0) p.Operation = static_cast<TBGCalculatedFieldOperation>(rgOperation->checkedId());
  if (rgBlankEntries->checkedId() >= 0)
    p.BlankEntries = static_cast<TBGCalculatedFieldBlankEntries>(rgBlankEntries->checkedId());
  p.UseFilter = tntrgUseFilter->checkedId() == 1;
}

void TfrmBusGroupCalculatedField::Refresh() {
  refreshing_ = true;
  TCalculatedFieldDialogPresenter& p = *presenter_;
  cbName->clear();
  for (const std::string& n : p.Names) cbName->addItem(Q(n));
  cbName->setCurrentIndex(cbName->findText(Q(p.SelectedName)));
  cbName->setVisible(!p.NoDefinedVisible());
  panNoDefined->setVisible(p.NoDefinedVisible());
  btnDelete->setEnabled(!p.SelectedName.empty());
  cbElementType->clear();
  for (TKsObjectClass c : p.ObjectClasses)
    cbElementType->addItem(Q(static_cast<const TKsObjectClassInfo*>(c)->objectNamePretty()));
  cbElementType->setCurrentIndex(p.ClassIndex);
  cbField->clear();
  for (const std::string& f : p.FieldItems) cbField->addItem(Q(f));
  cbField->setCurrentIndex(cbField->findText(Q(p.FieldText)));
  cbUseAbsoluteValue->setChecked(p.UseAbsoluteValue);
  cbField->setEnabled(p.FieldGroupEnabled());
  cbUseAbsoluteValue->setEnabled(p.FieldGroupEnabled());
  rgOperation->button(p.Operation)->setChecked(true);
  rgBlankEntries->button(p.BlankEntries)->setChecked(true);
  for (QAbstractButton* b : rgBlankEntries->buttons()) b->setEnabled(p.FieldGroupEnabled());
  tntrgUseFilter->button(p.UseFilter ? 1 : 0)->setChecked(true);
  std::string comment = p.CommentCaption;
  for (const std::string& line : p.CommentLines) comment += "\n" + line;
  tntLabelComment->setText(Q(comment));
  refreshing_ = false;
}
