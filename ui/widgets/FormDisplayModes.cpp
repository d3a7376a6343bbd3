#include "ui/widgets/FormDisplayModes.h"

#include <QInputDialog>
#include <QMenu>

#include "foundation/numtext/NumberParse.h"
#include "ui/core/FormPlacement.h"
#include "ui/core/FormStyles.h"
#include "ui/widgets/FormTexts.h"
#include "ui/widgets/MdiMainForm.h"
#include "ui/widgets/RootForm.h"

namespace {

enum : int {
  cmdTransparent = 100,
  cmdTransparencyValue = 101,
  cmdRemoveAllTransparency = 102,
  cmdPrint = 103,
};

enum : int {
  tagClose = 0,
  tagTopLeftVisible = 100,
  tagShiftUp = 200,
  tagMaximize = 300,
  tagMinimize = 400,
  tagModeFirst = 451,
  tagModeLast = 453,
  tagTransparent = 500,
  tagTransparencyValue = 600,
  tagRemoveAllTransparency = 700,
};

QAction* FindCommand(QMenu* menu, int command) {
  if (!menu) return nullptr;
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->data().toInt() == command) return a;
  return nullptr;
}

QString Text(const std::string& s) { return QString::fromStdString(s); }

std::string TransparentItemText(bool on) {
  return FormPmiCaption(on ? "KsT_PMI_RemoveTransparency" : "KsT_PMI_MakeTransparent");
}

std::string TransparencyValueText(const TRootDialogNonKsForm* form) {
  return FormPmiCaption("KsT_PMI_SetTransparencyValue") + form->GetAlphaBlendValueAsPercentString();
}

QAction* AddCommand(TRootDialogNonKsForm* form, QMenu* menu, int command, const std::string& text) {
  QAction* a = menu->addAction(Text(text));
  a->setData(command);
  QObject::connect(a, &QAction::triggered, form, [form, command] { form->SysCommand(command); });
  return a;
}

// A form of the program: a root form or a main window (the application's included).
bool IsOurForm(QWidget* w) {
  return w && (qobject_cast<TRootDialogNonKsForm*>(w) || qobject_cast<TfrmRootDiagNonKsMDIForm*>(w) ||
               w == ApplicationMainForm());
}

TBorderKind BorderKind(TFormBorderStyle s) {
  return s == bsNone ? TBorderKind::None : s == bsDialog ? TBorderKind::Dialog : TBorderKind::Sizeable;
}

std::string DefaultInputStringBox(const std::string& caption, const std::string& prompt, const std::string& text) {
  bool ok = false;
  const QString answer = QInputDialog::getText(nullptr, Text(caption), Text(prompt), QLineEdit::Normal, Text(text), &ok);
  return ok ? answer.toStdString() : text;
}

TInputStringBox& InputBoxRef() {
  static TInputStringBox box = nullptr;
  return box;
}

// The outermost form as a root form, when it is one.
TRootDialogNonKsForm* RootTarget(TRootDialogNonKsForm* form) {
  return qobject_cast<TRootDialogNonKsForm*>(form->OutermostForm());
}

}  // namespace

void SetInputStringBox(TInputStringBox box) { InputBoxRef() = box; }

std::string InputStringBox(const std::string& caption, const std::string& prompt, const std::string& defaultText) {
  return InputBoxRef() ? InputBoxRef()(caption, prompt, defaultText) : DefaultInputStringBox(caption, prompt, defaultText);
}

int CurrentDisplayMode(const TRootDialogNonKsForm* form) {
  if (form->FormStyle() != fsNormal) return dmInContainer;
  return form->PopupMode() != pmNone ? dmFloatingOnTop : dmFloating;
}

