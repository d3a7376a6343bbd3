#include "ui/modelcriteria/ModelCriteriaForms.h"

#include "ui/datamodel/ReturnKsObjectForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "objects/modelcriteria/ModelCriteria.h"

namespace {
QString Q(const std::string& s) { return QString::fromUtf8(s.c_str()); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// Model result overrides paint the dialog's main panels yellow.
void MarkOverridden(QWidget* form, QLabel* label, bool overridden) {
  label->setVisible(overridden);
  form->setStyleSheet(overridden ? QStringLiteral("QDialog { background: yellow; }") : QString());
}

QHBoxLayout* MakeNameRow(QWidget* form, const char* label, const char* noneText, TNameRowWidgets& w) {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QString::fromUtf8(label), form));
  w.cbName = new QComboBox(form);
  w.cbName->setMinimumWidth(200);
  w.panNone = new QLabel(QString::fromUtf8(noneText), form);
  row->addWidget(w.cbName, 1);
  row->addWidget(w.panNone, 1);
  w.btnSave = new QPushButton(QStringLiteral("Save"), form);
  w.btnSaveAs = new QPushButton(QStringLiteral("Save As"), form);
  w.btnRename = new QPushButton(QStringLiteral("Rename"), form);
  w.btnDelete = new QPushButton(QStringLiteral("Delete"), form);
  for (QPushButton* b : {w.btnSave, w.btnSaveAs, w.btnRename, w.btnDelete}) row->addWidget(b);
  return row;
}

// The "none defined" text stands in place of an empty name box.
void FillNames(TNameRowWidgets& w, const std::vector<std::string>& names, const std::string& selected, bool none,
               bool renameDelete) {
  const QSignalBlocker block(w.cbName);
  w.cbName->clear();
  for (const std::string& n : names) w.cbName->addItem(Q(n));
  w.cbName->setCurrentIndex(selected.empty() ? -1 : w.cbName->findText(Q(selected), Qt::MatchFixedString));
  w.cbName->setVisible(!none);
  w.panNone->setVisible(none);
  w.btnRename->setEnabled(renameDelete);
  w.btnDelete->setEnabled(renameDelete);
}

QHBoxLayout* MakeButtonRow(QWidget* form, QPushButton*& ok, QDialog* dialog) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  ok = new QPushButton(QStringLiteral("OK"), form);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), form);
  row->addWidget(ok);
  row->addWidget(cancel);
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(mrCancel); });
  return row;
}

// Connects the name row to the presenter's operations, each followed by a refresh.
template <class Form, class Presenter>
void ConnectNameRow(Form* form, TNameRowWidgets& w, Presenter& p) {
  auto run = [form, &p](void (Presenter::*op)()) {
    return [form, &p, op] {
      form->ReadControlsPublic();
      (p.*op)();
      form->Refresh();
    };
  };
  QObject::connect(w.btnSave, &QPushButton::clicked, form, run(&Presenter::Save));
  QObject::connect(w.btnSaveAs, &QPushButton::clicked, form, run(&Presenter::SaveAs));
  QObject::connect(w.btnRename, &QPushButton::clicked, form, run(&Presenter::Rename));
  QObject::connect(w.btnDelete, &QPushButton::clicked, form, run(&Presenter::Delete));
}
}  // namespace

TAskNameFn QtAskName(QWidget* owner) {
  return [owner](const std::string& caption, const std::string& prompt, const std::string& start) {
    bool ok = false;
    const QString text = QInputDialog::getText(owner, Q(caption), Q(prompt), QLineEdit::Normal, Q(start), &ok);
    return ok ? S(text) : start;
  };
}

