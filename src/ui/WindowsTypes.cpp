#include "ui/ButtonOpenPopupUIFreeCoins.h"
#include "ui/WindowsTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ShineEffect.h"
#include "ui/ActionWindow.h"
#include "ui/BackKeyWindowCloser.h"
#include "ui/BarTweenHelper.h"
#include "ui/ButtonsSoundController.h"
#include "ui/FontManager.h"
#include "ui/PopupRequester.h"
#include "ui/UIAtlasController.h"
#include "ui/UIStateManager.h"
#include "ui/WindowManager.h"
#include "ui/WindowPopup.h"
#include "ui/WorldWidgets.h"

namespace kitout {

namespace {

void RegisterWindows(TypeRegistry& r) {
  r.Class<WindowBase>("WindowBase")
      .Field("canvasGroup", &WindowBase::canvasGroup)
      .Property("IsOpen", &WindowBase::IsOpen)
      .Method("Initialize", &WindowBase::Initialize)
      .Method("Open", &WindowBase::Open)
      .Method("Close", &WindowBase::Close)
      .Method("CloseImmediate", &WindowBase::CloseImmediate);
  r.Class<WindowBaseAnimated, WindowBase>("WindowBaseAnimated")
      .Field("windowPanel", &WindowBaseAnimated::windowPanel)
      .Method("OpenEnded", &WindowBaseAnimated::OpenEnded);
  r.Class<WindowHome, WindowBase>("WindowHome");
  r.Class<WindowSettings, WindowBaseAnimated>("WindowSettings");
  using BackEntry = BackKeyWindowCloser::Entry;
  r.Record<BackEntry>("BackKeyWindowCloser.Entry")
      .Field("window", &BackEntry::window)
      .Field("closeButton", &BackEntry::closeButton);
  r.Class<BackKeyWindowCloser>("BackKeyWindowCloser")
      .Field("windows", &BackKeyWindowCloser::windows)
      .Method("Back", &BackKeyWindowCloser::Back);
  r.Class<ButtonOpenPopupUIFreeCoins>("ButtonOpenPopupUIFreeCoins")
      .Field("_button", &ButtonOpenPopupUIFreeCoins::_button)
      .Field("_percentOfSalary", &ButtonOpenPopupUIFreeCoins::_percentOfSalary);
  r.Class<WindowManager>("WindowManager")
      .Field("_initialWindow", &WindowManager::_initialWindow)
      .StaticValue("IsReady", &WindowManager::IsReady)
      .StaticValue("Instance", &WindowManager::Instance);

  r.Enum<UIStateId>("UIStateId")
      .Member("ALLCLOSED", UIStateId::ALLCLOSED)
      .Member("POPUPOPEN", UIStateId::POPUPOPEN)
      .Member("OTHERUPGRADESOPEN", UIStateId::OTHERUPGRADESOPEN)
      .Member("SPINWHEEL", UIStateId::SPINWHEEL);
  r.Enum<UIStateTransition>("UIStateTransition")
      .Member("OPENING_POPUP", UIStateTransition::OPENING_POPUP)
      .Member("CLOSING_POPUP", UIStateTransition::CLOSING_POPUP)
      .Member("OPENING_OTHERUPGRADES", UIStateTransition::OPENING_OTHERUPGRADES)
      .Member("CLOSING_OTHERUPGRADES", UIStateTransition::CLOSING_OTHERUPGRADES)
      .Member("OPENING_SPINWHEEL", UIStateTransition::OPENING_SPINWHEEL)
      .Member("CLOSING_SPINWHEEL", UIStateTransition::CLOSING_SPINWHEEL);
  UIState::Register(r, "UIState");
  r.Class<UIStateBase, UIState>("UIStateBase");
  r.Class<UIStateAllClosed, UIStateBase>("UIStateAllClosed");
  r.Class<UIStatePopUpOpen, UIStateBase>("UIStatePopUpOpen");
  r.Class<UIStateManager>("UIStateManager")
      .Field("mInitialUiState", &UIStateManager::mInitialUiState)
      .Field("m_States", &UIStateManager::m_States)
      .Field("m_Debug", &UIStateManager::m_Debug)
      .Property("IsPopupOpen", &UIStateManager::IsPopupOpen)
      .StaticValue("Instance", &UIStateManager::Instance);

  r.Enum<ActionWindow::Type>("ActionWindowType")
      .Member("Open", ActionWindow::Type::Open)
      .Member("Close", ActionWindow::Type::Close)
      .Member("CloseAll", ActionWindow::Type::CloseAll);
  r.Record<ActionWindow, IAction>("ActionWindow")
      .Field("action", &ActionWindow::action)
      .Field("windowName", &ActionWindow::windowName);
}

void RegisterPopup(TypeRegistry& r) {
  r.Enum<FontType>("FontType")
      .Member("OdudaBold", FontType::OdudaBold)
      .Member("OdudaRegular", FontType::OdudaRegular)
      .Member("OdudaSemiBold", FontType::OdudaSemiBold);
  r.Enum<PopupData::ButtonsLayout>("ButtonsLayout")
      .Member("Horizontal", PopupData::ButtonsLayout::Horizontal)
      .Member("Vertical", PopupData::ButtonsLayout::Vertical);
  r.Enum<PopupData::AdditionalContentPlacement>("AdditionalContentPlacement")
      .Member("Bottom", PopupData::AdditionalContentPlacement::Bottom)
      .Member("Top", PopupData::AdditionalContentPlacement::Top)
      .Member("Middle", PopupData::AdditionalContentPlacement::Middle);
  // The settings records carry their value fields; callables are set in code only.
  r.Record<PopupText::Settings>("PopupTextSettings")
      .Field("fontType", &PopupText::Settings::fontType)
      .Field("text", &PopupText::Settings::text)
      .Field("fontSize", &PopupText::Settings::fontSize)
      .Field("color", &PopupText::Settings::color)
      .Field("textAnchor", &PopupText::Settings::textAnchor);
  r.Record<PopupImage::Settings>("PopupImageSettings")
      .Field("useBackground", &PopupImage::Settings::useBackground)
      .Field("imageWidth", &PopupImage::Settings::imageWidth)
      .Field("imageHeight", &PopupImage::Settings::imageHeight)
      .Field("imageBGWidth", &PopupImage::Settings::imageBGWidth)
      .Field("imageBGHeight", &PopupImage::Settings::imageBGHeight)
      .Field("spriteName", &PopupImage::Settings::spriteName)
      .Field("textSetting", &PopupImage::Settings::textSetting)
      .Field("imagePivot", &PopupImage::Settings::imagePivot)
      .Field("imageColor", &PopupImage::Settings::imageColor)
      .Field("useShine", &PopupImage::Settings::useShine);
  r.Record<PopupButton::Settings>("PopupButtonSettings")
      .Field("useBorder", &PopupButton::Settings::useBorder)
      .Field("useShine", &PopupButton::Settings::useShine)
      .Field("justText", &PopupButton::Settings::justText)
      .Field("spritePositionRight", &PopupButton::Settings::spritePositionRight)
      .Field("text", &PopupButton::Settings::text)
      .Field("spriteName", &PopupButton::Settings::spriteName)
      .Field("enableDelay", &PopupButton::Settings::enableDelay)
      .Field("fontColor", &PopupButton::Settings::fontColor)
      .Field("color", &PopupButton::Settings::color);
  r.Record<PopupData>("PopupData")
      .Field("showCloseButton", &PopupData::showCloseButton)
      .Field("useLevelupParticles", &PopupData::useLevelupParticles)
      .Field("priority", &PopupData::priority)
      .Field("titleSettings", &PopupData::titleSettings)
      .Field("bottomDescriptionSettings", &PopupData::bottomDescriptionSettings)
      .Field("middleDescriptionSettings", &PopupData::middleDescriptionSettings)
      .Field("topDescriptionSettings", &PopupData::topDescriptionSettings)
      .Field("imageSettings", &PopupData::imageSettings)
      .Field("button1Settings", &PopupData::button1Settings)
      .Field("button2Settings", &PopupData::button2Settings)
      .Field("button3Settings", &PopupData::button3Settings)
      .Field("buttonsLayout", &PopupData::buttonsLayout)
      .Field("BackgroundColor", &PopupData::BackgroundColor)
      .Field("titleBackgroundColor", &PopupData::titleBackgroundColor)
      .Field("additionalContentPlacement", &PopupData::additionalContentPlacement)
      .Field("elementsSpacing", &PopupData::elementsSpacing);

  r.Record<PopupText>("PopupText").Field("text", &PopupText::text);
  r.Record<PopupImage>("PopupImage")
      .Field("image", &PopupImage::image)
      .Field("background", &PopupImage::background)
      .Field("imageLayoutElement", &PopupImage::imageLayoutElement)
      .Field("imageBGLayoutElement", &PopupImage::imageBGLayoutElement)
      .Field("text", &PopupImage::text)
      .Field("UiShiny", &PopupImage::UiShiny);
  r.Record<PopupButton>("PopupButton")
      .Field("button", &PopupButton::button)
      .Field("image", &PopupButton::image)
      .Field("border", &PopupButton::border)
      .Field("shiny", &PopupButton::shiny)
      .Field("canvasGroup", &PopupButton::canvasGroup);
  r.Class<WindowPopup, WindowBaseAnimated>("WindowPopup")
      .Field("titleBackground", &WindowPopup::titleBackground)
      .Field("titleText", &WindowPopup::titleText)
      .Field("topDescriptionText", &WindowPopup::topDescriptionText)
      .Field("middleDescriptionText", &WindowPopup::middleDescriptionText)
      .Field("bottomDescriptionText", &WindowPopup::bottomDescriptionText)
      .Field("buttons", &WindowPopup::buttons)
      .Field("closeButton", &WindowPopup::closeButton)
      .Field("popupImage", &WindowPopup::popupImage)
      .Field("panelImage", &WindowPopup::panelImage)
      .Field("verticalButtonsPanel", &WindowPopup::verticalButtonsPanel)
      .Field("horizontalButtonsPanel", &WindowPopup::horizontalButtonsPanel)
      .Field("windowVerticalLayoutGroup", &WindowPopup::windowVerticalLayoutGroup)
      .Field("levelUpParticleSystem", &WindowPopup::levelUpParticleSystem)
      .Method("CheckPendingPopups", &WindowPopup::CheckPendingPopups)
      .Method("Init", &WindowPopup::Init);
}

void RegisterWidgets(TypeRegistry& r) {
  using Zone = BarTweenHelper::SliderZone;
  r.Record<Zone>("SliderZone")
      .Field("textToDisplay", &Zone::textToDisplay)
      .Field("textColor", &Zone::textColor)
      .Field("min", &Zone::min)
      .Field("max", &Zone::max)
      .Field("backgroundSprite", &Zone::backgroundSprite)
      .Field("backgroundColor", &Zone::backgroundColor)
      .Field("iconSprite", &Zone::iconSprite)
      .Field("iconColor", &Zone::iconColor)
      .Field("onInteract", &Zone::onInteract)
      .Field("inside", &Zone::inside);
  r.Class<BarTweenHelper>("BarTweenHelper")
      .Field("zones", &BarTweenHelper::zones)
      .Field("sliderManager", &BarTweenHelper::sliderManager)
      .Field("tweenTime", &BarTweenHelper::tweenTime)
      .Field("easeType", &BarTweenHelper::easeType)
      .Field("m_slider", &BarTweenHelper::m_slider)
      .Field("currentValueText", &BarTweenHelper::currentValueText)
      .Field("localizationTagId", &BarTweenHelper::localizationTagId)
      .Field("onClick", &BarTweenHelper::onClick)
      .Method("InvokeInteractEvent", &BarTweenHelper::InvokeInteractEvent)
      .Method("KilTween", &BarTweenHelper::KilTween)
      .Method("PauseTween", &BarTweenHelper::PauseTween);
  r.Class<SliderImageItemController>("SliderImageItemController")
      .Field("sectionImageBackground", &SliderImageItemController::sectionImageBackground)
      .Field("imageIcon", &SliderImageItemController::imageIcon)
      .Field("displayText", &SliderImageItemController::displayText);
  r.Class<SliderImagesManager>("SliderImagesManager")
      .Field("sourceSectionTemplate", &SliderImagesManager::sourceSectionTemplate);

  r.Class<UI_CircleController>("UI_CircleController")
      .Field("f_valueTweenTime", &UI_CircleController::f_valueTweenTime)
      .Field("shouldWaitForTweenToNull", &UI_CircleController::shouldWaitForTweenToNull)
      .Field("ColourGradient", &UI_CircleController::ColourGradient)
      .Field("b_ShouldTweenColor", &UI_CircleController::b_ShouldTweenColor)
      .Field("b_shouldWaitColorToNull", &UI_CircleController::b_shouldWaitColorToNull)
      .Property("TweenAnimationTime", &UI_CircleController::TweenAnimationTime,
                &UI_CircleController::SetTweenAnimationTime);
  r.Class<UI_BarController>("UI_BarController")
      .Field("circleController", &UI_BarController::circleController)
      .Field("canvasGroup", &UI_BarController::canvasGroup)
      .Field("offset", &UI_BarController::offset)
      .Field("bUpdateColor", &UI_BarController::bUpdateColor)
      .Field("showText", &UI_BarController::showText)
      .Method("SetVisible", &UI_BarController::SetVisible);
  r.Class<UI_BubleImageController>("UI_BubleImageController")
      .Field("backgroundImage", &UI_BubleImageController::backgroundImage)
      .Field("targetImage", &UI_BubleImageController::targetImage)
      .Field("crossOutImage", &UI_BubleImageController::crossOutImage);
  r.Class<UI_BubbleElementController>("UI_BubbleElementController")
      .Field("imageController", &UI_BubbleElementController::imageController)
      .Field("tweenTime", &UI_BubbleElementController::tweenTime);
  r.Class<ImageAtWorldPosition>("ImageAtWorldPosition")
      .Field("image", &ImageAtWorldPosition::image)
      .Field("topMargin", &ImageAtWorldPosition::topMargin);

  r.Class<ButtonsSoundController>("ButtonsSoundController")
      .Field("audioSource", &ButtonsSoundController::audioSource)
      .Method("PlayButtonSound", &ButtonsSoundController::PlayButtonSound)
      .StaticValue("Instance", &ButtonsSoundController::Instance);
  r.Class<FontManager>("FontManager").Field("fonts", &FontManager::fonts).StaticValue("Instance", &FontManager::Instance);
  r.Class<UIAtlasController>("UIAtlasController")
      .Field("uiAtlas", &UIAtlasController::uiAtlas)
      .StaticValue("Instance", &UIAtlasController::Instance);
  r.Class<PopupRequester>("PopupRequester")
      .Field("title", &PopupRequester::title)
      .Field("description", &PopupRequester::description)
      .Field("priority", &PopupRequester::priority)
      .Method("Request", &PopupRequester::Request);
  r.Class<WorldBarSource>("WorldBarSource")
      .Field("bar", &WorldBarSource::bar)
      .Field("target", &WorldBarSource::target)
      .Field("text", &WorldBarSource::text);
  r.Class<DisableShopPurchaseHelper>("DisableShopPurchaseHelper")
      .Method("DisablePurchase", &DisableShopPurchaseHelper::DisablePurchase);
}

}  // namespace

void RegisterWindowsTypes(TypeRegistry& registry) {
  RegisterWindows(registry);
  RegisterPopup(registry);
  RegisterWidgets(registry);
}

}  // namespace kitout
