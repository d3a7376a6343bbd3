#include "ui/criteria/ExpressionForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/UiServices.h"

namespace {
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }
}  // namespace

TfrmExpression::TfrmExpression(QWidget* owner, TKsObjectClass cls, TCustomExpressionList& list,
                               IKsDataModel* dataModel, const TKsObject* testObject)
    : TRootDialogForm(owner),
      presenter_(std::make_unique<TExpressionDialogPresenter>(cls, list, dataModel, testObject)) {
  setWindowTitle(list.ListStoresStringExpressions() ? QStringLiteral("Define String Expressions")
                                                    : QStringLiteral("Define Expressions"));
  auto* main = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  cbExpression = new QComboBox(this);
  panAnnounceNoExpression = new QPushButton(QStringLiteral("Click New to define a new expression"), this);
  btnNew = new QPushButton(QStringLiteral("New"), this);
  btnSave = new QPushButton(QStringLiteral("Save"), this);
  btnDelete = new QPushButton(QStringLiteral("Delete"), this);
  top->addWidget(cbExpression, 1);
  top->addWidget(panAnnounceNoExpression, 1);
  for (QPushButton* b : {btnNew, btnSave, btnDelete}) top->addWidget(b);
  main->addLayout(top);
  auto* nameRow = new QHBoxLayout();
  nameRow->addWidget(new QLabel(QStringLiteral("Expression Name"), this));
  edName = new QLineEdit(this);
  nameRow->addWidget(edName, 1);
  main->addLayout(nameRow);
  main->addWidget(new QLabel(QStringLiteral("function ( x1, x2, x3, x4, x5, x6, x7, x8) ="), this));
  memoExpression = new QPlainTextEdit(this);
  main->addWidget(memoExpression);
  auto* testRow = new QHBoxLayout();
  TestBtn = new QPushButton(QStringLiteral("Evaluate"), this);
  resultEdit = new QLineEdit(this);
  resultEdit->setReadOnly(true);
  testRow->addWidget(TestBtn);
  testRow->addWidget(resultEdit, 1);
  main->addLayout(testRow);
  auto* grid = new QGridLayout();
  grid->addWidget(new QLabel(QStringLiteral("Treat blanks as zero"), this), 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Evaluate In Reference State"), this), 0, 4);
  for (int i = 0; i < 8; ++i) {
    grid->addWidget(new QLabel(QStringLiteral("x%1=").arg(i + 1), this), i + 1, 0);
    cbVarType[static_cast<std::size_t>(i)] = new QComboBox(this);
    cbVar[static_cast<std::size_t>(i)] = new QComboBox(this);
    cbVar[static_cast<std::size_t>(i)]->setEditable(true);
    cbZeroIfBlank[static_cast<std::size_t>(i)] = new QCheckBox(this);
    cbEvaluateInRef[static_cast<std::size_t>(i)] = new QCheckBox(this);
    grid->addWidget(cbVarType[static_cast<std::size_t>(i)], i + 1, 1);
    grid->addWidget(cbVar[static_cast<std::size_t>(i)], i + 1, 2);
    grid->addWidget(cbZeroIfBlank[static_cast<std::size_t>(i)], i + 1, 3);
    grid->addWidget(cbEvaluateInRef[static_cast<std::size_t>(i)], i + 1, 4);
    connect(cbVar[static_cast<std::size_t>(i)], &QComboBox::currentTextChanged, this, [this, i](const QString& t) {
      if (refreshing_) return;
      presenter_->FieldChanged(i, S(t));
      cbZeroIfBlank[static_cast<std::size_t>(i)]->setEnabled(presenter_->Rows[static_cast<std::size_t>(i)].blankEnabled);
    });
  }
  main->addLayout(grid);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  main->addLayout(buttons);

  connect(btnNew, &QPushButton::clicked, this, [this] {
    presenter_->New();
    Refresh();
  });
  connect(panAnnounceNoExpression, &QPushButton::clicked, btnNew, &QPushButton::click);
  connect(btnSave, &QPushButton::clicked, this, [this] {
    Collect();
    std::string message;
    if (!presenter_->SaveCurrent(message)) ShowMessageDialog(message, mtError, mbOK, 0, mrOk, true);
    Refresh();
  });
  connect(btnDelete, &QPushButton::clicked, this, [this] {
    presenter_->Delete();
    Refresh();
  });
  connect(cbExpression, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (refreshing_) return;
    presenter_->Select(index);
    Refresh();
  });
  connect(TestBtn, &QPushButton::clicked, this, [this] {
    Collect();
    presenter_->Evaluate();
    resultEdit->setText(Q(presenter_->ResultText));
  });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    Collect();
    std::string message;
    if (presenter_->Ok(message)) return done(mrOk);
    ShowMessageDialog(message, mtError, mbOK, 0, mrOk, true);
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  Refresh();
}

TfrmExpression::~TfrmExpression() = default;

void TfrmExpression::Collect() {
  TExpressionDialogPresenter& p = *presenter_;
  p.Name = S(edName->text());
  p.Text = S(memoExpression->toPlainText());
  for (std::size_t i = 0; i < 8; ++i) {
    auto& row = p.Rows[i];
    row.type = static_cast<TExpressionDialogPresenter::TVarType>(std::max(cbVarType[i]->currentIndex(), 0));
    row.fieldText = S(cbVar[i]->currentText());
    row.blankIsZero = cbZeroIfBlank[i]->isChecked();
    row.evaluateInRef = cbEvaluateInRef[i]->isChecked();
  }
}

void TfrmExpression::Refresh() {
  refreshing_ = true;
  TExpressionDialogPresenter& p = *presenter_;
  const bool any = !p.AnnounceNoExpression();
  cbExpression->clear();
  for (const std::string& c : p.ExpressionCaptions) cbExpression->addItem(Q(c));
  const auto at = std::find(p.Expressions.begin(), p.Expressions.end(), p.Selected);
  cbExpression->setCurrentIndex(at == p.Expressions.end() ? -1 : static_cast<int>(at - p.Expressions.begin()));
  cbExpression->setVisible(any);
  panAnnounceNoExpression->setVisible(!any);
  for (QWidget* w : std::initializer_list<QWidget*>{btnSave, btnDelete, edName, memoExpression, cbExpression})
    w->setEnabled(any);
  edName->setText(Q(p.Name));
  memoExpression->setPlainText(Q(p.Text));
  const auto types = p.VarTypeChoices();
  for (std::size_t i = 0; i < 8; ++i) {
    const auto& row = p.Rows[i];
    cbVarType[i]->clear();
    for (const std::string& t : types) cbVarType[i]->addItem(Q(t));
    cbVarType[i]->setCurrentIndex(std::min<int>(row.type, cbVarType[i]->count() - 1));
    cbVar[i]->clear();
    for (const std::string& f : p.FieldItems) cbVar[i]->addItem(Q(f));
    cbVar[i]->setEditText(Q(row.fieldText));
    cbZeroIfBlank[i]->setChecked(row.blankIsZero);
    cbZeroIfBlank[i]->setEnabled(any && row.blankEnabled);
    cbEvaluateInRef[i]->setChecked(row.evaluateInRef);
    for (QWidget* w : std::initializer_list<QWidget*>{cbVarType[i], cbVar[i], cbEvaluateInRef[i]}) w->setEnabled(any);
  }
  refreshing_ = false;
}