// ---- Model condition ----------------------------------------------------------------------
TfrmModelCondition::TfrmModelCondition(QWidget* owner, TKsDataModel& model, std::vector<TKsObjectClass> classes)
    : TRootDialogForm(owner), model_(model), classes_(std::move(classes)), presenter_(model, true) {
  setWindowTitle(QStringLiteral("Define Model Conditions"));
  setProperty("helpContext", 2014);
  presenter_.AskName = QtAskName(this);
  auto* main = new QVBoxLayout(this);
  main->addLayout(MakeNameRow(this, "  Model Condition Name", "   No Scenarios defined.  Click Save to create one.",
                              names));
  chkEvaluateInCTGRef = new QCheckBox(QStringLiteral("Evaluate in Contingency Reference State"), this);
  DisableIfTrueInCTGReferenceStateCheckBox =
      new QCheckBox(QStringLiteral("Disable if True in Contingency Reference State"), this);
  main->addWidget(chkEvaluateInCTGRef);
  main->addWidget(DisableIfTrueInCTGReferenceStateCheckBox);
  auto* typeRow = new QHBoxLayout;
  typeRow->addWidget(new QLabel(QStringLiteral("Element Type"), this));
  cbElementType = new QComboBox(this);
  cbElementType->setMaxVisibleItems(20);
  for (TKsObjectClass cls : classes_)
    cbElementType->addItem(Q(static_cast<const TKsObjectClassInfo*>(cls)->objectNamePretty()));
  cbElementType->addItem(QStringLiteral("None (useful with Model Result Override objects)"));
  typeRow->addWidget(cbElementType, 1);
  main->addLayout(typeRow);
  labelModelResultOverride = new QLabel(QStringLiteral("Model Condition is overridden by a Model Result Override"), this);
  main->addWidget(labelModelResultOverride);
  TheChooser = new TfrmReturnKsObject(this, &model_, classes_.empty() ? nullptr : classes_.front());
  TheChooser->Embed();
  main->addWidget(TheChooser, 1);
  main->addLayout(MakeButtonRow(this, btnOK, this));

  ConnectNameRow(this, names, presenter_);
  connect(names.cbName, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    SetInfo(ModelCriteriaOf(model_).DataModelConditionList.FindModelCondition(S(name)));
  });
  connect(cbElementType, &QComboBox::currentIndexChanged, this, [this] {
    ReadControls();
    Refresh();
  });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    ReadControls();
    if (presenter_.TryOK()) done(mrOk);
  });
  presenter_.SetElementType(classes_.empty() ? nullptr : classes_.front());
  Refresh();
}

void TfrmModelCondition::ReadControlsPublic() { ReadControls(); }

void TfrmModelCondition::SetInfo(TModelCondition* condition) {
  presenter_.SetInfo(condition);
  Refresh();
}

void TfrmModelCondition::ReadControls() {
  presenter_.EvaluateInCTGRef = chkEvaluateInCTGRef->isChecked();
  presenter_.DisableIfTrue = DisableIfTrueInCTGReferenceStateCheckBox->isChecked();
  const int type = cbElementType->currentIndex();
  presenter_.SetElementType(type >= 0 && type < static_cast<int>(classes_.size()) ? classes_[static_cast<std::size_t>(type)]
                                                                                 : nullptr);
  // The chooser may still list the previous type's objects.
  TKsObject* obj = TheChooser->ReturnKsObject();
  if (presenter_.ElementType != nullptr && obj != nullptr && obj->InheritsFrom(presenter_.ElementType))
    presenter_.ChosenObject = obj;
}

void TfrmModelCondition::Refresh() {
  TModelCriteria* selected = presenter_.Selected();
  FillNames(names, presenter_.Names(), selected ? selected->fName : std::string(), presenter_.ShowNoneDefinedPanel(),
            presenter_.RenameAndDeleteEnabled());
  const QSignalBlocker blockType(cbElementType);
  const auto it = std::find(classes_.begin(), classes_.end(), presenter_.ElementType);
  cbElementType->setCurrentIndex(static_cast<int>(it - classes_.begin()));
  if (presenter_.ElementType != nullptr && TheChooser->Chooser().WhatClass != presenter_.ElementType)
    TheChooser->ReLoadList(presenter_.ElementType);
  TheChooser->SettheKsObject(presenter_.ChosenObject);
  TheChooser->setVisible(presenter_.FilterPartShown());
  chkEvaluateInCTGRef->setChecked(presenter_.EvaluateInCTGRef);
  DisableIfTrueInCTGReferenceStateCheckBox->setChecked(presenter_.DisableIfTrue);
  MarkOverridden(this, labelModelResultOverride, presenter_.Overridden);
}

