/*
 * Fills a type registry with the interface enums, one plain record and the component and asset
 * classes, so that they can be reached by name. Class properties are tied to accessors instead of
 * fields, so a write by name goes through the same clamping and notification as a C++ call.
 * Derived classes name their base and list only what they add. The strings are independent of the
 * C++ identifiers: a member can be renamed in C++ without effect here, while changing a string
 * breaks whatever still uses the old one.
 */
#include "platform/ui/UiRegistration.h"

#include "platform/data/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/ShineEffect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace kitout {
// Enums and the record come first, then the classes, with a base registered here placed ahead of
// the classes that name it, such as Graphic before Image and Selectable before Button. New entries
// should keep that order. Asset is named as a base but gets no entry in this function.
void RegisterUiTypes(TypeRegistry& r) {
  // Names are paired with enumerators, not with numbers, so renumbering the C++ enum leaves these
  // entries right. An enumerator added there has no name until it is added here as well.
  r.Enum<RenderMode>("RenderMode")
      .Member("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
      .Member("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
      .Member("WorldSpace", RenderMode::WorldSpace);
  r.Enum<ScaleMode>("ScaleMode")
      .Member("ConstantPixelSize", ScaleMode::ConstantPixelSize)
      .Member("ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize);
  // Serves plain labels and the placement of children in layout groups. The values count row by
  // row, three to a row, which AnchorX and AnchorY rely on: LowerCenter is 7, so 7 % 3 = 1 gives x
  // 0.5 and 7 / 3 = 2 gives y 0.
  r.Enum<TextAnchor>("TextAnchor")
      .Member("UpperLeft", TextAnchor::UpperLeft).Member("UpperCenter", TextAnchor::UpperCenter)
      .Member("UpperRight", TextAnchor::UpperRight).Member("MiddleLeft", TextAnchor::MiddleLeft)
      .Member("MiddleCenter", TextAnchor::MiddleCenter).Member("MiddleRight", TextAnchor::MiddleRight)
      .Member("LowerLeft", TextAnchor::LowerLeft).Member("LowerCenter", TextAnchor::LowerCenter)
      .Member("LowerRight", TextAnchor::LowerRight);
  // The choice also affects measuring: with Overflow, Text ignores the width it is given when it
  // works out its height.
  r.Enum<HorizontalWrapMode>("HorizontalWrapMode")
      .Member("Wrap", HorizontalWrapMode::Wrap).Member("Overflow", HorizontalWrapMode::Overflow);
  // Rich labels use this bit-coded enum and not TextAnchor, so the numbers of the two can't be
  // exchanged. CaplineRight is 8196: masking with 0xFF leaves 4 and with 0xFF00 leaves 8192. Only
  // combinations that have an enumerator get a name; a justified baseline, 2048 + 8 = 2056, has
  // none.
  r.Enum<TextAlignment>("TextAlignment")
      .Member("TopLeft", TextAlignment::TopLeft).Member("Top", TextAlignment::Top)
      .Member("TopRight", TextAlignment::TopRight).Member("TopJustified", TextAlignment::TopJustified)
      .Member("Left", TextAlignment::Left).Member("Center", TextAlignment::Center)
      .Member("Right", TextAlignment::Right).Member("Justified", TextAlignment::Justified)
      .Member("BottomLeft", TextAlignment::BottomLeft).Member("Bottom", TextAlignment::Bottom)
      .Member("BottomRight", TextAlignment::BottomRight).Member("BottomJustified", TextAlignment::BottomJustified)
      .Member("BaselineLeft", TextAlignment::BaselineLeft).Member("Baseline", TextAlignment::Baseline)
      .Member("BaselineRight", TextAlignment::BaselineRight).Member("MidlineLeft", TextAlignment::MidlineLeft)
      .Member("Midline", TextAlignment::Midline).Member("MidlineRight", TextAlignment::MidlineRight)
      .Member("CaplineLeft", TextAlignment::CaplineLeft).Member("Capline", TextAlignment::Capline)
      .Member("CaplineRight", TextAlignment::CaplineRight);
  // The enum is nested in Image, and its registered name is ImageType, not the bare C++ name Type.
  r.Enum<Image::Type>("ImageType")
      .Member("Simple", Image::Type::Simple).Member("Sliced", Image::Type::Sliced)
      .Member("Tiled", Image::Type::Tiled).Member("Filled", Image::Type::Filled);
  r.Enum<Image::FillMethod>("FillMethod")
      .Member("Horizontal", Image::FillMethod::Horizontal).Member("Vertical", Image::FillMethod::Vertical)
      .Member("Radial90", Image::FillMethod::Radial90).Member("Radial180", Image::FillMethod::Radial180)
      .Member("Radial360", Image::FillMethod::Radial360);
  // Also registered under a longer name than the nested C++ one, Direction.
  r.Enum<Slider::Direction>("SliderDirection")
      .Member("LeftToRight", Slider::Direction::LeftToRight).Member("RightToLeft", Slider::Direction::RightToLeft)
      .Member("BottomToTop", Slider::Direction::BottomToTop).Member("TopToBottom", Slider::Direction::TopToBottom);

  // The four sides are reached through member pointers, so writing one runs no setter and nothing
  // is checked or notified.
  r.Record<RectOffset>("RectOffset")
      .Field("left", &RectOffset::left).Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top).Field("bottom", &RectOffset::bottom);

  r.Class<RectTransform>("RectTransform")
      .Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
      .Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
      .Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
      .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
  // Two names differ from their accessors: uiScaleMode goes to GetScaleMode and SetScaleMode, and
  // scaleFactor goes to the constant scale factor.
  r.Class<Canvas>("Canvas")
      .Property("renderMode", &Canvas::GetRenderMode, &Canvas::SetRenderMode)
      .Property("worldCamera", &Canvas::WorldCamera, &Canvas::SetWorldCamera)
      .Property("planeDistance", &Canvas::PlaneDistance, &Canvas::SetPlaneDistance)
      .Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder)
      .Property("uiScaleMode", &Canvas::GetScaleMode, &Canvas::SetScaleMode)
      .Property("referenceResolution", &Canvas::ReferenceResolution, &Canvas::SetReferenceResolution)
      .Property("matchWidthOrHeight", &Canvas::MatchWidthOrHeight, &Canvas::SetMatchWidthOrHeight)
      .Property("scaleFactor", &Canvas::ConstantScaleFactor, &Canvas::SetConstantScaleFactor);
  r.Class<CanvasGroup>("CanvasGroup")
      .Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
      .Property("interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable)
      .Property("blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
      .Property("ignoreParentGroups", &CanvasGroup::IgnoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);

  // The lambda gives the registry a setter that takes the colour by value and leaves the choice of
  // SetColor to an ordinary call. Image, Text and RichText build on this entry and so don't repeat
  // color or raycastTarget.
  r.Class<Graphic>("Graphic")
      .Property("color", &Graphic::GetColor, [](Graphic& g, Color c) { g.SetColor(c); })
      .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
  // Shared assets loaded by Resources (members take {"asset": path}).
  r.Class<FontAsset, Asset>("FontAsset").Property("lineSpacing", &FontAsset::LineSpacing).Factory(nullptr);
  // There is a getter and no setter, so the count is read-only; it is narrowed from size_t to a
  // 32-bit integer. The null factory goes with atlases being loaded as shared assets instead of
  // being built from this entry.
  r.Class<SpriteAtlas, Asset>("SpriteAtlas")
      .Property("spriteCount", [](const SpriteAtlas& a) { return static_cast<int32_t>(a.SpriteCount()); })
      .Factory(nullptr);
  r.Class<Image, Graphic>("Image")
      .Property("type", &Image::GetType, &Image::SetType)
      .Property("fillMethod", &Image::GetFillMethod, &Image::SetFillMethod)
      .Property("sprite", &Image::GetSprite, &Image::SetSprite)
      .Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount)
      .Property("fillOrigin", &Image::FillOrigin, &Image::SetFillOrigin)
      .Property("fillClockwise", &Image::FillClockwise, &Image::SetFillClockwise)
      .Property("preserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect)
      .Method("SetNativeSize", &Image::SetNativeSize);
  // SetText appears twice, as the setter of text and as a method that can be called by name. The
  // size setters raise zero or less to 1 but don't compare minimum with maximum, so the two can be
  // set in either order. The measurer settles a crossed pair by raising the maximum: 50 and 40
  // become 50 and 50, and best fit then gives 50.
  r.Class<Text, Graphic>("Text")
      .Property("text", &Text::GetText, &Text::SetText)
      .Method("SetText", &Text::SetText)
      .Property("font", &Text::Font, &Text::SetFont)
      .Property("fontSize", &Text::FontSize, &Text::SetFontSize)
      .Property("alignment", &Text::Alignment, &Text::SetAlignment)
      .Property("supportRichText", &Text::SupportRichText, &Text::SetSupportRichText)
      .Property("horizontalOverflow", &Text::HorizontalOverflow, &Text::SetHorizontalOverflow)
      .Property("resizeTextForBestFit", &Text::ResizeTextForBestFit, &Text::SetResizeTextForBestFit)
      .Property("resizeTextMinSize", &Text::ResizeTextMinSize, &Text::SetResizeTextMinSize)
      .Property("resizeTextMaxSize", &Text::ResizeTextMaxSize, &Text::SetResizeTextMaxSize);
  // The text setter moves its string into SetText, which is virtual, so an override in a derived
  // label still runs. The stripped text isn't offered as a property, because it is derived from
  // text. Sizes are floats here, unlike those of Text: 0.5 is kept, while 0 becomes 1.
  r.Class<RichText, Graphic>("RichText")
      .Property("text", &RichText::GetText, [](RichText& t, std::string s) { t.SetText(std::move(s)); })
      .Property("font", &RichText::Font, &RichText::SetFont)
      .Property("fontSize", &RichText::FontSize, &RichText::SetFontSize)
      .Property("fontSizeMin", &RichText::FontSizeMin, &RichText::SetFontSizeMin)
      .Property("fontSizeMax", &RichText::FontSizeMax, &RichText::SetFontSizeMax)
      .Property("alignment", &RichText::Alignment, &RichText::SetAlignment)
      .Property("isRightToLeftText", &RichText::IsRightToLeftText, &RichText::SetIsRightToLeftText)
      .Property("enableWordWrapping", &RichText::EnableWordWrapping, &RichText::SetEnableWordWrapping)
      .Property("enableAutoSizing", &RichText::EnableAutoSizing, &RichText::SetEnableAutoSizing);
  // Adds a name and no properties, since the constructor has already set the flag. Setting
  // isRightToLeftText to false afterwards still turns it off.
  r.Class<RichTextRightToLeft, RichText>("RichTextRightToLeft");

  // The interactable property is the element's own flag, not the combined answer of
  // IsInteractable. Under a group that forbids interaction it still reads true, while CurrentTint
  // already returns the disabled colour.
  r.Class<Selectable>("Selectable")
      .Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable)
      .Property("targetGraphic", &Selectable::TargetGraphic, &Selectable::SetTargetGraphic)
      .Property("normalColor", &Selectable::NormalColor, &Selectable::SetNormalColor)
      .Property("disabledColor", &Selectable::DisabledColor, &Selectable::SetDisabledColor);
  // The getter's return type is deduced without a reference, so the caller receives a copy of the
  // list, and changing that copy doesn't touch the button. The const_cast is there only to reach
  // the accessor for that copy. The setter replaces the persistent calls alone, so anything else
  // the button's own list holds survives a write.
  r.Class<Button, Selectable>("Button")
      .Property("onClick", [](const Button& b) { return const_cast<Button&>(b).OnClick(); },
                [](Button& b, CallbackList<> list) { b.OnClick().PersistentCalls() = list.PersistentCalls(); })
      .Method("Press", &Button::Press);
  // Writing isOn goes through the notifying setter. A toggle starts on, so writing false is a
  // change and runs the listeners wired by then, whereas writing true to a new toggle runs none.
  // The graphic property is the check mark, separate from the inherited targetGraphic.
  r.Class<Toggle, Selectable>("Toggle")
      .Property("isOn", &Toggle::IsOn, &Toggle::SetIsOn)
      .Property("graphic", &Toggle::CheckGraphic, &Toggle::SetCheckGraphic)
      .Property("onValueChanged", [](const Toggle& t) { return const_cast<Toggle&>(t).OnValueChanged(); },
                [](Toggle& t, CallbackList<bool> list) { t.OnValueChanged().PersistentCalls() = list.PersistentCalls(); });
  // The order of writes matters, because the value is clamped to the range in force at that
  // moment. With the default range 0 to 1, writing value 5 stores 1, and raising maxValue to 10
  // afterwards leaves it at 1; writing maxValue first keeps the 5. Writing value also notifies
  // listeners when it changes.
  r.Class<Slider, Selectable>("Slider")
      .Property("minValue", &Slider::MinValue, &Slider::SetMinValue)
      .Property("maxValue", &Slider::MaxValue, &Slider::SetMaxValue)
      .Property("wholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers)
      .Property("value", &Slider::Value, &Slider::SetValue)
      .Property("direction", &Slider::GetDirection, &Slider::SetDirection)
      .Property("fillRect", &Slider::FillRect, &Slider::SetFillRect)
      .Property("handleRect", &Slider::HandleRect, &Slider::SetHandleRect)
      .Property("onValueChanged", [](const Slider& s) { return const_cast<Slider&>(s).OnValueChanged(); },
                [](Slider& s, CallbackList<float> list) { s.OnValueChanged().PersistentCalls() = list.PersistentCalls(); });

  r.Class<LayoutElement>("LayoutElement")
      .Property("ignoreLayout", &LayoutElement::IgnoreLayout, &LayoutElement::SetIgnoreLayout)
      .Property("minWidth", &LayoutElement::MinWidth, &LayoutElement::SetMinWidth)
      .Property("minHeight", &LayoutElement::MinHeight, &LayoutElement::SetMinHeight)
      .Property("preferredWidth", &LayoutElement::PreferredWidth, &LayoutElement::SetPreferredWidth)
      .Property("preferredHeight", &LayoutElement::PreferredHeight, &LayoutElement::SetPreferredHeight)
      .Property("flexibleWidth", &LayoutElement::FlexibleWidth, &LayoutElement::SetFlexibleWidth)
      .Property("flexibleHeight", &LayoutElement::FlexibleHeight, &LayoutElement::SetFlexibleHeight);
  using Group = HorizontalOrVerticalLayoutGroup;
  // Group is shorthand for the member pointers only; the registered name is the full one. The
  // settings sit on this shared base, so the vertical and horizontal groups below add nothing but
  // their names.
  r.Class<Group>("HorizontalOrVerticalLayoutGroup")
      .Property("padding", &Group::Padding, &Group::SetPadding)
      .Property("spacing", &Group::Spacing, &Group::SetSpacing)
      .Property("childAlignment", &Group::ChildAlignment, &Group::SetChildAlignment)
      .Property("reverseArrangement", &Group::ReverseArrangement, &Group::SetReverseArrangement)
      .Property("childControlWidth", &Group::ChildControlWidth, &Group::SetChildControlWidth)
      .Property("childControlHeight", &Group::ChildControlHeight, &Group::SetChildControlHeight)
      .Property("childForceExpandWidth", &Group::ChildForceExpandWidth, &Group::SetChildForceExpandWidth)
      .Property("childForceExpandHeight", &Group::ChildForceExpandHeight, &Group::SetChildForceExpandHeight)
      .Method("Rebuild", &Group::Rebuild);
  r.Class<VerticalLayoutGroup, Group>("VerticalLayoutGroup");
  r.Class<HorizontalLayoutGroup, Group>("HorizontalLayoutGroup");

  // These setters store what they are given without clamping, so a negative distance is valid, as
  // in the default of 1, -1.
  r.Class<Shadow>("Shadow")
      .Property("effectColor", &Shadow::EffectColor, &Shadow::SetEffectColor)
      .Property("effectDistance", &Shadow::EffectDistance, &Shadow::SetEffectDistance)
      .Property("useGraphicAlpha", &Shadow::UseGraphicAlpha, &Shadow::SetUseGraphicAlpha);
  // A negative duration or loopDelay is stored as 0. With both at 1 second, the sweep stands at
  // 0.25 after a quarter second, holds at 1 from second 1 to second 2, then restarts. playOnEnable
  // is read only when the component is enabled, so setting it later starts nothing until the next
  // enable; Play starts the sweep at once. The sweep position has no property here.
  r.Class<ShineEffect>("ShineEffect")
      .Property("color", &ShineEffect::GetColor, &ShineEffect::SetColor)
      .Property("width", &ShineEffect::Width, &ShineEffect::SetWidth)
      .Property("rotation", &ShineEffect::Rotation, &ShineEffect::SetRotation)
      .Property("duration", &ShineEffect::Duration, &ShineEffect::SetDuration)
      .Property("loopDelay", &ShineEffect::LoopDelay, &ShineEffect::SetLoopDelay)
      .Property("loop", &ShineEffect::Loop, &ShineEffect::SetLoop)
      .Property("playOnEnable", &ShineEffect::PlayOnEnable, &ShineEffect::SetPlayOnEnable)
      .Method("Play", &ShineEffect::Play)
      .Method("Stop", &ShineEffect::Stop);
}

}  // namespace kitout