void ApplyDisplayMode(TRootDialogNonKsForm* form, int mode, bool interactive) {
  if (!form) return;
  form->BeginDisplayModeChange();
  if (mode == dmFloatingOnTop || mode == dmFloating) {
    form->SetPopupMode(mode == dmFloatingOnTop ? pmExplicit : pmNone);
    if (form->FormStyle() != fsNormal) form->ChangeFormStyleTo(fsNormal);
  } else if (mode == dmInContainer) {
    if (form->FormStyle() != fsMDIChild) {
      const bool visible = form->isVisible();
      form->hide();
      form->SetPopupMode(pmNone);
      form->ChangeFormStyleTo(fsMDIChild);
      if (visible) {
        form->show();
        form->OuterWidget()->show();
      }
    }
    form->SetPopupMode(pmNone);
  }
  const bool known = mode >= dmFloatingOnTop && mode <= dmInContainer;
  if (known) {
    form->originalParent = form->ParentControl();
    form->originalFormStyle = form->FormStyle();
  }
  form->EndDisplayModeChange();
  if (!interactive || !known) return;
  const int shown = CurrentDisplayMode(form);
  for (int m = dmFloatingOnTop; m <= dmInContainer; ++m)
    if (QAction* a = FindCommand(form->SystemMenu(), m)) {
      a->setText(Text(DisplayModeName(m)));
      a->setChecked(m == shown);
    }
  GetDefaultStyleList().StoreDisplayMode(form->FormClassName(), mode);
  form->DoMakeSureFormRemainsVisible(false);
}

void ApplyTransparency(TRootDialogNonKsForm* form, bool on, int value, bool interactive) {
  if (!form) return;
  form->InternalAlphaBlend = on;
  if (!form->DoNotAlphaBlendWhenActive) form->SetAlphaBlend(on);
  value = TransparencyValueFor(on, value);
  form->SetAlphaBlendValue(value);
  if (!interactive) return;
  if (QAction* a = FindCommand(form->SystemMenu(), cmdTransparent)) a->setText(Text(TransparentItemText(on)));
  if (QAction* a = FindCommand(form->SystemMenu(), cmdTransparencyValue)) {
    a->setText(Text(TransparencyValueText(form)));
    a->setEnabled(on);
  }
  GetDefaultStyleList().StoreTransparency(form->FormClassName(), on, value);
}

void ApplyStoredStyle(TRootDialogNonKsForm* form) {
  const TRootDialogNonKsFormDefaultStyle* e = GetDefaultStyleList().Find(form->FormClassName());
  if (e) {
    const TRootDialogNonKsFormDefaultStyle entry = *e;  // applying may store into the list
    if (entry.DefaultStyleStored && form->CanChooseDisplayMode()) ApplyDisplayMode(form, entry.DefaultStyle, false);
    if (entry.AlphaBlendStored && form->CanBeTransparent())
      ApplyTransparency(form, entry.InternalAlphaBlend, entry.AlphaBlendValue, false);
  } else if (DefaultDisplayMode() != dmInContainer && form->CanChooseDisplayMode()) {
    ApplyDisplayMode(form, DefaultDisplayMode(), false);
  }
}

bool RestoreDimensions(TRootDialogNonKsForm* form) {
  const TRootDialogNonKsFormDefaultStyle* e = GetDefaultStyleList().Find(form->FormClassName());
  const bool maximized = form->WindowState() == wsMaximized;
  const TDimensionsPlan plan = PlanRestoreDimensions(e, maximized, BorderKind(form->BorderStyle()));
  if (plan.SetSize || plan.SetPosition) {
    const int w = plan.SetSize ? e->DimWidth : form->Width(), h = plan.SetSize ? e->DimHeight : form->Height();
    const int l = plan.SetPosition ? e->DimLeft : form->Left(), t = plan.SetPosition ? e->DimTop : form->Top();
    form->SetBounds(l, t, w, h);
  }
  if (!maximized) form->DoMakeSureFormRemainsVisible(false);
  return e && e->DimensionsStored && !maximized;
}

bool RestoreDefaultDimensions(TRootDialogNonKsForm* form) { return RestoreDimensions(form); }

void AppendDisplayModeItems(TRootDialogNonKsForm* form, QMenu* systemMenu) {
  systemMenu->addSeparator();
  const int shown = CurrentDisplayMode(form);
  for (int m = dmFloatingOnTop; m <= dmInContainer; ++m) {
    QAction* a = AddCommand(form, systemMenu, m, DisplayModeName(m));
    a->setCheckable(true);
    a->setChecked(m == shown);
  }
}