// ---- Model filter -------------------------------------------------------------------------
TfrmModelFilter::TfrmModelFilter(QWidget* owner, TKsDataModel& model)
    : TRootDialogForm(owner), presenter_(model, true) {
  setWindowTitle(QStringLiteral("Filter Conditions"));
  setProperty("helpContext", 2015);
  presenter_.AskName = QtAskName(this);
  auto* main = new QVBoxLayout(this);
  main->addLayout(MakeNameRow(this, "  Filter Name", "   No filters defined.  Click Save to create one.", names));
  DisableIfTrueInCTGReferenceStateCheckBox =
      new QCheckBox(QStringLiteral("Disable if True in Contingency Reference State"), this);
  main->addWidget(DisableIfTrueInCTGReferenceStateCheckBox);
  labelModelResultOverride = new QLabel(QStringLiteral("Model Filter is overridden by a Model Result Override"), this);
  main->addWidget(labelModelResultOverride);
  auto* group = new QGroupBox(QStringLiteral("Logical Comparison"), this);
  auto* groupRow = new QHBoxLayout(group);
  for (const char* label : {"AND", "OR", "Not AND", "Not OR", "XOR", "One True"}) {
    radFilterType.push_back(new QRadioButton(QString::fromUtf8(label), group));
    groupRow->addWidget(radFilterType.back());
  }
  main->addWidget(group);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scbMiddle = new QWidget(scroll);
  rowsLayout_ = new QVBoxLayout(scbMiddle);
  scroll->setWidget(scbMiddle);
  main->addWidget(scroll, 1);
  panCircularError = new QLabel(this);
  panCircularError->setStyleSheet(QStringLiteral("background: yellow;"));
  main->addWidget(panCircularError);
  auto* rowButtons = new QHBoxLayout;
  btnAdd = new QPushButton(QStringLiteral("&Add >>"), this);
  rowButtons->addWidget(btnAdd);
  rowButtons->addStretch();
  main->addLayout(rowButtons);
  main->addLayout(MakeButtonRow(this, btnOK, this));

  ConnectNameRow(this, names, presenter_);
  connect(names.cbName, &QComboBox::currentTextChanged, this, [this, &model](const QString& name) {
    SetInfo(ModelCriteriaOf(model).DataModelFilterList.FindModelFilter(S(name)));
  });
  connect(btnAdd, &QPushButton::clicked, this, [this] {
    ReadControls();
    presenter_.AddRow();
    Refresh();
  });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    ReadControls();
    const bool ok = presenter_.TryOK();
    Refresh();
    if (ok) done(mrOk);
  });
  Refresh();
}

void TfrmModelFilter::ReadControlsPublic() { ReadControls(); }

void TfrmModelFilter::SetInfo(TModelFilter* filter) {
  presenter_.SetInfo(filter);
  Refresh();
}

void TfrmModelFilter::ReadControls() {
  for (std::size_t i = 0; i < radFilterType.size(); ++i)
    if (radFilterType[i]->isChecked()) presenter_.Logic = static_cast<TFilterType>(i);
  presenter_.DisableIfTrue = DisableIfTrueInCTGReferenceStateCheckBox->isChecked();
  for (std::size_t i = 0; i < rows.size() && i < presenter_.Rows.size(); ++i) {
    TModelFilterRow& r = presenter_.Rows[i];
    const std::string text = S(rows[i].cbModelCondition->currentText());
    r.IsModelFilter = rows[i].rbtnFilter->isChecked();
    if (text.rfind("UNLINKED: ", 0) != 0) r.CriterionName = text;
    r.Negated = rows[i].CheckNegate->isChecked();
    r.DelaySeconds = rows[i].edTimeDelay->value();
  }
}

