#include "ui/criteria/FilterForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/UiServices.h"
#include "ui/criteria/ConditionForm.h"

namespace {
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
constexpr const char* kLogicCaptions[] = {"AND", "OR", "Not AND", "Not OR", "XOR", "One TRUE"};
}  // namespace

TfrmFilter::TfrmFilter(QWidget* owner, TFilterList* filterList, TKsObjectClass cls, TFilterOrSortMode mode,
                       IKsDataModel* dataModel)
    : TRootDialogForm(owner),
      presenter_(std::make_unique<TFilterDialogPresenter>(filterList, cls, mode, dataModel)),
      cls_(cls),
      mode_(mode),
      dataModel_(dataModel) {
  setWindowTitle(Q(presenter_->Caption()));
  auto* main = new QVBoxLayout(this);
  auto* names = new QHBoxLayout();
  names->addWidget(new QLabel(QStringLiteral("  Filter Name"), this));
  cbFilterName = new QComboBox(this);
  names->addWidget(cbFilterName, 1);
  panNoFilters = new QLabel(QStringLiteral("   No filters defined.  Click Save to create one."), this);
  names->addWidget(panNoFilters, 1);
  btnSaveFilter = new QPushButton(QStringLiteral("Save"), this);
  btnSaveAsFilter = new QPushButton(QStringLiteral("Save As"), this);
  btnRenameFilter = new QPushButton(QStringLiteral("Rename"), this);
  btnDeleteFilter = new QPushButton(QStringLiteral("Delete"), this);
  for (QPushButton* b : {btnSaveFilter, btnSaveAsFilter, btnRenameFilter, btnDeleteFilter}) names->addWidget(b);
  auto* namePanel = new QWidget(this);
  namePanel->setLayout(names);
  namePanel->setVisible(filterList != nullptr);
  main->addWidget(namePanel);

  auto* logicBox = new QGroupBox(QStringLiteral("Logical Comparison"), this);
  auto* logicRow = new QHBoxLayout(logicBox);
  radgroupFilterType = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    auto* rb = new QRadioButton(QString::fromLatin1(kLogicCaptions[i]), logicBox);
    radgroupFilterType->addButton(rb, i);
    logicRow->addWidget(rb);
  }
  logicBox->setVisible(mode == fosmFilter);
  main->addWidget(logicBox);
  cbPreFilter = new QCheckBox(QStringLiteral("Pre-filter using Area/Zone/Owner Filters"), this);
  cbEnabledFilter = new QCheckBox(QStringLiteral("Enabled (normally checked)"), this);
  main->addWidget(cbPreFilter);
  main->addWidget(cbEnabledFilter);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  auto* rowsHost = new QWidget(scroll);
  rows_ = new QVBoxLayout(rowsHost);
  rows_->addStretch(1);
  scroll->setWidget(rowsHost);
  main->addWidget(scroll, 1);

  auto* bottom = new QHBoxLayout();
  btnAdd = new QPushButton(QStringLiteral("&Add >>"), this);
  bottom->addWidget(btnAdd);
  bottom->addStretch(1);
  btnFilter = new QPushButton(mode == fosmFilter ? QStringLiteral("&Filter") : QStringLiteral("&Sort"), this);
  btnRemove = new QPushButton(QStringLiteral("&Remove"), this);
  btnRemove->setVisible(mode == fosmFilter);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  for (QPushButton* b : {btnFilter, btnRemove, btnCancel}) bottom->addWidget(b);
  main->addLayout(bottom);
  panCircularError = new QLabel(this);
  panCircularError->setStyleSheet(QStringLiteral("background: yellow"));
  main->addWidget(panCircularError);
  resize(680, 360);

  connect(btnAdd, &QPushButton::clicked, this, [this] {
    Refresh();
    std::string message;
    if (!presenter_->AddRow(nullptr, message)) Show(message);
    RebuildRows();
  });
  connect(radgroupFilterType, &QButtonGroup::idClicked, this, [this](int id) {
    presenter_->Logic = static_cast<TFilterType>(id);
    RebuildRows();
  });
  connect(cbPreFilter, &QCheckBox::toggled, this, [this](bool on) { presenter_->PreFilter = on; });
  connect(cbEnabledFilter, &QCheckBox::toggled, this, [this](bool on) { presenter_->Enabled = on; });
  connect(cbFilterName, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (refreshing_) return;
    presenter_->SelectedName = t.toUtf8().toStdString();
    SetInfo(presenter_->SelectedFilter());
  });
  connect(btnSaveFilter, &QPushButton::clicked, this, [this] {
    Refresh();
    if (presenter_->SelectedFilter() == nullptr) return SaveAs();
    std::string message;
    if (!presenter_->Save(message)) Show(message);
    RebuildRows();
  });
  connect(btnSaveAsFilter, &QPushButton::clicked, this, [this] { SaveAs(); });
  connect(btnRenameFilter, &QPushButton::clicked, this, [this] {
    Refresh();
    std::string name = presenter_->SelectedName;
    for (;;) {
      bool ok = false;
      const QString typed = QInputDialog::getText(this, QStringLiteral("Rename the Filter"),
                                                  QStringLiteral("Enter the new name of the filter"),
                                                  QLineEdit::Normal, Q(name), &ok);
      if (!ok) break;
      name = typed.toUtf8().toStdString();
      std::string message;
      bool again = false;
      if (presenter_->Rename(name, message, again)) break;
      Show(message);
      if (!again) break;
    }
    RebuildRows();
  });
  connect(btnDeleteFilter, &QPushButton::clicked, this, [this] {
    if (ShowMessageDialog("Are you sure you want to remove the filter " + presenter_->SelectedName + "?",
                          mtConfirmation, mbYes | mbNo, 0, mrYes, true) == mrYes)
      presenter_->Delete();
    RebuildRows();
  });
  connect(btnFilter, &QPushButton::clicked, this, [this] {
    Refresh();
    std::string message;
    if (!presenter_->IsValidFilter(message)) return Show(message);
    done(mrOk);
  });
  connect(btnRemove, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  RebuildRows();
}