void AppendTransparencyItems(TRootDialogNonKsForm* form, QMenu* systemMenu) {
  systemMenu->addSeparator();
  if (form->CanBeTransparent()) {
    AddCommand(form, systemMenu, cmdTransparent, TransparentItemText(form->InternalAlphaBlend));
    AddCommand(form, systemMenu, cmdTransparencyValue, TransparencyValueText(form))->setEnabled(form->InternalAlphaBlend);
  }
  AddCommand(form, systemMenu, cmdRemoveAllTransparency, FormPmiCaption("KsT_PMI_RemoveTransparencyfromAllWindows"));
}

void RemoveAllTransparency() {
  for (TRootDialogNonKsForm* f : OpenRootForms()) {
    f->SetAlphaBlend(false);
    if (f->InternalAlphaBlend) ApplyTransparency(f, false, 255, true);
  }
  GetDefaultStyleList().ForgetTransparency();
}

void ClearStyles() {
  RemoveAllTransparency();
  GetDefaultStyleList().Clear();
}

// ---- Members of the form that belong here ----

void TRootDialogNonKsForm::ModifySystemMenuAsNeeded(QMenu* sysMenu) {
  if (CanChooseDisplayMode()) AppendDisplayModeItems(this, sysMenu);
  AppendTransparencyItems(this, sysMenu);
  AddCommand(this, sysMenu, cmdPrint, "Print...");
}

void TRootDialogNonKsForm::SysCommand(int command) {
  if (command >= dmFloatingOnTop && command <= dmInContainer) {
    if (CanChooseDisplayMode()) ApplyDisplayMode(this, command, true);
  } else if (command == cmdTransparent) {
    if (CanBeTransparent()) DoAlphaBlend();
  } else if (command == cmdTransparencyValue) {
    if (CanBeTransparent()) DoAlphaBlendValue();
  } else if (command == cmdRemoveAllTransparency) {
    RemoveAllTransparency();
  } else if (command == cmdPrint) {
    PrintDialog();
  }
}

void TRootDialogNonKsForm::DoAlphaBlend() {
  TRootDialogNonKsForm* t = RootTarget(this);
  if (t && t->CanBeTransparent()) ApplyTransparency(t, !t->InternalAlphaBlend, t->AlphaBlendValue(), true);
}

void TRootDialogNonKsForm::DoAlphaBlendValue() {
  TRootDialogNonKsForm* t = RootTarget(this);
  if (!t || !t->CanBeTransparent()) return;
  const std::string answer =
      InputStringBox(FormMsgCaption("KsT_Msg_TransparentValueEnteratransparentamountmeansfullyt:1"),
                     FormMsgCaption("KsT_Msg_TransparentValueEnteratransparentamountmeansfullyt:2"),
                     t->GetAlphaBlendValueAsPercentString());
  bool ok = false;
  const double p = StrToFloatDefOk(answer, 0, ok);
  if (ok) ApplyTransparency(t, t->InternalAlphaBlend, AlphaBlendFromPercent(p), true);
}

QAction* TRootDialogNonKsForm::CreateFormControlMenuItem() {
  auto* menu = new QMenu(Text(FormPmiCaption("KsT_PMI_FormControl")), this);
  FillFormControlMenu(menu);
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateFormControlMenu(menu); });
  return menu->menuAction();
}

QMenu* TRootDialogNonKsForm::CreateFormControlPopupMenu() {
  auto* menu = new QMenu(this);
  FillFormControlMenu(menu);
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateFormControlMenu(menu); });
  return menu;
}