void TfrmModelFilter::Refresh() {
  TModelCriteria* selected = presenter_.Selected();
  FillNames(names, presenter_.Names(), selected ? selected->fName : std::string(), presenter_.ShowNoneDefinedPanel(),
            presenter_.RenameAndDeleteEnabled());
  for (std::size_t i = 0; i < radFilterType.size(); ++i) {
    radFilterType[i]->setChecked(static_cast<int>(i) == presenter_.Logic);
    radFilterType[i]->setEnabled(presenter_.LogicEnabled());
  }
  DisableIfTrueInCTGReferenceStateCheckBox->setChecked(presenter_.DisableIfTrue);
  panCircularError->setVisible(presenter_.CircularErrorShown());
  panCircularError->setText(QStringLiteral("ERROR: Circular Reference calls to Model Filter\n") +
                            Q(presenter_.CircularText));
  MarkOverridden(this, labelModelResultOverride, presenter_.Overridden);

  for (const TRowWidgets& r : rows) delete r.cbModelCondition->parentWidget();
  rows.clear();
  for (std::size_t i = 0; i < presenter_.Rows.size(); ++i) {
    const TModelFilterRow& row = presenter_.Rows[i];
    auto* box = new QGroupBox(QStringLiteral("Model Condition ") + QString::number(i + 1), scbMiddle);
    auto* line = new QHBoxLayout(box);
    auto* cond = new QRadioButton(QStringLiteral("Condition"), box);
    auto* filt = new QRadioButton(QStringLiteral("Filter"), box);
    (row.IsModelFilter ? filt : cond)->setChecked(true);
    auto* combo = new QComboBox(box);
    combo->setEditable(true);
    for (const std::string& n : presenter_.RowChoices(row.IsModelFilter)) combo->addItem(Q(n));
    combo->setCurrentText(Q(presenter_.RowText(row)));
    auto* negate = new QCheckBox(QStringLiteral("Not"), box);
    negate->setChecked(row.Negated);
    auto* delay = new QDoubleSpinBox(box);
    delay->setDecimals(6);
    delay->setRange(0, 1e9);
    delay->setSingleStep(1);
    delay->setValue(row.DelaySeconds);
    auto* remove = new QPushButton(QStringLiteral("X"), box);
    for (QWidget* w : std::initializer_list<QWidget*>{cond, filt, combo, negate, new QLabel("Time Delay", box), delay,
                                                      remove})
      line->addWidget(w);
    rowsLayout_->addWidget(box);
    rows.push_back({filt, combo, negate, delay});
    connect(remove, &QPushButton::clicked, this, [this, i] {
      ReadControls();
      presenter_.DeleteRow(static_cast<int>(i));
      Refresh();
    });
    connect(filt, &QRadioButton::toggled, this, [this] {
      ReadControls();
      Refresh();
    });
  }
}

// ---- Named expressions --------------------------------------------------------------------
TfrmExpressionObject::TfrmExpressionObject(QWidget* owner, TKsDataModel& model, bool textKind)
    : TRootDialogForm(owner), presenter_(model, textKind) {
  setWindowTitle(Q(presenter_.Caption()));
  setProperty("helpContext", 326);
  presenter_.AskName = QtAskName(this);
  auto* main = new QVBoxLayout(this);
  main->addLayout(MakeNameRow(this, "Name", presenter_.NoExpressionsText().c_str(), names));
  labelModelResultOverride =
      new QLabel(QStringLiteral("Model Expression is overridden by a Model Result Override"), this);
  main->addWidget(labelModelResultOverride);
  pcType = new QTabWidget(this);
  auto* expressionPage = new QWidget(pcType);
  auto* expressionLayout = new QVBoxLayout(expressionPage);
  for (int n = 0; n < kModelExpressionVariables; ++n) {
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("x%1=").arg(n + 1), expressionPage));
    cbVarArray.push_back(new QLabel(expressionPage));
    line->addWidget(cbVarArray.back(), 1);
    cbBlankIsZeroArray.push_back(new QCheckBox(QStringLiteral("Blank=0"), expressionPage));
    cbBlankIsZeroArray.back()->setToolTip(QStringLiteral("Treat Blank Value as Zero"));
    cbEvaluateInRefArray.push_back(new QCheckBox(QStringLiteral("EvalRef"), expressionPage));
    cbEvaluateInRefArray.back()->setToolTip(QStringLiteral("Evaluate in Contingency Reference State"));
    line->addWidget(cbBlankIsZeroArray.back());
    line->addWidget(cbEvaluateInRefArray.back());
    expressionLayout->addLayout(line);
  }
  expressionLayout->addWidget(new QLabel(QStringLiteral("   function ( x1, x2, x3, x4, x5, x6, x7, x8) ="), expressionPage));
  memoExpression = new QPlainTextEdit(expressionPage);
  expressionLayout->addWidget(memoExpression);
  pcType->addTab(expressionPage, QStringLiteral("Expression"));
  sgLookupTable = new QTableWidget(pcType);
  sgLookupTable->horizontalHeader()->hide();
  sgLookupTable->verticalHeader()->hide();
  pcType->addTab(sgLookupTable, QStringLiteral("Lookup Table"));
  pcType->setTabVisible(1, presenter_.LookupPageOffered());
  main->addWidget(pcType, 1);
  main->addLayout(MakeButtonRow(this, btnOK, this));

  ConnectNameRow(this, names, presenter_);
  connect(names.cbName, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    presenter_.ChooseName(S(name));
    Refresh();
  });
  connect(pcType, &QTabWidget::currentChanged, this, [this] {
    if (filling_) return;
    ReadControls();
    Refresh();
  });
  connect(sgLookupTable, &QTableWidget::cellChanged, this, [this](int row, int col) {
    if (filling_) return;
    presenter_.Working->Lookup.SetCellString(col, row, S(sgLookupTable->item(row, col)->text()));
    Refresh();
  });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    ReadControls();
    if (presenter_.OK()) done(mrOk);
  });
  Refresh();
}

