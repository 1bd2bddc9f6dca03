// When the handlers run: the real-time rule, FUpdating's stretches, and the exit of a field
// before the click of the control that takes the focus.
#include <functional>
#include <string>
#include <vector>

#include "form_fixture.h"

namespace ww::test {
namespace {

using Events = FormFixture;

// With "リアルタイム捏造" ticked every change of the state fabricates once, whoever made it;
// nothing else does, and nothing does with it unticked.
TEST_F(Events, RealTimeRuleFabricatesOncePerChangeOfTheState) {
  struct TStep {
    const char* Name;
    std::function<void()> Act;
    int Fabrications;
  };
  const std::vector<TStep> steps = {
      {"tick real time", [&] { form.SetRealTimeTicked(true); }, 1},
      {"tick it again", [&] { form.SetRealTimeTicked(true); }, 0},
      {"tick a box", [&] { form.SetTicked(TFlag::PARTY_GOEMON, true); }, 1},
      {"set a box to its state", [&] { form.SetTicked(TFlag::PARTY_GOEMON, true); }, 0},
      {"pick an item", [&] { form.PickEncryptionItem(3); }, 1},
      {"pick the item shown", [&] { form.PickEncryptionItem(3); }, 1},
      {"the program chooses an item", [&] { form.SetEncryptionItem(2); }, 0},
      {"leave the bullet field", [&] { TypeBullet("12"); }, 1},
      {"enter the bullet field", [&] { form.FieldEnter(TFormField::Bullet); }, 0},
      {"leave the password field", [&] { TypePassword("あいう"); }, 0},
      {"analyse", [&] { form.Button_AnalysisClick(); }, 0},
      {"edit a field without leaving it", [&] { form.SetText(TFormText::Bullet, "3"); }, 0},
      {"press fabrication", [&] { form.Button_FabricationClick(); }, 1},
      {"untick real time", [&] { form.SetRealTimeTicked(false); }, 0},
      {"tick a box unticked", [&] { form.SetTicked(TFlag::ARMOR, true); }, 0},
      {"pick an item unticked", [&] { form.PickEncryptionItem(1); }, 0},
      {"leave the bullet field unticked", [&] { TypeBullet("4"); }, 0},
  };
  Create();
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    const int before = view.Fabrications;
    step.Act();
    EXPECT_EQ(view.Fabrications - before, step.Fabrications);
  }
}

// FUpdating is set from construction to the end of the settings load and while an analysis
// writes the controls: the clicks those writes raise start nothing, and it is clear otherwise.
TEST_F(Events, UpdatingCoversTheProgramsOwnWrites) {
  EXPECT_TRUE(form.Updating());
  form.SetRealTimeTicked(true);
  form.SetTicked(TFlag::ARMOR, true);
  EXPECT_EQ(view.Fabrications, 0) << "before the creation handler";

  bool updatingWhileRestoring = false;
  Create([&] {
    updatingWhileRestoring = form.Updating();
    SetBoxes({TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY, TFlag::KEY_GOEMON});
    form.SetText(TFormText::Bullet, "0012");
  });
  EXPECT_TRUE(updatingWhileRestoring);
  EXPECT_FALSE(form.Updating());
  EXPECT_EQ(view.Fabrications, 1) << "the creation's own fabrication alone";
  EXPECT_EQ(Shown(TFormText::Bullet), "12");

  const std::string made = Shown(TFormText::Password);
  SetBoxes({TFlag::LASER});
  const int before = view.Fabrications;
  TypePassword(made);
  view.Forget();
  form.Button_AnalysisClick();
  EXPECT_EQ(view.Fabrications, before) << "an analysis that rewrites boxes";
  EXPECT_GT(view.Count(TRecordingView::TCall::Tick), 0);
  EXPECT_EQ(view.TicksWhileUpdating, view.Count(TRecordingView::TCall::Tick));
  EXPECT_FALSE(form.Updating());
  EXPECT_TRUE(form.Ticked(TFlag::KEY_GOEMON));
  EXPECT_FALSE(form.Ticked(TFlag::LASER));
}

// The focus leaving a field runs its exit before the click of what takes it: the analysis
// reads what was typed. A click without a focus move (the program's own) reads FPassword as
// the last exit left it.
TEST_F(Events, FieldExitRunsBeforeTheClickThatTakesTheFocus) {
  Create();
  SetBoxes(
      {TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY, TFlag::WEAPON_GOEMON, TFlag::PARTY_GOEMON});
  form.Button_FabricationClick();
  const std::string made = Shown(TFormText::Password);
  SetBoxes({});
  form.Button_FabricationClick();
  const std::string empty = Shown(TFormText::Password);
  ASSERT_NE(made, empty);

  struct TCase {
    const char* Name;
    bool TakesFocus;
    bool DecodesTyped;
  };
  const TCase cases[] = {{"a press on the button", true, true},
                         {"a click from the program", false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetBoxes({});
    form.Button_FabricationClick();
    form.FieldEnter(TFormField::Password);
    form.SetText(TFormText::Password, made);
    if (c.TakesFocus) {
      form.TakeFocus();
    }
    form.Button_AnalysisClick();
    EXPECT_EQ(form.Ticked(TFlag::WEAPON_GOEMON), c.DecodesTyped);
    EXPECT_EQ(form.FocusedField().has_value(), !c.TakesFocus);
    form.TakeFocus();
  }
}

// The focus is one: a field's exit runs once, whether the toolkit reports it or the press of
// another control implies it, and a press with no field focused runs no exit.
TEST_F(Events, EachFieldExitRunsOnce) {
  Create();
  form.SetRealTimeTicked(true);
  const int before = view.Fabrications;
  form.TakeFocus();
  EXPECT_EQ(view.Fabrications, before);

  form.FieldEnter(TFormField::Bullet);
  EXPECT_EQ(form.FocusedField(), TFormField::Bullet);
  form.FieldExit(TFormField::Bullet);
  form.TakeFocus();
  EXPECT_EQ(view.Fabrications, before + 1);

  form.FieldEnter(TFormField::Bullet);
  form.TakeFocus();
  form.TakeFocus();
  EXPECT_EQ(view.Fabrications, before + 2);
  EXPECT_FALSE(form.FocusedField());
}

// "終了" ends the program from its click and from nowhere else.
TEST_F(Events, ExitButtonEndsTheProgram) {
  Create();
  form.Button_FabricationClick();
  form.Button_AnalysisClick();
  EXPECT_EQ(view.Endings, 0);
  form.Button_ExitClick();
  EXPECT_EQ(view.Endings, 1);
}

// Every request for another page is refused; the analysis page stays in front.
TEST_F(Events, PageControlRefusesEveryChange) {
  Create();
  bool allowChange = true;
  form.PageControl_MainChanging(allowChange);
  EXPECT_FALSE(allowChange);
  EXPECT_EQ(form.ShownPage(), TFormPage::Analysis);
  EXPECT_EQ(view.Count(TRecordingView::TCall::Page), 1) << "the creation shows the page once";
}

}  // namespace
}  // namespace ww::test