TfrmFilter::~TfrmFilter() = default;

void TfrmFilter::Show(const std::string& message) {
  if (!message.empty()) ShowMessageDialog(message, mtInformation, mbOK, 0, mrOk, true);
}

void TfrmFilter::SetInfo(const TFilter* filter) {
  presenter_->SetInfo(filter);
  RebuildRows();
}

void TfrmFilter::Refresh() {
  // The rows' presenters already hold what the user entered; the flags follow their boxes.
  presenter_->PreFilter = cbPreFilter->isChecked();
  presenter_->Enabled = cbEnabledFilter->isChecked();
}

void TfrmFilter::SaveAs() {
  Refresh();
  std::string name;
  for (;;) {
    bool ok = false;
    const QString typed = QInputDialog::getText(this, QStringLiteral("Save Filter As"),
                                                QStringLiteral("Enter the name of the new filter"),
                                                QLineEdit::Normal, Q(name), &ok);
    if (!ok) return;
    name = typed.toUtf8().toStdString();
    std::string message;
    bool again = false;
    if (presenter_->SaveAs(name, message, again)) break;
    Show(message);
    if (!again) break;
  }
  RebuildRows();
}

void TfrmFilter::ReturnFilter(bool ok, TKsObject*& WriteOverFilter, TKsObject* MyModelCondition) {
  Refresh();
  presenter_->ReturnFilter(ok, WriteOverFilter, MyModelCondition);
}

void TfrmFilter::RebuildRows() {
  refreshing_ = true;
  TFilterDialogPresenter& p = *presenter_;
  cbFilterName->clear();
  for (const std::string& n : p.FilterNames) cbFilterName->addItem(Q(n));
  cbFilterName->setCurrentIndex(cbFilterName->findText(Q(p.SelectedName)));
  cbFilterName->setVisible(!p.NoFiltersVisible());
  panNoFilters->setVisible(p.NoFiltersVisible());
  btnRenameFilter->setEnabled(!p.SelectedName.empty());
  btnDeleteFilter->setEnabled(!p.SelectedName.empty());
  if (QAbstractButton* b = radgroupFilterType->button(p.Logic)) b->setChecked(true);
  for (QAbstractButton* b : radgroupFilterType->buttons()) b->setEnabled(p.LogicEnabled());
  cbPreFilter->setChecked(p.PreFilter);
  cbEnabledFilter->setChecked(p.Enabled);
  btnAdd->setEnabled(p.AddEnabled());
  panCircularError->setVisible(p.CircularErrorVisible);
  panCircularError->setText(Q("ERROR: Circular Reference calls to _UseAnotherFilter " + p.CircularErrorText));
  for (TConditionForm* f : ConditionForms) delete f;
  ConditionForms.clear();
  for (std::size_t i = 0; i < p.Rows.size(); ++i) {
    auto* row = new TConditionForm(this, cls_, mode_, dataModel_, p.Rows[i].get());
    row->setWindowFlags(Qt::Widget);
    rows_->insertWidget(static_cast<int>(i), row);
    ConditionForms.push_back(row);
  }
  refreshing_ = false;
}