void TRootDialogNonKsForm::FillFormControlMenu(QMenu* parent) {
  auto add = [&](int tag, const std::string& text, auto command) {
    QAction* a = parent->addAction(Text(text));
    a->setData(tag);
    connect(a, &QAction::triggered, this, [this, command] {
      QWidget* target = OutermostForm();
      if (target) command(target, qobject_cast<TRootDialogNonKsForm*>(target));
    });
    return a;
  };
  add(tagClose, FormPmiCaption("KsT_PMI_Close"), [](QWidget* t, TRootDialogNonKsForm*) { t->close(); });
  add(tagTopLeftVisible, FormPmiCaption("KsT_PMI_MakeTopLeftofFormVisible"), [](QWidget*, TRootDialogNonKsForm* f) {
    if (!f || f->WindowState() != wsNormal) return;
    if (f->Top() < 0) f->SetTop(0);
    if (f->Left() < 0) f->SetLeft(0);
  });
  add(tagShiftUp, FormPmiCaption("KsT_PMI_ShiftFormUp"), [](QWidget*, TRootDialogNonKsForm* f) {
    if (!f || f->WindowState() != wsNormal || !IsOurForm(f->Owner())) return;
    if (f->Top() - 50 > -f->ClientHeight()) f->SetTop(f->Top() - 50);
  });
  add(tagMaximize, FormPmiCaption("KsT_PMI_Maximizerestore"), [](QWidget* t, TRootDialogNonKsForm* f) {
    if (f) f->SetWindowState(f->WindowState() == wsMaximized ? wsNormal : wsMaximized);
    else t->isMaximized() ? t->showNormal() : t->showMaximized();
  });
  add(tagMinimize, FormPmiCaption("KsT_PMI_Minimizerestore"), [](QWidget* t, TRootDialogNonKsForm* f) {
    if (f) {
      if (f->WindowState() == wsNormal) f->SetWindowState(wsMinimized);
      else if (f->WindowState() == wsMinimized) f->SetWindowState(wsNormal);
    } else if (!t->isMaximized()) {
      t->isMinimized() ? t->showNormal() : t->showMinimized();
    }
  });
  parent->addSeparator();
  for (int m = dmFloatingOnTop; m <= dmInContainer; ++m)
    add(tagModeFirst + m - 1, DisplayModeName(m), [m](QWidget*, TRootDialogNonKsForm* f) {
      if (f && f->CanChooseDisplayMode()) ApplyDisplayMode(f, m, true);
    })->setCheckable(true);
  parent->addSeparator();
  add(tagTransparent, FormPmiCaption("KsT_PMI_Transparent"), [](QWidget*, TRootDialogNonKsForm* f) {
    if (f) f->DoAlphaBlend();
  })->setCheckable(true);
  add(tagTransparencyValue, FormPmiCaption("KsT_PMI_SetTransparencyValue"), [](QWidget*, TRootDialogNonKsForm* f) {
    if (f) f->DoAlphaBlendValue();
  });
  add(tagRemoveAllTransparency, FormPmiCaption("KsT_PMI_RemoveTransparencyfromAllWindows"),
      [](QWidget*, TRootDialogNonKsForm*) { RemoveAllTransparency(); });
}

void TRootDialogNonKsForm::UpdateFormControlMenu(QMenu* parent) {
  QWidget* target = OutermostForm();
  auto* root = qobject_cast<TRootDialogNonKsForm*>(target);
  const bool maximized = root ? root->WindowState() == wsMaximized : target->isMaximized();
  const bool minimized = root ? root->WindowState() == wsMinimized : target->isMinimized();
  for (QAction* a : parent->actions()) {
    if (a->isSeparator()) continue;
    const int tag = a->data().toInt();
    if (tag == tagTopLeftVisible || tag == tagShiftUp) {
      // Moving means nothing to a form laid out by the control it is embedded in.
      a->setVisible(root ? !root->ParentControl() || root->Align() == alNone : target->isWindow());
    } else if (tag == tagMaximize) {
      a->setText(Text(FormPmiCaption(maximized ? "KsT_PMI_Unmaximizerestore" : "KsT_PMI_Maximize")));
    } else if (tag == tagMinimize) {
      a->setText(Text(FormPmiCaption(minimized ? "KsT_PMI_Unminimizerestore" : "KsT_PMI_Minimize")));
    } else if (tag >= tagModeFirst && tag <= tagModeLast) {
      const bool offered = root && root->CanChooseDisplayMode();
      a->setVisible(offered);
      if (offered) a->setChecked(CurrentDisplayMode(root) == tag - tagModeFirst + 1);
    } else if (tag == tagTransparent || tag == tagTransparencyValue) {
      const bool offered = root && root->FormStyle() == fsNormal && !root->ParentControl();
      a->setVisible(offered);
      if (!offered) continue;
      if (tag == tagTransparent) {
        a->setChecked(root->InternalAlphaBlend);
        a->setText(Text(TransparentItemText(root->InternalAlphaBlend)));
      } else {
        a->setText(Text(TransparencyValueText(root)));
        a->setEnabled(root->InternalAlphaBlend);
      }
    }
  }
}