void TfrmExpressionObject::ReadControlsPublic() { ReadControls(); }

void TfrmExpressionObject::SetInfo(TCustomExpressionObject* expression) {
  presenter_.SetInfo(expression);
  Refresh();
}

void TfrmExpressionObject::ReadControls() {
  presenter_.MemoText = S(memoExpression->toPlainText());
  presenter_.Working->Style = pcType->currentIndex() == 1 ? ceosLookup : ceosExpression;
  for (int n = 0; n < kModelExpressionVariables; ++n)
    if (auto& v = presenter_.Working->Variables[static_cast<std::size_t>(n)]) {
      v->BlankIsZero = cbBlankIsZeroArray[static_cast<std::size_t>(n)]->isChecked();
      v->EvaluateInRef = cbEvaluateInRefArray[static_cast<std::size_t>(n)]->isChecked();
    }
}

void TfrmExpressionObject::Refresh() {
  filling_ = true;
  TCustomExpressionObject* selected = presenter_.ReturnExpressionObject();
  FillNames(names, presenter_.Names(), selected ? selected->MyExpName : std::string(),
            presenter_.ShowNoExpressionsPanel(), presenter_.RenameAndDeleteEnabled());
  memoExpression->setPlainText(Q(presenter_.MemoText));
  for (int n = 0; n < kModelExpressionVariables; ++n) {
    const auto& v = presenter_.Working->Variables[static_cast<std::size_t>(n)];
    cbVarArray[static_cast<std::size_t>(n)]->setText(Q(presenter_.VariableText(n)));
    cbBlankIsZeroArray[static_cast<std::size_t>(n)]->setChecked(v ? v->BlankIsZero : true);
    cbEvaluateInRefArray[static_cast<std::size_t>(n)]->setChecked(v ? v->EvaluateInRef : false);
    cbBlankIsZeroArray[static_cast<std::size_t>(n)]->setEnabled(presenter_.VariableOptionsEnabled(n));
    cbEvaluateInRefArray[static_cast<std::size_t>(n)]->setEnabled(presenter_.VariableOptionsEnabled(n));
  }
  pcType->setCurrentIndex(presenter_.Working->Style == ceosLookup && presenter_.LookupPageOffered() ? 1 : 0);
  sgLookupTable->setRowCount(presenter_.TableRows());
  sgLookupTable->setColumnCount(presenter_.TableColumns());
  for (int r = 0; r < presenter_.TableRows(); ++r)
    for (int c = 0; c < presenter_.TableColumns(); ++c) {
      bool head = false, valid = false;
      auto* item = new QTableWidgetItem(Q(presenter_.Working->Lookup.GetCellString(c, r, 6, 4, head, valid)));
      if (head) item->setBackground(palette().button());
      sgLookupTable->setItem(r, c, item);
    }
  MarkOverridden(this, labelModelResultOverride, presenter_.Overridden);
  filling_ = false;
}
