#include "ui/criteria/ConditionForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "objects/criteria/Filter.h"
#include "platform/UiServices.h"

namespace {
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }
}  // namespace

TConditionForm::TConditionForm(QWidget* owner, TKsObjectClass cls, TFilterOrSortMode mode, IKsDataModel* dataModel,
                               TConditionEditorPresenter* presenter)
    : TRootDialogForm(owner),
      owned_(presenter ? nullptr : std::make_unique<TConditionEditorPresenter>(cls, mode, dataModel)),
      presenter_(presenter ? presenter : owned_.get()),
      cls_(cls),
      mode_(mode) {
  gbCondition = new QGroupBox(Q(presenter_->GroupCaption), this);
  gbCondition->setGeometry(0, 0, 620, 84);
  cbFieldType = new QComboBox(gbCondition);
  cbFieldType->setEditable(true);
  cbFieldType->setGeometry(8, 18, 200, 22);
  cbConditionType = new QComboBox(gbCondition);
  cbConditionType->setGeometry(214, 18, 170, 22);
  rbAscending = new QRadioButton(QStringLiteral("Ascending"), gbCondition);
  rbAscending->setGeometry(214, 18, 90, 22);
  rbDescending = new QRadioButton(QStringLiteral("Descending"), gbCondition);
  rbDescending->setGeometry(306, 18, 100, 22);
  cbUseABS = new QCheckBox(QStringLiteral("Case"), gbCondition);
  cbUseABS->setGeometry(540, 18, 76, 22);
  cbEditValue = new QComboBox(gbCondition);
  cbEditValue->setEditable(true);
  cbEditValue->setGeometry(390, 18, 70, 22);
  labAnd = new QLabel(QStringLiteral("and"), gbCondition);
  labAnd->setGeometry(462, 18, 24, 22);
  cbOtherValue = new QComboBox(gbCondition);
  cbOtherValue->setEditable(true);
  cbOtherValue->setGeometry(488, 18, 50, 22);
  cbValueType = new QComboBox(gbCondition);
  cbValueType->setGeometry(390, 46, 70, 22);
  cbOtherValueType = new QComboBox(gbCondition);
  cbOtherValueType->setGeometry(488, 46, 50, 22);
  cbUseAnotherFilter = new QCheckBox(QStringLiteral("Use Another Filter"), gbCondition);
  cbUseAnotherFilter->setGeometry(8, 46, 160, 22);
  resize(624, mode == fosmSort ? 48 : 88);
  setMinimumHeight(mode == fosmSort ? 48 : 88);

  connect(cbFieldType, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (refreshing_) return;
    presenter_->FieldChanged(S(t));
    Refresh();
  });
  connect(cbConditionType, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (refreshing_ || index < 0 || index >= static_cast<int>(presenter_->OfferedKinds.size())) return;
    presenter_->KindChanged(presenter_->OfferedKinds[static_cast<std::size_t>(index)]);
    Refresh();
  });
  connect(cbEditValue, &QComboBox::editTextChanged, this, [this](const QString& t) {
    if (!refreshing_) presenter_->ValueTextChanged(0, S(t));
  });
  connect(cbOtherValue, &QComboBox::editTextChanged, this, [this](const QString& t) {
    if (!refreshing_) presenter_->ValueTextChanged(1, S(t));
  });
  const auto typeChanged = [this](int which, int index) {
    if (refreshing_ || index < 0) return;
    presenter_->ValueTypeChanged(which, static_cast<TConditionValueType>(index));
    Refresh();
  };
  connect(cbValueType, &QComboBox::currentIndexChanged, this, [typeChanged](int i) { typeChanged(0, i); });
  connect(cbOtherValueType, &QComboBox::currentIndexChanged, this, [typeChanged](int i) { typeChanged(1, i); });
  connect(cbUseABS, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_) presenter_->UseAbsolute = on;
  });
  connect(rbAscending, &QRadioButton::toggled, this, [this](bool on) {
    if (!refreshing_) presenter_->Ascending = on;
  });
  connect(cbUseAnotherFilter, &QCheckBox::toggled, this, [this](bool on) {
    if (refreshing_) return;
    presenter_->FieldChanged(on ? TConditionEditorPresenter::kUseAnotherFilterItem
                                : TConditionEditorPresenter::kChooseAField);
    Refresh();
  });
  Refresh();
}

