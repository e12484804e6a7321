/*
 * Gives the pop-up request records their presets, equality, hashes and ordering. Presets are
 * layered: a base fills a whole settings record and the others change a few fields of it, so an
 * edit to a base reaches every preset that does not override that field. Equality and hash go
 * through the same fields, with nested records answering for themselves, so equal requests hash
 * alike. The font manager and the button sound controller are looked up at the time of the call,
 * and either may be absent.
 */
#include "ui/PopupData.h"

#include <bit>
#include <cmath>

#include "core/Constants.h"
#include "core/StringExtensions.h"
#include "ui/ButtonsSoundController.h"

namespace kitout {

namespace {

// Field hashes: flags 1 or 0, integers and enumerations their value, floats their bits (0 and -0
// alike, since they compare equal), texts FNV-1a (none: 0), colours and vectors their components.
int32_t HashOf(bool v) { return v ? 1 : 0; }
int32_t HashOf(int32_t v) { return v; }
template <class E>
  requires std::is_enum_v<E>
int32_t HashOf(E v) {
  return static_cast<int32_t>(v);
}
// 0.0f and -0.0f are equal but differ in their sign bit; without the test, equal records could get
// different hashes.
int32_t HashOf(float v) { return v == 0.0f ? 0 : std::bit_cast<int32_t>(v); }
int32_t HashOf(const std::optional<std::string>& text) {
  if (!text) return 0;
  uint32_t h = 2166136261u;
  // Reading bytes as unsigned char keeps values above 127 from being sign-extended, which would
  // make the hash depend on the platform's char.
  for (unsigned char c : *text) h = (h ^ c) * 16777619u;
  return static_cast<int32_t>(h);
}
uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
// The shifts keep equal channels from cancelling out: four equal values under plain XOR would give
// 0, while white, with 0x3F800000 in each channel, gives 0xD1A00000. Working unsigned makes the
// right shifts fill with zeros.
int32_t HashOf(const Color& c) {
  return static_cast<int32_t>(U(HashOf(c.r)) ^ (U(HashOf(c.g)) << 2) ^ (U(HashOf(c.b)) >> 2) ^ (U(HashOf(c.a)) >> 1));
}
int32_t HashOf(const glm::vec2& v) { return static_cast<int32_t>(U(HashOf(v.x)) ^ (U(HashOf(v.y)) << 2)); }
// Takes the nested settings records, which supply their own combined hash as a single step of the
// outer one.
template <class R>
  requires requires(const R& r) { r.GetHashCode(); }
int32_t HashOf(const R& record) {
  return record.GetHashCode();
}

// h = h * 397 ^ next over the fields, from the first field's hash.
template <class First, class... Rest>
int32_t Combine(const First& first, const Rest&... rest) {
  // The fold runs left to right, so field order counts: true then false gives 1 * 397 ^ 0 = 397,
  // false then true gives 1. Unsigned arithmetic makes the wrap-around well defined. The HashOf
  // overloads have to stand above this template, since for plain types such as float only those
  // declared before it are found.
  uint32_t h = U(HashOf(first));
  ((h = (h * 397u) ^ U(HashOf(rest))), ...);
  return static_cast<int32_t>(h);
}

std::function<void()> ButtonSoundHook() {
  // With no controller the result is an empty function, which must be tested before it is called.
  ButtonsSoundController* hook = ButtonsSoundController::Instance();
  if (!hook) return nullptr;
  // The hook may outlive the controller, so it holds a Ref and checks it at each call; once the
  // controller is gone, the click is silent.
  return [ref = Ref<ButtonsSoundController>(hook)] {
    if (ButtonsSoundController* c = ref.Get()) c->PlayButtonSound();
  };
}

}  // namespace

// ---- PopupText::Settings

FontAssetPtr PopupText::Settings::Font() const {
  const FontManager* fonts = FontManager::Instance();
  return fonts ? fonts->GetFont(fontType) : nullptr;
}

PopupText::Settings PopupText::Settings::Default() { return GetDefaultFontSize(18, PopupColors::grey); }

PopupText::Settings PopupText::Settings::DefaultLeftCentered() {
  Settings s = GetDefaultFontSize(18, PopupColors::white);
  s.textAnchor = TextAlignment::MidlineLeft;
  return s;
}

PopupText::Settings PopupText::Settings::GetDefaultFontSize(int32_t size) {
  return GetDefaultFontSize(size, PopupColors::grey);
}

PopupText::Settings PopupText::Settings::GetDefaultFontSize(int32_t size, const Color& color) {
  Settings s;
  s.fontType = FontType::OdudaRegular;
  s.text = std::nullopt;
  s.fontSize = size;
  s.color = color;
  s.textAnchor = TextAlignment::Midline;
  return s;
}

bool operator==(const PopupText::Settings& a, const PopupText::Settings& b) {
  return a.fontType == b.fontType && a.text == b.text && a.fontSize == b.fontSize && a.color == b.color &&
         a.textAnchor == b.textAnchor;
}

// Must not include a field that operator== ignores, or equal settings could hash differently.
int32_t PopupText::Settings::GetHashCode() const { return Combine(fontType, text, fontSize, color, textAnchor); }

// ---- PopupImage::Settings

PopupImage::Settings PopupImage::Settings::Default() {
  Settings s;
  s.useBackground = false;
  s.imageWidth = s.imageHeight = 50.0f;
  s.imageBGWidth = s.imageBGHeight = 50.0f;
  s.spriteName = std::nullopt;
  s.textSetting = PopupText::Settings::DefaultLeftCentered();
  s.imagePivot = {0.5f, 0.5f};
  s.imageColor = PopupColors::white;
  s.useShine = false;
  return s;
}

PopupImage::Settings PopupImage::Settings::GetDefaultCoinsRewards(int64_t coins) {
  // Starting from Default keeps the centred pivot, the white tint and the left-aligned label; the
  // label's fields are changed one by one so that its font and alignment survive.
  Settings s = Default();
  s.useBackground = true;
  s.imageWidth = 45.0f;
  s.imageHeight = 65.0f;
  s.imageBGWidth = 250.0f;
  s.imageBGHeight = 65.0f;
  s.spriteName = "cash_icon";
  s.textSetting.text = StringExtensions::FormatNumberOverTenMillion(coins);
  s.textSetting.fontSize = 36;
  s.textSetting.color = Constants::Colors::Greyed;
  s.useShine = false;
  return s;
}

bool operator==(const PopupImage::Settings& a, const PopupImage::Settings& b) {
  return a.useBackground == b.useBackground && a.imageWidth == b.imageWidth && a.imageHeight == b.imageHeight &&
         a.imageBGWidth == b.imageBGWidth && a.imageBGHeight == b.imageBGHeight && a.spriteName == b.spriteName &&
         a.textSetting == b.textSetting && a.imagePivot == b.imagePivot && a.imageColor == b.imageColor &&
         a.useShine == b.useShine;
}

int32_t PopupImage::Settings::GetHashCode() const {
  return Combine(useBackground, imageWidth, imageHeight, imageBGWidth, imageBGHeight, spriteName, textSetting,
                 imagePivot, imageColor, useShine);
}

// ---- PopupButton::Settings

PopupButton::Settings PopupButton::Settings::DisabledDefault() {
  Settings s;
  s.useBorder = s.useShine = s.justText = s.spritePositionRight = false;
  s.text = std::nullopt;
  s.spriteName = std::nullopt;
  s.enableDelay = 0.0f;
  s.fontColor = PopupColors::white;
  s.action = nullptr;
  // The controller is bound here, so settings made before it exists stay silent even if it appears
  // later.
  s.soundAction = ButtonSoundHook();
  s.color = PopupColors::blue;
  s.UpdateInteractable = nullptr;
  return s;
}

PopupButton::Settings PopupButton::Settings::DefaultOk() {
  Settings s = DisabledDefault();
  s.text = "OK";
  return s;
}

// Leaves the text unset, so the caller has to supply it.
PopupButton::Settings PopupButton::Settings::GreyedTexWithDelay() {
  Settings s = DisabledDefault();
  s.justText = true;
  s.fontColor = PopupColors::grey;
  s.enableDelay = 2.0f;
  return s;
}

PopupButton::Settings PopupButton::Settings::YellowClaimButton() {
  Settings s = DisabledDefault();
  s.text = "CLAIM";
  s.color = Constants::Colors::YellowButton;
  return s;
}

PopupButton::Settings PopupButton::Settings::YellowClaimButtonWithAd() {
  // Keeps the claim text and yellow colour and adds the icon and the shine.
  Settings s = YellowClaimButton();
  s.spriteName = "play";
  s.useShine = true;
  return s;
}

PopupButton::Settings PopupButton::Settings::GreenGet3XButtonWithAd() {
  Settings s = DisabledDefault();
  s.text = "3X";
  s.spriteName = "play";
  s.color = Constants::Colors::GreenButton;
  s.useShine = true;
  return s;
}

PopupButton::Settings PopupButton::Settings::GreenButton() {
  Settings s = DisabledDefault();
  s.text = "";
  s.spriteName = "play";
  s.color = Constants::Colors::GreenButton;
  return s;
}

PopupButton::Settings PopupButton::Settings::BlueButtonWithShine() {
  // Built on the plain blue preset so that both share one colour.
  Settings s = BlueButtonWithoutShine();
  s.useShine = true;
  return s;
}

PopupButton::Settings PopupButton::Settings::BlueButtonWithoutShine() {
  Settings s = DisabledDefault();
  s.color = Constants::Colors::BlueButton;
  return s;
}

// Two std::function values cannot be compared with each other, so buttons that look alike but act
// differently are equal.
bool operator==(const PopupButton::Settings& a, const PopupButton::Settings& b) {
  return a.useBorder == b.useBorder && a.useShine == b.useShine && a.justText == b.justText &&
         a.spritePositionRight == b.spritePositionRight && a.text == b.text && a.spriteName == b.spriteName &&
         a.enableDelay == b.enableDelay && a.fontColor == b.fontColor && a.color == b.color;
}

int32_t PopupButton::Settings::GetHashCode() const {
  return Combine(useBorder, useShine, justText, spritePositionRight, text, spriteName, enableDelay, fontColor, color);
}

// ---- PopupData

PopupData::PopupData(std::string title, std::string bottomDescription) {
  // The member defaults are already in place when this body runs, so only the two texts change;
  // size, colour and alignment stay.
  titleSettings.text = std::move(title);
  bottomDescriptionSettings.text = std::move(bottomDescription);
}

bool operator==(const PopupData& a, const PopupData& b) {
  return a.showCloseButton == b.showCloseButton && a.useLevelupParticles == b.useLevelupParticles &&
         a.priority == b.priority && a.titleSettings == b.titleSettings &&
         a.bottomDescriptionSettings == b.bottomDescriptionSettings &&
         a.middleDescriptionSettings == b.middleDescriptionSettings &&
         a.topDescriptionSettings == b.topDescriptionSettings && a.imageSettings == b.imageSettings &&
         a.button1Settings == b.button1Settings && a.button2Settings == b.button2Settings &&
         a.button3Settings == b.button3Settings && a.buttonsLayout == b.buttonsLayout &&
         a.BackgroundColor == b.BackgroundColor && a.titleBackgroundColor == b.titleBackgroundColor &&
         a.elementsSpacing == b.elementsSpacing;
}

// Priority is hashed and compared too, so the same content at priorities 0 and 1 makes two
// different requests.
int32_t PopupData::GetHashCode() const {
  return Combine(showCloseButton, useLevelupParticles, priority, titleSettings, bottomDescriptionSettings,
                 middleDescriptionSettings, topDescriptionSettings, imageSettings, button1Settings, button2Settings,
                 button3Settings, buttonsLayout, BackgroundColor, titleBackgroundColor, elementsSpacing);
}

// Compares instead of subtracting, since a difference of two int32_t values can overflow. Priority
// 2 against 5 gives -1, so 2 goes first. Zero means equal priority, not equal requests, so it
// cannot stand in for operator==.
int32_t PopupData::CompareTo(const PopupData& other) const {
  return priority < other.priority ? -1 : (priority > other.priority ? 1 : 0);
}

}  // namespace kitout