TConditionForm::~TConditionForm() = default;

void TConditionForm::SetInfo(const TCondition* condition) {
  presenter_->SetInfo(condition);
  Refresh();
}

bool TConditionForm::ReturnCondition(TFilter* theMyFilter, std::int32_t theCondNumber,
                                     TCondition*& WriteOverCondition) {
  presenter_->GroupCaption = S(gbCondition->title());
  std::string message;
  if (presenter_->ReturnCondition(theMyFilter, theCondNumber, WriteOverCondition, message)) return true;
  ShowMessageDialog(message, mtError, mbOK, 0, mrOk, true);
  return false;
}

void TConditionForm::Refresh() {
  refreshing_ = true;
  TConditionEditorPresenter& p = *presenter_;
  if (cbFieldType->count() != static_cast<int>(p.FieldItems.size())) {
    cbFieldType->clear();
    for (const std::string& f : p.FieldItems) cbFieldType->addItem(Q(f));
  }
  cbFieldType->setCurrentText(Q(p.FieldText));
  const bool filter = mode_ == fosmFilter;
  cbConditionType->setVisible(filter);
  rbAscending->setVisible(!filter);
  rbDescending->setVisible(!filter);
  rbAscending->setChecked(p.Ascending);
  rbDescending->setChecked(!p.Ascending);
  cbConditionType->clear();
  for (TConditionType k : p.OfferedKinds) cbConditionType->addItem(Q(ConditionTypeCaptions[k]));
  const auto at = std::find(p.OfferedKinds.begin(), p.OfferedKinds.end(), p.Kind);
  cbConditionType->setCurrentIndex(at == p.OfferedKinds.end() ? -1 : static_cast<int>(at - p.OfferedKinds.begin()));
  cbUseABS->setVisible(p.AbsoluteVisible());
  cbUseABS->setText(p.AbsoluteIsCaseSensitivity() ? QStringLiteral("Case Sensitive") : QStringLiteral("Absolute Value"));
  cbUseABS->setChecked(p.UseAbsolute);
  cbUseAnotherFilter->setVisible(filter);
  cbUseAnotherFilter->setChecked(p.UseAnotherFilter);
  const bool values = filter && !p.DatesVisible();
  cbEditValue->setVisible(values);
  cbEditValue->setEnabled(p.ValueEnabled());
  labAnd->setVisible(values && p.SecondValueVisible());
  labAnd->setText(Q(p.SeparatorWord()));
  cbOtherValue->setVisible(values && p.SecondValueVisible());
  cbEditValue->clear();
  if (p.UseAnotherFilter) {
    std::vector<std::string> names;
    GlobalFilterList().GetListOfFiltersOfType(cls_, names, nullptr, true);
    for (const std::string& n : names) cbEditValue->addItem(Q(n));
  }
  cbEditValue->setEditText(Q(p.ValueTexts[0]));
  cbOtherValue->setEditText(Q(p.ValueTexts[1]));
  const auto choices = p.ValueTypeChoices();
  const bool showTypes = filter && TConditionEditorPresenter::AllowFilterConditionVariables && !p.UseAnotherFilter;
  for (int w = 0; w < 2; ++w) {
    QComboBox* box = w == 0 ? cbValueType : cbOtherValueType;
    box->clear();
    for (const std::string& c : choices) box->addItem(Q(c));
    box->setCurrentIndex(static_cast<int>(p.ValueTypes[static_cast<std::size_t>(w)]));
    box->setVisible(showTypes && (w == 0 || p.SecondValueVisible()));
  }
  refreshing_ = false;
}
